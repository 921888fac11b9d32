#pragma once

#include "answerrecord.h"
#include "stateareas.h"

#include <QDialog>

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

    // The list's text for one miss, e.g. "Asked Nebraska, you clicked Kansas — 00:42:10".
    static QString missText(const RecordedAnswer &miss, bool capitals);

    ReviewMap *map() const { return m_map; }
    QListWidget *missList() const { return m_list; }
    QPushButton *practiceButton() const { return m_practice; }
    QPushButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StateAreas m_areas;
    ReviewMap *m_map = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_practice = nullptr;
    QPushButton *m_close = nullptr;
};
