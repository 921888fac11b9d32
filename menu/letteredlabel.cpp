#include "letteredlabel.h"

#include "fonts.h"

#include <QPainter>
#include <QStyle>
#include <utility>

LetteredLabel::LetteredLabel(const MenuWords::Words &words, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWords(words);
}

void LetteredLabel::setWords(const MenuWords::Words &words)
{
    // A label that goes back and forth between two looks keeps both pictures:
    // the mouse passing over the link decodes nothing.
    if (m_otherPicture.words() == &words) {
        std::swap(m_picture, m_otherPicture);
    } else {
        m_otherPicture = std::move(m_picture);
        m_picture = WordsPicture(words);
    }
    setText(QString::fromUtf8(words.text));
    setAlignment(words.alignment);
    // The font is not loaded until text is drawn in it, which the picture spares.
    setFont(MenuWords::fontFor(words, Fonts::dialogFontNoWait(MenuWords::Points)));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, MenuWords::colour(words));
    setPalette(colours);
    update();
}

void LetteredLabel::paintEvent(QPaintEvent *event)
{
    const QImage picture = m_picture.forWidget(*this);
    if (picture.isNull()) {
        Fonts::install();
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QSize size = picture.deviceIndependentSize().toSize();
    painter.drawImage(QStyle::alignedRect(layoutDirection(), alignment(), size, contentsRect()).topLeft(), picture);
}
