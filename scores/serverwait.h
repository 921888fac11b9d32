#pragma once

#include <QString>
#include <functional>

// Runs a piece of work that may block (a network round trip) on a thread of
// its own, while the calling thread goes on handling its events: windows
// keep painting and timers keep firing, but the player's keys and clicks wait
// until the work is done, so nothing can start a second game meanwhile. A
// wait that lasts more than a moment shows a small "waiting" window that
// names what is waited for.
//
// The work may outlive the wait: it must own everything it touches (capture
// by value or through a shared pointer), and never touch the caller's state.
namespace ServerWait {

// True when the work finished within timeLimitMs; false when the wait gave
// up, leaving the work to end on its own.
bool run(const std::function<void()> &work, int timeLimitMs, const QString &waitingFor);

// How long a wait goes on before the waiting window appears.
inline constexpr int ShowWindowAfterMs = 300;
// How long the end of the program waits for work whose wait gave up.
inline constexpr int ExitGraceMs = 3000;

} // namespace ServerWait
