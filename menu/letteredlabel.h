#pragma once

#include "menuwords.h"
#include "wordspicture.h"

#include <QLabel>

// A label of the menu that shows its words from their picture, placed where
// the label would set its text, so that showing it loads no font. Its text
// and font stay the words', for screen readers and for drawing them from the
// font when the picture is missing.
class LetteredLabel : public QLabel
{
    Q_OBJECT

public:
    LetteredLabel(const MenuWords::Words &words, QWidget *parent = nullptr);

    // Other words, or the same in another look (the link under the mouse).
    void setWords(const MenuWords::Words &words);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WordsPicture m_picture;
    WordsPicture m_otherPicture; // the words shown before
};
