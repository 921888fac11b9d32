#pragma once

#include <QString>
#include <functional>

// A problem the game gets over (the class's high-score server out of reach,
// say): the player is told in a message box over the window in front, and
// the game goes on. Tests install a handler that records the notice instead.
void showNotice(const QString &description);

using NoticeHandler = std::function<void(const QString &description)>;
void setNoticeHandler(NoticeHandler handler); // an empty handler restores the default
