#pragma once

#include "gamestate.h"

#include <QDialog>
#include <array>

class PictureBox;
class QLabel;
class QTimer;
class ScoreCell;

// The high-score window. Loading it after a game (showScoresOnly 0) decides
// whether the score belongs on the game's list; if so it asks for the name
// (Form2b) and stores the row before the window is shown. It then shows one
// list at a time, fading to the next every six seconds in the order 1, 2, 3,
// 1, ..., while the new row blinks whenever its own list is shown. Three
// picture buttons erase a list after a yes/no question.
class HighScores : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Rows = 17;

    explicit HighScores(QWidget *owner);

    // Timer handlers: Timer1 starts a change of list, Timer2 is one fade
    // step, Timer3 one blink of the new row.
    void timer1Tick();
    void timer2Tick();
    void timer3Tick();
    // An erase button: index 1 Picture1 (Pick States), 2 Picture2 (Pick
    // Names), 3 Picture3 (Find All).
    void eraseButtonClick(int button);

    Integer shownList() const { return m_shownList; }

    QLabel *label3() const { return m_label3; }
    QLabel *columnHead(int column) const { return m_heads.at(column); } // Label4, Label5, Label6
    ScoreCell *label1(int row) const { return m_label1.at(row); }       // name
    ScoreCell *label2(int row) const { return m_label2.at(row); }       // time
    ScoreCell *label7(int row) const { return m_label7.at(row); }       // score
    PictureBox *eraseFace(int button, int face) const { return m_eraseFaces.at(button - 1).at(face); }
    QTimer *timer1() const { return m_timer1; }
    QTimer *timer2() const { return m_timer2; }
    QTimer *timer3() const { return m_timer3; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void showList(Integer list);
    void fillRows(bool rememberNewRow);
    void applyFadeColour(const QColor &colour);
    void setRowColour(int row, const QColor &colour);

    Integer m_shownList = PickStates;
    bool m_afterGame = false;    // opened after a game, not from the menu
    bool m_changingList = false; // the next list is being read
    QLabel *m_label3 = nullptr;
    std::array<QLabel *, 3> m_heads{};
    std::array<ScoreCell *, Rows> m_label1{};
    std::array<ScoreCell *, Rows> m_label2{};
    std::array<ScoreCell *, Rows> m_label7{};
    std::array<std::array<PictureBox *, 2>, 3> m_eraseFaces{};
    QTimer *m_timer1 = nullptr;
    QTimer *m_timer2 = nullptr;
    QTimer *m_timer3 = nullptr;
};
