#pragma once

#include "answerrecord.h"
#include "stateareas.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class ReviewMap;

// The review of a game's misses: the map with every miss on it, the misses as
// a list in the order they happened, and a way to practise just those states.
// Hovering or focusing a row highlights its pair on the map.
class ReviewWindow : public QDialog
{
    Q_OBJECT

public:
    // The result of exec() when the player chose to practise the misses.
    static constexpr int PracticeChosen = 2;

    // Reads the game just played from the game state.
    explicit ReviewWindow(QWidget *owner);

    // The list's text for one miss, e.g. "Asked Nebraska, you clicked Kansas — 42.10 s".
    static QString missText(const RecordedAnswer &miss, bool capitals);
    // The game clock's time at an answer, as a player reads it: "3.89 s", "1 min 05.30 s".
    static QString answerTime(float clockSeconds);

    ReviewMap *map() const { return m_map; }
    QListWidget *missList() const { return m_list; }
    QPushButton *practiceButton() const { return m_practice; }
    QPushButton *closeButton() const { return m_close; }
    // Names the missed states the map had no room to label; hidden when it labelled them all.
    QLabel *unlabelledNote() const { return m_unlabelled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Scales the map down until the window fits the screen's free area.

    StateAreas m_areas;
    QLabel *m_unlabelled = nullptr;
    ReviewMap *m_map = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_practice = nullptr;
    QPushButton *m_close = nullptr;
};
