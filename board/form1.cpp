#include "form1.h"

#include "boardpictures.h"
#include "boardunits.h"
#include "clocksource.h"
#include "clocktext.h"
#include "colours.h"
#include "failure.h"
#include "fonts.h"
#include "freedmemory.h"
#include "gamerules.h"
#include "hoverhighlight.h"
#include "pictureratio.h"
#include "randomsource.h"
#include "regionerror.h"
#include "settingsstore.h"
#include "statecatalogue.h"
#include "statecolours.h"
#include "stateshape.h"
#include "windowservices.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <utility>

namespace {

const QString SettingsApplication = QStringLiteral("VIRadozi");
const QString Caption = QStringLiteral("Pick States:    Press F1 for help");
// A practice round is no game for the lists; the caption says so while it is played.
const QString PracticeCaption = QStringLiteral("Practice:    Press F1 for help");
const QString DoneText = QStringLiteral("Done!!");
constexpr int EndOfGamePauseMs = 750;

// A region file that cannot be read leaves the board without its shapes:
// report the file and stop.
void shapeWindow(cDIBSectionRegion &region, const QString &path, QWidget *window)
{
    try {
        if (region.LoadFromFile(path))
            region.Applied(window, true);
    } catch (const RegionError &error) {
        fatalError(QStringLiteral("Cannot read the region file \"%1\": %2").arg(path, error.description()));
    }
}

QColor stateColour(int n)
{
    return Colours::toQColor(game().stateColour[n]);
}

const QColor White = Colours::toQColor(Colours::White);

} // namespace

Form1::Form1(QWidget *owner)
    : QDialog(owner)
{
    screenRatio = devicePixelRatio();
    buildDesign();
    Form_Load();
}

Form1::~Form1() = default;

// The window's design: member 0 of every control array and the fixed controls.
void Form1::buildDesign()
{
    setWindowTitle(Caption);
    setWindowIcon(WindowServices::sharedIcon(QStringLiteral(":/art/icon.png")));
    setAccessibleName(Caption);
    WindowServices::setClientSize(this, BoardUnits::ClientWidth, BoardUnits::ClientHeight);

    Picture1 = new PictureBox(this);
    Picture1->setBorder(PictureBox::Border::Sunken);
    Picture1->setGeometry(5, 4, 777, 478);
    Picture1->setAccessibleName(tr("Map"));

    auto *state0 = new PictureBox(Picture1, 0);
    state0->resize(StateCatalogue::StateWindowWidth, StateCatalogue::StateWindowHeight);
    state0->setBackColor(QColor(164, 160, 164));
    // The shaped windows overlap one another. Marked opaque, every paint of the
    // map would cut all their shapes out of it and out of each other; they
    // still paint every pixel of their shape over the map.
    state0->setAttribute(Qt::WA_OpaquePaintEvent, false);
    Picture2.setMember0(state0);

    auto *star0 = new PictureBox(Picture1, 0);
    star0->setAutoSize(true);
    star0->setAttribute(Qt::WA_OpaquePaintEvent, false); // shaped too, as above
    Picture6.setMember0(star0);

    // The map's shapes and the name buttons take answers: screen readers may
    // press them, while the keyboard stays the board's own.
    state0->setRole(PictureBox::Role::Button);
    star0->setRole(PictureBox::Role::Button);

    auto *button0 = new PictureBox(this, 0);
    button0->setRole(PictureBox::Role::Button);
    button0->resize(66, 21);
    button0->setAutoSize(true);
    button0->setBackColor(palette().color(QPalette::Base));
    Picture3.setMember0(button0);

    Picture4 = new PictureBox(this);
    // The same sunken edge as the map, so the labelled map lies on it pixel for pixel.
    Picture4->setBorder(PictureBox::Border::Sunken);
    Picture4->resize(777, 478);
    Picture4->setAccessibleName(tr("Map with names"));
    Picture4->hide();

    Picture5 = new PictureBox(this);
    Picture5->setGeometry(4, 452, 253, 28);
    Picture5->setBackColor(QColor(80, 60, 80));
    Picture5->setAccessibleName(tr("Name plate"));

    Label3 = new QLabel(QStringLiteral("Arizona"), Picture5);
    Label3->setGeometry(2, 5, 243, 21);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setFont(Fonts::dialogFont(12));
    // White text on the name plate; the label fills no background of its own.
    QPalette prompt = Label3->palette();
    prompt.setColor(QPalette::WindowText, Qt::white);
    Label3->setPalette(prompt);
    Label3->setAccessibleName(Label3->text());

    for (int d = 0; d < 10; ++d) {
        Picture12[d] = new PictureBox(this, d);
        Picture12[d]->resize(24, 35);
        Picture12[d]->hide();
    }

    Picture13 = new PictureBox(this);
    Picture13->setGeometry(311, 5, 169, 46);
    Picture13->setAccessibleName(QStringLiteral("00:00:00"));

    showDesignPictures();

    // The name plate, the clock and the labelled map lie above the map.
    Picture4->raise();
    Picture5->raise();
    Picture13->raise();

    Timer1 = new QTimer(Picture1);
    Timer1->setInterval(50);
    Timer2 = new QTimer(Picture1);
    Timer2->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);
    Timer2->start();

    connect(state0, &PictureBox::clicked, this, &Form1::Picture2_Click);
    connect(state0, &PictureBox::mouseMoved, this, &Form1::Picture2_MouseMove);
    connect(star0, &PictureBox::clicked, this, &Form1::Picture6_Click);
    connect(button0, &PictureBox::clicked, this, &Form1::Picture3_Click);

    WindowServices::centreOnScreen(this);
}

