#pragma once

#include <QString>
#include <functional>

// A failure the game cannot recover from (a missing asset file, a broken
// database): the player is told what and where, then the program ends with a
// non-zero status. Tests install a handler that throws instead.
[[noreturn]] void fatalError(const QString &description);

using FatalErrorHandler = std::function<void(const QString &description)>;
void setFatalErrorHandler(FatalErrorHandler handler); // an empty handler restores the default
