#pragma once

#include <QColor>

class QWidget;

// The colours the results and high-score windows share.
namespace ScoreColours {

inline QColor window() { return QColor(75, 85, 190); }
inline QColor text() { return QColor(255, 255, 255); }

// An opaque background in the given colour (the window colour by default).
void paintBackground(QWidget *widget, const QColor &colour = window());
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace ScoreColours