void Form1::showDesignPictures()
{
    auto design = [this](const QString &name) {
        return BoardPictures::design(QStringLiteral(":/art/%1.png").arg(name), screenRatio);
    };
    Picture1->setPicture(design(QStringLiteral("map")));
    for (int n = 0; n < Picture6.size(); ++n)
        if (Picture6[n])
            Picture6[n]->setPicture(design(QStringLiteral("star")));
    // The labelled map is decoded when F1 first shows it: many games never do.
    if (Picture4->hasPicture())
        Picture4->setPicture(design(QStringLiteral("labelledmap")));
    Picture5->setPicture(design(QStringLiteral("nameplate")));
    for (int d = 0; d < 10; ++d)
        Picture12[d]->setPicture(design(QStringLiteral("digit%1").arg(d)));
    Picture13->setPicture(design(QStringLiteral("clockface")));
}

// On a screen finer than 1x each state window shows the finer outline drawn
// for it; on a 1x screen nothing is made and the 1x regions shape it alone.
void Form1::showFineShapes()
{
    const int ratio = PictureRatio::drawnRatioFor(screenRatio);
    for (int n = 0; n < StateCount; ++n) {
        if (!stateShapes[n] && (ratio == 1 || !stateRegions[n].holdsRegion()))
            continue;
        if (!stateShapes[n])
            stateShapes[n] = new StateShape(Picture2[n], stateRegions[n].region());
        stateShapes[n]->showAt(ratio, AssetPaths::path(AssetKind::StateOutline, n));
    }
}

// Everything shown again from the pictures of the screen's ratio.
void Form1::showPicturesForScreen()
{
    showDesignPictures();
    showClockDigits(ClockText::fromElapsed(game().elapsedSeconds));
    showFineShapes();
    for (int n = 0; n < StateCount; ++n) {
        showButtonPicture(n, buttonKinds[n]);
        if (Picture2[n]->hasPicture())
            showPressedState(n);
    }
}

bool Form1::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal && devicePixelRatio() != screenRatio) {
        screenRatio = devicePixelRatio();
        showPicturesForScreen();
    }
    // The game is over or given up: the memory its play freed goes back to
    // the system while the player reads the results, rather than as the next
    // game loads (fresh pages cost that load milliseconds).
    if (event->type() == QEvent::Hide)
        FreedMemory::returnToSystem();
    return QDialog::event(event);
}

