#include "form3.h"

#include "captionedframe.h"
#include "controlpaneaccessible.h"
#include "facepair.h"
#include "fonts.h"
#include "form4.h"
#include "gamestate.h"
#include "highscores.h"
#include "highscorestore.h"
#include "hyperlinklabel.h"
#include "letteredlabel.h"
#include "menubackdrop.h"
#include "menuwords.h"
#include "pictureratio.h"
#include "progresswindow.h"
#include "picturereader.h"
#include "roundflow.h"
#include "settingsstore.h"
#include "windowservices.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

const QColor menuBlue(MenuBackdrop::Colour);
constexpr int finishStartDelayMs = 100;
const QString settingsApp = QStringLiteral("VIRadozi");
// Options are read from "Properties" and written to "properties"; the store
// matches section names without regard to case.
const QString readSection = QStringLiteral("Properties");
const QString writeSection = QStringLiteral("properties");

QString menuArt(const QString &name)
{
    return QStringLiteral(":/art/%1.png").arg(name);
}

struct ButtonLook
{
    ControlArray<PictureBox> Form3::*faces;
    const char *text;
    const char *art;
    QPoint position;
};

const ButtonLook buttonLooks[] = {
    {&Form3::Picture2, "Pick States", "menu_pickstates", {52, 123}},
    {&Form3::Picture4, "Find All States", "menu_findall", {241, 123}},
    {&Form3::Picture3, "Pick Names", "menu_picknames", {425, 123}},
    {&Form3::Picture6, "High Scores", "menu_highscores", {56, 345}},
    {&Form3::Picture7, "Exit", "menu_exit", {56, 400}},
    {&Form3::Picture8, "Progress", "menu_progress", {241, 345}},
};

QString raisedFace(const ButtonLook &look)
{
    return menuArt(QLatin1String(look.art) + QLatin1String("_up"));
}

QString backdropPiece(const MenuBackdrop::Piece &piece)
{
    return menuArt(QLatin1String(piece.name));
}

// What the menu shows at once, in the order it is needed: the controls take
// theirs when the window shows, the background only at the first paint.
QStringList firstPictures()
{
    QStringList pictures;
    for (const ButtonLook &look : buttonLooks)
        pictures << raisedFace(look);
    pictures << menuArt(QStringLiteral("check_empty")) << menuArt(QStringLiteral("check_crossed"));
    for (const MenuBackdrop::Piece &piece : MenuBackdrop::Pieces)
        pictures << backdropPiece(piece);
    for (const MenuWords::Words *words : MenuWords::All)
        if (!words->highlighted) // the link under the mouse waits for the mouse
            pictures << MenuWords::picturePath(*words);
    return pictures;
}

struct OptionRow
{
    ControlArray<PictureBox> Form3::*box;
    int emptyMember;
    const MenuWords::Words &caption;
    int top;
    QPoint captionPosition;
};

const OptionRow optionRows[] = {
    {&Form3::Picture1, 0, MenuWords::OptionCaptions[0], 27, {49, 26}},
    {&Form3::Picture5, 0, MenuWords::OptionCaptions[1], 65, {47, 64}},
    {&Form3::Picture5, 2, MenuWords::OptionCaptions[2], 103, {47, 103}},
};

// A pair shows exactly one of its two members; the keyboard focus stays with
// the pair.
void showPair(const ControlArray<PictureBox> &pair, int firstMember, bool second)
{
    PictureBox *first = pair[firstMember];
    PictureBox *other = pair[firstMember + 1];
    if (second)
        PictureBox::showInstead(other, first);
    else
        PictureBox::showInstead(first, other);
}

// The menu as a screen reader meets it: each button and box once.
QAccessibleInterface *menuForScreenReaders(const QString &className, QObject *object)
{
    if (className != QLatin1String("Form3") || !object || !object->isWidgetType())
        return nullptr;
    return new ControlPaneAccessible(static_cast<QWidget *>(object), QAccessible::Client);
}

} // namespace

// The game each button starts.
struct Form3::GameButton
{
    ControlArray<PictureBox> Form3::*faces;
    GameMode mode;
};

const Form3::GameButton Form3::gameButtons[] = {
    {&Form3::Picture2, PickStates},
    {&Form3::Picture4, FindAllStates},
    {&Form3::Picture3, PickNames},
};

