#pragma once

#include <QPainter>

// While it lives, aliased one-pixel lines and rectangles given in whole pixels
// cover the same pixels at every ratio. Qt draws them right of and below their
// coordinates on a 1x picture but centred on them on a finer one, so on a
// finer picture they are moved half a pixel onto the pixels they mean.
class PixelLines
{
public:
    PixelLines(QPainter &painter, int ratio)
        : m_painter(painter)
        , m_moved(ratio > 1)
    {
        if (m_moved) {
            m_painter.save();
            m_painter.translate(0.5, 0.5);
        }
    }
    ~PixelLines()
    {
        if (m_moved)
            m_painter.restore();
    }
    PixelLines(const PixelLines &) = delete;
    PixelLines &operator=(const PixelLines &) = delete;

private:
    QPainter &m_painter;
    bool m_moved;
};