void Form1::placeOnBoard(QWidget *control, double left, double top)
{
    control->move(BoardUnits::toPixelsX(left), BoardUnits::toPixelsY(top));
}

PictureBox *Form1::loadStar(int n)
{
    PictureBox *star = Picture6.load(n);
    connect(star, &PictureBox::clicked, this, &Form1::Picture6_Click);
    return star;
}

PictureBox *Form1::loadStateWindow(int n)
{
    PictureBox *window = Picture2.load(n);
    connect(window, &PictureBox::clicked, this, &Form1::Picture2_Click);
    connect(window, &PictureBox::mouseMoved, this, &Form1::Picture2_MouseMove);
    return window;
}

PictureBox *Form1::loadNameButton(int n)
{
    PictureBox *button = Picture3.load(n);
    connect(button, &PictureBox::clicked, this, &Form1::Picture3_Click);
    return button;
}

void Form1::Form_Load()
{
    GameState &state = game();
    state.brightness = StateColours::bounded(
        SettingsStore::readNumber(SettingsApplication, QStringLiteral("Properties"), QStringLiteral("mybrightness"), 1));
    state.score = 0;
    state.namesShown = 0;
    RandomSource &random = RandomSource::current();
    random.seedFromTimeOfDay();
    state.statesRight = 0;
    for (int n = 0; n < StateCount; ++n) {
        state.stateBaseColour[n] = StateColours::drawBaseColour(random);
        state.stateColour[n] = StateColours::scaled(state.stateBaseColour[n], state.brightness);
        state.stateFound[n] = false;
    }
    placeOnBoard(Picture4, 5, 4);
    fillCatalogue(state);
    for (int n = 0; n < StateCount; ++n)
        state.questionOrder[n] = static_cast<Integer>(n);
    state.hoveredState = NoHoveredState;

    Picture3[0]->setPicture(
        BoardPictures::fromFile(AssetPaths::path(AssetKind::PlainButton, 0, state.playCapitals), screenRatio));

    const QString starFile = AssetPaths::starOutlinePath();
    for (int n = 0; n < StateCount; ++n) {
        PictureBox *star = n == 0 ? Picture6[0] : loadStar(n);
        // Every star gets its own region object: a region given to a window is that window's.
        shapeWindow(starRegions[n], starFile, star);
        const StarPosition corner = state.capitalStarPos[n];
        Picture1->placeChild(star, QPoint(corner.x, corner.y));
        // Named like the state it belongs to: a click on it answers that state.
        star->setAccessibleName(state.stateNames[n]);
        star->show();
    }

    shapeWindow(stateRegions[0], AssetPaths::path(AssetKind::StateOutline, 0), Picture2[0]);
    for (int n = 1; n < StateCount; ++n) {
        loadNameButton(n);
        loadStateWindow(n)->show();
        shapeWindow(stateRegions[n], AssetPaths::path(AssetKind::StateOutline, n), Picture2[n]);
    }

    for (int n = 0; n < StateCount; ++n) {
        PictureBox *window = Picture2[n];
        Picture1->placeChild(window, StateCatalogue::state(n).windowCorner);
        window->setBackColor(stateColour(n));
        window->setAccessibleName(state.stateNames[n]);
    }
    showFineShapes();
    // Stars were loaded first; they must stay visible above the state windows.
    for (int n = 0; n < StateCount; ++n)
        Picture6[n]->raise();

    layOutNameButtons(false);
    resetGame();
}

// Four rows of twelve below the map, in state order or, while capitals are
// played, in the capitals' order.
void Form1::layOutNameButtons(bool capitals)
{
    for (int place = 0; place < StateCount; ++place) {
        const int row = place / 12;
        const int column = place % 12;
        PictureBox *button = Picture3[capitals ? game().capitalButtonOrder[place] : place];
        placeOnBoard(button, 4 + 66 * column, 482 + 21 * row);
        button->show();
        button->refresh();
    }
}

