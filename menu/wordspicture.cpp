#include "wordspicture.h"

#include "picturereader.h"

#include <QFile>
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
        // Words the program has no picture of are drawn from the font; a
        // picture it has is read like every other.
        const QString path = MenuWords::picturePath(*m_words);
        m_image = QFile::exists(path) ? PictureReader::imageWhilePainting(path, ratio) : QImage();
    }
    return m_image;
}
