#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Answers the next modal window of type W from inside its own event loop, as
// a player would; gives up after a few seconds so a missing window cannot hang
// the test (the caller then sees that nothing was answered).
template <typename W>
void answerModal(std::function<void(W *)> answer, int triesLeft = 500)
{
    QTimer::singleShot(10, [answer, triesLeft] {
        if (auto *window = qobject_cast<W *>(QApplication::activeModalWidget()))
            answer(window);
        else if (triesLeft > 0)
            answerModal<W>(answer, triesLeft - 1);
    });
}