void Form1::resetGame()
{
    GameState &state = game();
    GameRules::prepareGame(state, RandomSource::current());
    const bool capitals = state.playCapitals;
    const QString &caption = state.isPracticeRound() ? PracticeCaption : Caption;
    setWindowTitle(caption);
    setAccessibleName(caption);
    // Only the controls that take answers in this game are offered to screen
    // readers to press: the map's shapes, or in Pick Names the name buttons.
    const bool names = state.gameMode == PickNames;
    const PictureBox::Role mapRole = names ? PictureBox::Role::Picture : PictureBox::Role::Button;
    const PictureBox::Role nameRole = names ? PictureBox::Role::Button : PictureBox::Role::Picture;

    for (int n = 0; n < StateCount; ++n) {
        Picture2[n]->setRole(mapRole);
        Picture6[n]->setRole(mapRole);
        Picture6[n]->setVisible(capitals);
        Picture2[n]->setBackColor(stateColour(n));
        Picture2[n]->clearPicture();
        markAsked(n, false);
    }
    for (int n = 0; n < StateCount; ++n) {
        showButtonPicture(n, AssetKind::PlainButton);
        Picture3[n]->setRole(nameRole);
        Picture3[n]->setAccessibleName(capitals ? state.capitalNames[n] : state.stateNames[n]);
    }

    if (state.gameMode == PickStates || state.gameMode == FindAllStates)
        showPrompt(GameRules::promptText(state));
    if (state.gameMode == PickNames) {
        Picture2[state.currentState]->setBackColor(White);
        markAsked(state.currentState, true);
        flashPhase = 1;
    }

    layOutNameButtons(capitals);

    Timer1->start();
    if (state.gameMode == PickNames)
        Timer2->start();
    startTime = ClockSource::current().seconds();
    prefetchAnswerPictures();
}

void Form1::showPrompt(const QString &text)
{
    Label3->setText(text);
    Label3->setAccessibleName(text);
    Label3->repaint();
}

// Once the player can see the question, decode the pictures its answer will
// show, so the click that answers it only has to paint them.
void Form1::prefetchAnswerPictures()
{
    // A board still hidden waits for its first paint: decoding earlier would
    // only hold up the player's first sight of it.
    if (!isVisible()) {
        prefetchOnPaint = true;
        return;
    }
    QTimer::singleShot(0, this, [this] {
        // The last question's pictures that its answer did not show would only
        // take memory; those it showed live on in their boxes.
        for (const QString &path : std::as_const(prefetched))
            BoardPictures::forget(path, prefetchedRatio);
        prefetched.clear();
        prefetchedRatio = screenRatio;
        const GameState &state = game();
        if (GameRules::isOver(state))
            return;
        const int asked = state.currentState;
        if (state.leaveStates)
            prefetched << AssetPaths::path(AssetKind::PressedState, asked);
        if (state.leaveNames)
            prefetched << AssetPaths::path(AssetKind::RightButton, asked, state.playCapitals);
        if (state.gameMode != FindAllStates)
            prefetched << AssetPaths::path(AssetKind::WrongButton, asked, state.playCapitals);
        for (const QString &path : std::as_const(prefetched))
            BoardPictures::prefetch(path, prefetchedRatio);
    });
}

void Form1::showButtonPicture(int n, AssetKind kind)
{
    // Every game shows the plain buttons again: they stay shared. A right or
    // wrong button lives in its box only, for the game in play.
    buttonKinds[n] = kind;
    Picture3[n]->setPicture(BoardPictures::fromFile(AssetPaths::path(kind, n, game().playCapitals), screenRatio,
                                                    kind == AssetKind::PlainButton));
    // What the green or red picture says to those who cannot see it.
    const QString mark = kind == AssetKind::RightButton ? tr("right")
        : kind == AssetKind::WrongButton                ? tr("wrong")
                                                        : QString();
    if (Picture3[n]->accessibleDescription() != mark)
        Picture3[n]->setAccessibleDescription(mark);
}

// In Pick Names the flashing state is the question; a screen reader hears it
// as the one asked.
void Form1::markAsked(int n, bool asked)
{
    const QString description = asked ? tr("asked") : QString();
    if (Picture2[n]->accessibleDescription() != description)
        Picture2[n]->setAccessibleDescription(description);
}

