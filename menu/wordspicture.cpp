#include "wordspicture.h"

#include "pictureratio.h"

#include <QWidget>

WordsPicture::WordsPicture(const MenuWords::Words &words)
    : m_words(&words)
{
}

QImage WordsPicture::forWidget(const QWidget &widget)
{
    if (!m_words)
        return {};
    const qreal ratio = widget.devicePixelRatio();
    if (ratio != m_ratio) {
        m_ratio = ratio;
        m_image = PictureRatio::read(MenuWords::picturePath(*m_words), ratio);
    }
    return m_image;
}
