#pragma once

#include "menuwords.h"

#include <QImage>

class QWidget;

// A picture of some of the menu's words as a widget shows it: read at first
// use for the ratio of the widget's screen, and again on a screen of another
// ratio. Null when the program has no picture of the words; the widget then
// draws them from its font.
class WordsPicture
{
public:
    WordsPicture() = default;
    explicit WordsPicture(const MenuWords::Words &words);

    const MenuWords::Words *words() const { return m_words; }
    QImage forWidget(const QWidget &widget);

private:
    const MenuWords::Words *m_words = nullptr;
    QImage m_image;
    qreal m_ratio = 0;
};
