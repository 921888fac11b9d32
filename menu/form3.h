#pragma once

#include "controlarray.h"
#include "gamestate.h"
#include "menubackdrop.h"
#include "picturebox.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class CaptionedFrame;
class Form1;
class HyperlinkLabel;
class LetteredLabel;
class QTimer;
class RoundFlow;

// The main menu, first window of the program and the last to close. It starts
// the three games, whose windows (board, results, high scores) its round flow
// opens over it, switches the three options kept in the settings store, shows
// the high scores alone and the player's progress (from which the flow
// practises what is due), opens the help on F1 and ends the program.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    // Loading the menu reads the options into the game state; it writes nothing.
    explicit Form3(QWidget *parent = nullptr);
    ~Form3() override;

    // Closing the menu ends the program at once, without closing the other
    // windows first. Tests replace the ending to keep their process alive.
    using ProgramEnding = std::function<void()>;
    void setProgramEnding(ProgramEnding ending);

    // The board while it is loaded; it stays loaded between games until the
    // player closes it.
    Form1 *board() const;
    // Plays the rounds the menu starts, and any other.
    RoundFlow *roundFlow() const { return m_rounds; }

    // Image buttons: member 0 the raised face, member 1 the pressed face.
    ControlArray<PictureBox> Picture2; // "Pick States"
    ControlArray<PictureBox> Picture4; // "Find All States"
    ControlArray<PictureBox> Picture3; // "Pick Names"
    ControlArray<PictureBox> Picture6; // "High Scores"
    ControlArray<PictureBox> Picture7; // "Exit"
    ControlArray<PictureBox> Picture8; // "Progress"
    // Check boxes: the even member the empty box, the odd member the crossed one.
    ControlArray<PictureBox> Picture1; // leave states (0, 1)
    ControlArray<PictureBox> Picture5; // leave names (0, 1), play capitals (2, 3)
    std::array<LetteredLabel *, 3> Label2{}; // the option captions
    CaptionedFrame *Frame1 = nullptr;        // "Options"
    QTimer *Timer1 = nullptr;          // counts the Exit button's pressed face out
    HyperlinkLabel *hyperlink = nullptr;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct GameButton;
    static const GameButton gameButtons[];

    void finishStart();
    void createButtons();
    void createOptions();
    void setKeyboardOrder();
    void playGame(const GameButton &button);
    void showGamePressed(bool pressed);
    void showHighScores();
    void showProgress();
    void showHelp();
    void leave();
    bool isLeaving() const;
    void countExitTick();
    void switchLeaveStates();
    void switchNamesOrCapitals(int index);

    std::array<QImage, MenuBackdrop::Pieces.size()> m_backdrop; // the background's pieces for the ratio of the menu's screen
    qreal m_backgroundRatio = 1;
    bool m_started = false; // shown for the first time
    RoundFlow *m_rounds = nullptr;
    const GameButton *m_playedButton = nullptr; // its pressed face shows while its rounds are played
    ProgramEnding m_programEnding;
    qint16 exitTicks = 0;
};
