#pragma once

#include <QFont>

// The interface fonts ship inside the program, so the fixed window layouts
// look the same on every machine. Sizes are given in points at 96 dots per
// inch and turned into pixels, whatever the screen's own resolution.
namespace Fonts {

// Starts reading the system's font configuration on another thread, at low
// priority, so that the first text need not wait for all of it. The menu
// calls it once it is on the screen.
void prepare();

// Makes the interface fonts available once, waiting for the configuration;
// call before text is drawn in them (dialogFont() does).
// The system's own Liberation Sans 2 is used when it is installed (the
// package recommends it); otherwise the copies bundled in the program are
// registered, which takes a few milliseconds of the start.
void install();
bool usesBundledCopies();

// The dialog font of the layouts ("MS Sans Serif" in the designs).
QFont dialogFont(double points, bool bold = false);
// The same font without waiting for install(): for words shown from
// pictures, whose widgets install the fonts before they draw text themselves.
QFont dialogFontNoWait(double points, bool bold = false);
// The help texts' font ("Arial" in the designs).
QFont textFont(double points, bool bold = false);

int pixelSize(double points);

} // namespace Fonts