void Form1::showPressedState(int n)
{
    const QPixmap pressed = BoardPictures::fromFile(AssetPaths::path(AssetKind::PressedState, n), screenRatio, false);
    if (!stateShapes[n] || PictureRatio::drawnRatioFor(screenRatio) == 1) {
        Picture2[n]->setPicture(pressed);
        return;
    }
    QPoint offset;
    const QPixmap part = stateShapes[n]->cropped(pressed, &offset);
    Picture2[n]->setPicture(part, offset);
}

void Form1::markRightAnswer(int n)
{
    if (game().leaveStates)
        showPressedState(n);
    else
        Picture2[n]->setBackColor(stateColour(n));
    if (game().leaveNames)
        showButtonPicture(n, AssetKind::RightButton);
}

void Form1::Picture2_Click(int index)
{
    answerOnMap(index, AnswerControl::StateWindow);
}

// A star answers for its state; the answer record notes which was clicked.
void Form1::Picture6_Click(int index)
{
    answerOnMap(index, AnswerControl::Star);
}

void Form1::answerOnMap(int index, AnswerControl control)
{
    const GameRules::Outcome outcome = GameRules::answerOnMap(game(), index, control, clockSeconds());
    if (outcome.verdict == GameRules::Verdict::Ignored)
        return;
    if (outcome.verdict == GameRules::Verdict::Right)
        markRightAnswer(outcome.askedState);
    else if (game().gameMode == PickStates)
        showButtonPicture(outcome.askedState, AssetKind::WrongButton);
    // A wrong click in Find All States marks nothing: the state is asked again later.

    if (outcome.gameOver) {
        endGame();
        return;
    }
    showPrompt(GameRules::promptText(game()));
    prefetchAnswerPictures();
}

void Form1::Picture3_Click(int index)
{
    if (game().gameMode != PickNames || GameRules::isOver(game()))
        return;
    Timer2->stop(); // the flasher must not repaint the map while the answer is judged
    const GameRules::Outcome outcome = GameRules::answerOnNameButton(game(), index, clockSeconds());
    const int asked = outcome.askedState;
    markAsked(asked, false);
    if (outcome.verdict == GameRules::Verdict::Right) {
        markRightAnswer(asked);
    } else {
        showButtonPicture(asked, AssetKind::WrongButton);
        Picture2[asked]->setBackColor(stateColour(asked));
    }

    if (outcome.gameOver) {
        endGame();
        return;
    }
    Timer2->start();
    Picture2[game().currentState]->setBackColor(White);
    markAsked(game().currentState, true);
    flashPhase = 1;
    prefetchAnswerPictures();
}

void Form1::endGame()
{
    showPrompt(DoneText);
    Timer1->stop();
    if (game().gameMode == PickNames)
        Timer2->stop();
    // The prompt's repaint shows every pending change only while the name
    // plate is shown; in Pick Names it is hidden, and the last answer would
    // not be seen at all.
    WindowServices::paintPending(this);
    // Blocks on purpose: "Done!!" and the last answer stay on the board, and
    // clicks meanwhile wait in the queue (the rules ignore them afterwards).
    WindowServices::pause(EndOfGamePauseMs);
    hide();
}

void Form1::Picture2_MouseMove(int index)
{
    const HoverHighlight::Move move = HoverHighlight::moveTo(game(), index);
    if (!move.paintWhite)
        return;
    if (move.restoredState != NoHoveredState) {
        PictureBox *previous = Picture2[move.restoredState];
        if (move.clearRestoredPicture)
            previous->clearPicture();
        previous->setBackColor(stateColour(move.restoredState));
    }
    Picture2[index]->setBackColor(White);
}

// The difference of two monotonic readings, so a game across midnight is timed right.
Single Form1::clockSeconds() const
{
    return static_cast<Single>(ClockSource::current().seconds() - startTime);
}

