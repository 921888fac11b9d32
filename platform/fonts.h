#pragma once

#include <QFont>

// The interface fonts ship inside the program, so the fixed window layouts
// look the same on every machine. Sizes are given in points at 96 dots per
// inch and turned into pixels, whatever the screen's own resolution.
namespace Fonts {

// Starts reading the system's font configuration on another thread; call
// first thing in main, before the application object: it takes longer than
// connecting to the window system, and the first text waits for it.
void prepare();

// Makes the interface fonts available once; call before building any window.
// The system's own Liberation Sans 2 is used when it is installed (the
// package recommends it); otherwise the copies bundled in the program are
// registered, which takes a few milliseconds of the start.
void install();
bool usesBundledCopies();

// The dialog font of the layouts ("MS Sans Serif" in the designs).
QFont dialogFont(double points, bool bold = false);
// The help texts' font ("Arial" in the designs).
QFont textFont(double points, bool bold = false);

int pixelSize(double points);

} // namespace Fonts