Form3::Form3(QWidget *parent)
    : QWidget(parent), m_programEnding([] { QCoreApplication::exit(0); })
{
    m_backgroundRatio = devicePixelRatio();
    // The pictures decode on another core while the window is made;
    // the controls take them when the window shows.
    PictureRatio::readAhead(firstPictures(), m_backgroundRatio);

    static const bool paneInstalled = [] {
        QAccessible::installFactory(menuForScreenReaders);
        return true;
    }();
    Q_UNUSED(paneInstalled);
    setWindowTitle(QStringLiteral("Tarvolo:   Press F1 for help"));
    setAccessibleName(QStringLiteral("Tarvolo"));
    // The background picture's words, which a screen reader cannot see.
    setAccessibleDescription(QStringLiteral("Choose Your Game"));
    WindowServices::setClientSize(this, 609, 472);
    // The background and its pieces cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_rounds = new RoundFlow(this);
    connect(m_rounds, &RoundFlow::roundStarting, this, [this] { showGamePressed(true); });
    connect(m_rounds, &RoundFlow::roundEnded, this, [this] { showGamePressed(false); });

    createButtons();
    createOptions();
    setKeyboardOrder();

    hyperlink = new HyperlinkLabel(MenuWords::Link, MenuWords::HighlightedLink,
                                   QUrl(QStringLiteral("https://www.openstreetmap.org/copyright")), this);
    hyperlink->setGeometry(QRect(QPoint(307, 434), MenuWords::Link.box));
    hyperlink->setAutoFillBackground(true);
    QPalette linkColours = hyperlink->palette();
    linkColours.setColor(QPalette::Window, menuBlue);
    hyperlink->setPalette(linkColours);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Form3::countExitTick);

    // Key preview: F1 reaches the menu whichever of its controls has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    WindowServices::centreOnScreen(this);
}

Form3::~Form3() = default;

Form1 *Form3::board() const
{
    return m_rounds->board();
}

void Form3::setProgramEnding(ProgramEnding ending)
{
    m_programEnding = std::move(ending);
}

void Form3::createButtons()
{
    for (const ButtonLook &look : buttonLooks) {
        ControlArray<PictureBox> &faces = this->*look.faces;
        auto *raised = new PictureBox(this);
        raised->setBorder(PictureBox::Border::Flat);
        raised->setGeometry(QRect(look.position, QSize(134, 44)));
        raised->loadPicture(raisedFace(look));
        faces.setMember0(raised);
        PictureBox *pressed = faces.load(1);
        pressed->loadPicture(menuArt(QLatin1String(look.art) + QLatin1String("_down")));
        for (PictureBox *face : {raised, pressed}) {
            face->setAccessibleName(QLatin1String(look.text));
            face->setCursor(Qt::PointingHandCursor);
            face->setRole(PictureBox::Role::Button);
            face->setPressKeys(PictureBox::PressKeys::SpaceOrEnter);
        }
        showPair(faces, 0, false); // idle buttons show their raised face
        new FacePair(raised, pressed);
    }

    for (const GameButton &button : gameButtons)
        for (int member : {0, 1})
            connect((this->*button.faces)[member], &PictureBox::clicked, this, [this, &button] { playGame(button); });
    for (int member : {0, 1}) {
        connect(Picture6[member], &PictureBox::clicked, this, &Form3::showHighScores);
        connect(Picture7[member], &PictureBox::clicked, this, &Form3::leave);
        connect(Picture8[member], &PictureBox::clicked, this, &Form3::showProgress);
    }
}