void Form1::Timer1_Timer()
{
    GameState &state = game();
    state.elapsedSeconds = clockSeconds();
    const ClockText clock = ClockText::fromElapsed(state.elapsedSeconds);
    state.timeText = clock.text();
    showClockDigits(clock);
    Picture13->setAccessibleName(state.timeText);
}

void Form1::showClockDigits(const ClockText &clock)
{
    for (const ClockText::DigitPlace &place : ClockText::digitPlaces()) {
        const QString &part = clock.part(place.part);
        if (place.character >= part.size())
            continue;
        const QChar character = part.at(place.character);
        // Anything but a digit keeps the place's previous image.
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            Picture13->copyPictureFrom(*Picture12[character.digitValue()], place.position);
    }
}

void Form1::Timer2_Timer()
{
    const int asked = game().currentState;
    if (flashPhase == 1) {
        Picture2[asked]->setBackColor(stateColour(asked));
        flashPhase = 2;
    } else if (flashPhase == 2) {
        Picture2[asked]->setBackColor(White);
        flashPhase = 1;
    }
}

void Form1::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (std::exchange(prefetchOnPaint, false))
        prefetchAnswerPictures();
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // The board sees every key; QDialog's own Escape handling would only hide it.
    Form_KeyDown(WindowServices::keyCode(event));
    event->accept();
}

void Form1::Form_KeyDown(int keyCode)
{
    switch (keyCode) {
    case WindowServices::KeySubtract:
        changeBrightness(StateColours::DarkerStep);
        break;
    case WindowServices::KeyAdd:
        changeBrightness(StateColours::LighterStep);
        break;
    case WindowServices::KeyEscape:
        abandonGame();
        break;
    case WindowServices::KeyF1:
        game().namesShown = game().namesShown == 0 ? 1 : 0;
        if (game().namesShown == 1 && !Picture4->hasPicture())
            Picture4->setPicture(BoardPictures::design(QStringLiteral(":/art/labelledmap.png"), screenRatio));
        Picture4->setVisible(game().namesShown == 1);
        break;
    default:
        break;
    }
}

void Form1::changeBrightness(double step)
{
    GameState &state = game();
    state.brightness = StateColours::stepped(state.brightness, step);
    StateColours::recolour(state);
    for (int n = 0; n < StateCount; ++n)
        Picture2[n]->setBackColor(stateColour(n));
    SettingsStore::writeNumber(SettingsApplication, QStringLiteral("properties"), QStringLiteral("myBrightness"),
                               state.brightness);
}

void Form1::abandonGame()
{
    // A finished game keeps its result: Escape after the end aborts nothing.
    if (!GameRules::isOver(game()))
        game().gameAborted = true;
    Timer1->stop();
    hide();
}

// Any other way of dismissing the dialog counts as Escape.
void Form1::reject()
{
    abandonGame();
}

void Form1::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    Form_Unload();
    event->accept();
    // Not WA_DeleteOnClose: the modal showing would then delete the board after
    // every game, and it must stay loaded until it is closed.
    deleteLater();
}

// A close that reaches the board after the game has ended leaves the
// finished game's result as it was; the board still unloads.
void Form1::Form_QueryUnload()
{
    if (!GameRules::isOver(game()))
        game().gameAborted = true;
    Timer1->stop(); // before anything is released, so no tick meets a half-dismantled board
    hide();
}

void Form1::Form_Unload()
{
    if (!GameRules::isOver(game()))
        game().gameAborted = true;
    // The timers go with the window: a tick between now and the board's
    // deletion would meet unloaded members.
    Timer1->stop();
    Timer2->stop();
    disconnect(Timer1, nullptr, this, nullptr);
    disconnect(Timer2, nullptr, this, nullptr);
    for (int n = 0; n < StateCount; ++n) {
        Picture2[n]->clearPicture();
        Picture6[n]->clearPicture();
        Picture3[n]->clearPicture();
    }
    for (int n = 1; n < StateCount; ++n) {
        Picture2.unload(n);
        Picture3.unload(n);
        Picture6.unload(n);
    }
}
