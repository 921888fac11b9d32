#pragma once

#include "assetpaths.h"
#include "cdibsectionregion.h"
#include "controlarray.h"
#include "gamestate.h"
#include "picturebox.h"

#include <QDialog>
#include <array>

class ClockText;
class QLabel;
class QTimer;
class StateShape;

// The game board: the map with its 48 shaped state windows and capital stars,
// the name plate with the prompt, the clock and four rows of name buttons.
//
// Constructing the board is its load: it builds the run-time members of the
// control arrays, cuts every state window and star to its region file, draws
// the state colours and prepares a first game. Closing it abandons the game,
// unloads the members and deletes the board; the owner builds a new one for
// the next game. Escape and the end of a game only hide it.
//
// Its pictures are those drawn for the pixel ratio of the screen it is on; a
// move to a screen of another ratio shows them again from that ratio's files.
//
// Before each game the owner sets the game mode and options, shows or hides
// the name plate Picture5, starts (Pick Names) or stops Timer2, calls
// resetGame() and shows the board modally.
class Form1 : public QDialog
{
    Q_OBJECT

public:
    explicit Form1(QWidget *owner = nullptr);
    ~Form1() override;

    // The opening position of a new game in the mode set, with the clock started.
    void resetGame();

    // The controls, by their design names.
    PictureBox *Picture1 = nullptr;       // the plain map; holds the state windows and stars
    ControlArray<PictureBox> Picture2;    // state windows, member n is state n
    ControlArray<PictureBox> Picture6;    // capital stars, member n is state n's capital
    ControlArray<PictureBox> Picture3;    // name buttons, member n is state n's button
    PictureBox *Picture4 = nullptr;       // the labelled map, shown over the map by F1
    PictureBox *Picture5 = nullptr;       // the name plate
    QLabel *Label3 = nullptr;             // the prompt on the name plate
    std::array<PictureBox *, 10> Picture12{}; // hidden lit digits 0 to 9 for the clock
    PictureBox *Picture13 = nullptr;      // the clock face
    QTimer *Timer1 = nullptr;             // the game clock, 50 ms
    QTimer *Timer2 = nullptr;             // the Pick Names flasher, 300 ms

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildDesign();
    void Form_Load();
    void Form_KeyDown(int keyCode);
    void Form_QueryUnload();
    void Form_Unload();
    void Picture2_Click(int index);
    void Picture6_Click(int index); // a star's click answers for its state
    void answerOnMap(int index, AnswerControl control);
    void Picture2_MouseMove(int index);
    void Picture3_Click(int index);
    void Timer1_Timer();
    void Timer2_Timer();

    PictureBox *loadStar(int n);
    PictureBox *loadStateWindow(int n);
    PictureBox *loadNameButton(int n);
    void placeOnBoard(QWidget *control, double left, double top);
    void layOutNameButtons(bool capitals);
    void showPrompt(const QString &text);
    void markRightAnswer(int n);
    void showButtonPicture(int n, AssetKind kind);
    void markAsked(int n, bool asked);
    void showPressedState(int n);
    void showDesignPictures();
    void showFineShapes();
    void showPicturesForScreen();
    void showClockDigits(const ClockText &clock);
    void prefetchAnswerPictures();
    void changeBrightness(double step);
    void abandonGame();
    Single clockSeconds() const;
    void endGame();

    double startTime = 0; // monotonic clock seconds: too large for a Single's precision
    Integer flashPhase = 0; // 0 none; 1 next tick shows the colour; 2 next tick shows white
    qreal screenRatio = 1; // device pixel ratio the pictures shown were read for
    std::array<AssetKind, 48> buttonKinds{}; // which picture each name button shows
    std::array<StateShape *, 48> stateShapes{}; // finer edges, made on the first screen finer than 1x
    QStringList prefetched; // decoded for the question in play; only one answer uses them
    qreal prefetchedRatio = 1;
    bool prefetchOnPaint = false; // asked while hidden: decoded once the board is painted
    std::array<cDIBSectionRegion, 51> stateRegions;
    std::array<cDIBSectionRegion, 51> starRegions;
};