// Tab goes through the buttons and boxes in reading order: the game buttons
// left to right, the three options, High Scores, Progress, Exit. Of each pair only the
// visible face is a stop. The first game button has the focus at the start.
void Form3::setKeyboardOrder()
{
    const std::pair<ControlArray<PictureBox> *, int> stops[] = {
        {&Picture2, 0}, {&Picture4, 0}, {&Picture3, 0}, {&Picture1, 0},
        {&Picture5, 0}, {&Picture5, 2}, {&Picture6, 0}, {&Picture8, 0}, {&Picture7, 0},
    };
    QWidget *previous = nullptr;
    for (const auto &[pair, firstMember] : stops) {
        // The faces' pair holds the focus for both.
        QWidget *control = FacePair::of((*pair)[firstMember]);
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    // From Exit, Tab goes round to the first game button.
    setTabOrder(previous, FacePair::of(Picture2[0]));
    Picture2[0]->setFocus(Qt::OtherFocusReason);
}

void Form3::createOptions()
{
    GameState &state = game();
    const QList<bool> options = SettingsStore::readFlags(settingsApp, readSection,
                                                         {{QStringLiteral("leavenames"), true},
                                                          {QStringLiteral("leavestates"), true},
                                                          {QStringLiteral("playcapitals"), false}});
    state.leaveNames = options[0];
    state.leaveStates = options[1];
    state.playCapitals = options[2];

    Frame1 = new CaptionedFrame(QString::fromUtf8(MenuWords::Options.text), QRect(93, 177, 434, 144),
                                Fonts::dialogFontNoWait(MenuWords::Points), menuBlue, this);
    Frame1->setCaptionWords(MenuWords::Options);
    const QString emptyBox = menuArt(QStringLiteral("check_empty"));
    const QString crossedBox = menuArt(QStringLiteral("check_crossed"));
    for (int row = 0; row < 3; ++row) {
        const OptionRow &option = optionRows[row];
        ControlArray<PictureBox> &box = this->*option.box;
        PictureBox *empty = nullptr;
        if (option.emptyMember == 0) {
            empty = new PictureBox(Frame1);
            box.setMember0(empty);
        } else {
            empty = box.load(option.emptyMember);
        }
        empty->loadPicture(emptyBox);
        PictureBox *crossed = box.load(option.emptyMember + 1);
        crossed->loadPicture(crossedBox);
        for (PictureBox *face : {empty, crossed}) {
            face->setGeometry(15, option.top, 20, 20);
            face->setAccessibleName(QString::fromUtf8(option.caption.text));
            face->setCursor(Qt::PointingHandCursor);
            face->setRole(PictureBox::Role::CheckBox);
            face->setPressKeys(PictureBox::PressKeys::SpaceOrEnter);
        }
        crossed->setChecked(true);
        new FacePair(empty, crossed);
        // Only one face shows; a screen reader tells them apart by this.
        empty->setAccessibleDescription(QStringLiteral("off"));
        crossed->setAccessibleDescription(QStringLiteral("on"));

        auto *caption = new LetteredLabel(option.caption, Frame1);
        caption->setGeometry(QRect(option.captionPosition, option.caption.box));
        caption->setAccessibleName(caption->text());
        Label2[row] = caption;
    }
    showPair(Picture1, 0, state.leaveStates);
    showPair(Picture5, 0, state.leaveNames);
    showPair(Picture5, 2, state.playCapitals);

    for (int member : {0, 1})
        connect(Picture1[member], &PictureBox::clicked, this, &Form3::switchLeaveStates);
    for (int member : {0, 1, 2, 3})
        connect(Picture5[member], &PictureBox::clicked, this, &Form3::switchNamesOrCapitals);
}

void Form3::switchLeaveStates()
{
    GameState &state = game();
    state.leaveStates = !state.leaveStates;
    showPair(Picture1, 0, state.leaveStates);
    SettingsStore::writeFlag(settingsApp, writeSection, QStringLiteral("leavestates"), state.leaveStates);
}

void Form3::switchNamesOrCapitals(int index)
{
    GameState &state = game();
    if (index < 2) {
        state.leaveNames = !state.leaveNames;
        showPair(Picture5, 0, state.leaveNames);
    } else {
        state.playCapitals = !state.playCapitals;
        showPair(Picture5, 2, state.playCapitals);
    }
    // Both boxes store both options, whichever was clicked.
    SettingsStore::writeFlag(settingsApp, writeSection, QStringLiteral("playcapitals"), state.playCapitals);
    SettingsStore::writeFlag(settingsApp, writeSection, QStringLiteral("leavenames"), state.leaveNames);
}

void Form3::playGame(const GameButton &button)
{
    if (isLeaving())
        return;
    m_playedButton = &button;
    m_rounds->playGame(button.mode);
    m_playedButton = nullptr;
}

void Form3::showGamePressed(bool pressed)
{
    if (!m_playedButton)
        return;
    showPair(this->*m_playedButton->faces, 0, pressed);
    repaint();
}

void Form3::showHighScores()
{
    if (isLeaving())
        return;
    GameState &state = game();
    showPair(Picture6, 0, true);
    repaint();
    state.newScoreRow = NoScoreRow;
    if (state.gameMode == NoGameYet)
        state.gameMode = PickStates;
    state.showScoresOnly = 1;
    HighScoreStore::retryServer();
    WindowServices::showModal(new HighScores(this));
    showPair(Picture6, 0, false);
    repaint();
}

void Form3::showProgress()
{
    if (isLeaving())
        return;
    showPair(Picture8, 0, true);
    repaint();
    QList<Card> due;
    {
        ProgressWindow progress(this);
        connect(&progress, &ProgressWindow::practiseRequested, this, [&due](const QList<Card> &cards) { due = cards; });
        WindowServices::showModal(&progress);
    }
    showPair(Picture8, 0, false);
    repaint();
    // The practice starts once the window is gone: no window nests deeper than in a game.
    if (!due.isEmpty())
        m_rounds->practiseDue(due);
}

void Form3::showHelp()
{
    if (isLeaving())
        return;
    Form4 help(this);
    WindowServices::showModal(&help);
}

// Once Exit is clicked the program ends on the second tick; a game, the high
// scores or the help opened in between would vanish half done.
bool Form3::isLeaving() const
{
    return Timer1->isActive();
}

void Form3::leave()
{
    // The pressed face stays on screen for two ticks before the program ends.
    showPair(Picture7, 0, true);
    exitTicks = 0;
    Timer1->start();
}

void Form3::countExitTick()
{
    ++exitTicks;
    if (exitTicks >= 2) {
        Timer1->stop();
        close();
    }
}

bool Form3::event(QEvent *event)
{
    // On a screen of another ratio the background is read again; the boxes read their own.
    if (event->type() == QEvent::ScreenChangeInternal && devicePixelRatio() != m_backgroundRatio) {
        m_backgroundRatio = devicePixelRatio();
        m_backdrop = {};
        update();
    }
    return QWidget::event(event);
}

void Form3::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), menuBlue);
    for (std::size_t i = 0; i < MenuBackdrop::Pieces.size(); ++i) {
        const MenuBackdrop::Piece &piece = MenuBackdrop::Pieces[i];
        QImage &picture = m_backdrop[i];
        // Taken at the first paint, so that it decodes while the window
        // system maps the window.
        if (picture.isNull()) {
            picture = PictureReader::imageWhilePainting(backdropPiece(piece), m_backgroundRatio);
        }
        // Within the piece the window's controls leave one plain rectangle,
        // which the picture is copied into. Against the window's whole paint
        // area, which the controls cut into many rectangles, the raster engine
        // would blend the picture line by line, on threads it starts for it.
        painter.setClipRect(piece.area);
        painter.drawImage(piece.area.topLeft(), picture);
    }
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(finishStartDelayMs, this, &Form3::finishStart);
    }
}

// What the first sight of the menu can do without, done once it is on the
// screen rather than while it is being put there: the window icon (a window
// shown with an icon has it scaled to every size the window manager may want),
// and the font configuration, which the menu's words, being pictures, do not
// need but the windows it opens do. The delay leaves the window system the
// time to put the first paint on the screen; no player clicks that fast, and
// a window opened sooner reads the fonts itself.
void Form3::finishStart()
{
    const QIcon icon = WindowServices::sharedIcon(menuArt(QStringLiteral("icon")));
    setWindowIcon(icon);
    // The program's other windows and message boxes show it too.
    QApplication::setWindowIcon(icon);
    Fonts::prepare();
}

void Form3::keyPressEvent(QKeyEvent *event)
{
    if (WindowServices::keyCode(event) == WindowServices::KeyF1)
        showHelp();
    else
        QWidget::keyPressEvent(event);
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && WindowServices::keyCode(static_cast<QKeyEvent *>(event)) == WindowServices::KeyF1) {
        showHelp();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form3::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    event->accept();
    if (m_programEnding)
        m_programEnding();
}
