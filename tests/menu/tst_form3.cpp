/*
 * Tests the menu window: its layout, the picture boxes that act in pairs as buttons and check
 * boxes, and the three options. The options are read from the settings store when the menu is
 * built, mirrored in the global game state and written back when switched. Other tests cover the
 * help window on F1, the hyperlink, the timed exit, the keyboard focus and what screen readers
 * see. init calls MenuTestEnvironment::reset before each test, so stored options and the game
 * state of one test never reach the next. An option is a pair of boxes, one shown when it is off
 * and the next one when it is on; OptionBox records where each pair lives and which flag and
 * settings key belong to it.
 */
#include "captionedframe.h"
#include "facepair.h"
#include "fonts.h"
#include "form3.h"
#include "form4.h"
#include "gamestate.h"
#include "hyperlinklabel.h"
#include "letteredlabel.h"
#include "menutestenvironment.h"
#include "settingsstore.h"
#include "../platform/focusmarkcheck.h"

#include <QAccessible>
#include <QTimer>
#include <QtTest>

namespace {

// The application name under which the menu's options are stored.
const QString app = QStringLiteral("VIRadozi");
// The fallback that stored() returns for an absent key, so a test can tell a key never written
// from any written value.
const QString missing = QStringLiteral("<missing>");

// Ties an option to its controls and storage. box is the array in Form3, emptyMember is the index
// of the off face (the on face is the next index), flag is its GameState member, and then come its
// settings key and caption.
struct OptionBox
{
    ControlArray<PictureBox> Form3::*box;
    int emptyMember;
    bool GameState::*flag;
    QString key;
    QString caption;
};

// The rows are in screen order. The two lower options share Picture5, at indices 0 to 1 and 2 to
// 3.
const OptionBox optionBoxes[] = {
    {&Form3::Picture1, 0, &GameState::leaveStates, QStringLiteral("leavestates"),
     QStringLiteral("Leave 3D state shapes on the map as you play")},
    {&Form3::Picture5, 0, &GameState::leaveNames, QStringLiteral("leavenames"),
     QStringLiteral("Leave name buttons highlighted as you play")},
    {&Form3::Picture5, 2, &GameState::playCapitals, QStringLiteral("playcapitals"),
     QStringLiteral("Play Capital Cities")},
};

QString stored(const QString &key)
{
    // Reads from the Properties section, falling back to missing.
    return SettingsStore::read(app, QStringLiteral("Properties"), key, missing);
}

// The box of an option shows its crossed member exactly when the option is on.
bool boxShows(Form3 &menu, const OptionBox &option, bool crossed)
{
    // The pointer to member picks the option's array out of this menu.
    const ControlArray<PictureBox> &box = menu.*option.box;
    // isVisibleTo(&menu) answers even before the menu is shown, which lets tests check boxes right
    // after construction.
    return box[option.emptyMember + 1]->isVisibleTo(&menu) == crossed
        && box[option.emptyMember]->isVisibleTo(&menu) == !crossed;
}

PictureBox *visibleMember(Form3 &menu, const OptionBox &option)
{
    const ControlArray<PictureBox> &box = menu.*option.box;
    PictureBox *empty = box[option.emptyMember];
    // The face that a click or key must reach: whichever one of the pair is shown.
    return empty->isVisibleTo(&menu) ? empty : box[option.emptyMember + 1];
}

// Counts the modal windows that open while it runs, closing each at once.
class ModalCounter : public QObject
{
public:
    explicit ModalCounter(std::function<void(QWidget *)> act = {}) : m_act(std::move(act))
    {
        // Polls every 10 ms, because a modal window runs its own event loop in which this timer
        // still fires.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // m_last keeps one window from being counted twice if closing it takes more than one
            // tick. Being a QPointer, it turns null once that window is deleted.
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            ++count;
            // act runs before close, while the window is still the active modal one.
            if (m_act)
                m_act(modal);
            modal->close();
        });
        m_timer.start(10);
    }
    int count = 0;

private:
    std::function<void(QWidget *)> m_act;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

} // namespace

class TestForm3 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test function, so each starts with no stored options and a default game
    // state.
    void init() { m_environment.reset(); }
    void window();
    void buttons_data();
    void buttons();
    void optionRows();
    void firstRunUsesDefaultsAndWritesNothing();
    void storedOptionsAreRead_data();
    void storedOptionsAreRead();
    void clickingABoxSwitchesAndStoresOptions_data();
    void clickingABoxSwitchesAndStoresOptions();
    void optionsSurviveARestartOfTheMenu();
    void hyperlink();
    void f1OpensTheHelpWhicheverControlHasTheFocus_data();
    void f1OpensTheHelpWhicheverControlHasTheFocus();
    void otherKeysOpenNothing();
    void exitShowsThePressedFaceForTwoTicks();
    void closingTheMenuEndsTheProgram();
    void tabGoesThroughButtonsAndBoxesInReadingOrder();
    void keysToggleTheFocusedBox_data();
    void keysToggleTheFocusedBox();
    void focusIsMarkedInsideTheControl();
    void screenReaderMeetsEachControlOnce();
    void doubleClickOnABoxTogglesOnce();
    void screenReadersSeeButtonsAndCheckBoxes();

private:
    MenuTestEnvironment m_environment;
};

void TestForm3::initTestCase()
{
    QVERIFY(m_environment.isValid());
    // Fonts are installed once, before any menu is built, so that every test measures text with
    // the same fonts.
    Fonts::install();
}

void TestForm3::window()
{
    Form3 menu;
    QCOMPARE(menu.windowTitle(), QStringLiteral("Tarvolo:   Press F1 for help"));
    // The words painted on the background reach screen readers too.
    QCOMPARE(menu.accessibleName(), QStringLiteral("Tarvolo"));
    QCOMPARE(menu.accessibleDescription(), QStringLiteral("Choose Your Game"));
    QCOMPARE(menu.size(), QSize(609, 472));
    QVERIFY(!menu.board()); // nothing but the menu loads at start
    QCOMPARE(menu.Timer1->interval(), 100);
    QVERIFY(!menu.Timer1->isActive());
    // The icon follows the first sight of the menu, for every window of the program.
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // QTRY, because the icon is set only after the first show and not at once.
    QTRY_VERIFY(!menu.windowIcon().isNull());
    QCOMPARE(QApplication::windowIcon().cacheKey(), menu.windowIcon().cacheKey());
}

void TestForm3::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("Pick States") << 0 << "Pick States" << QPoint(52, 123);
    QTest::newRow("Find All States") << 1 << "Find All States" << QPoint(241, 123);
    QTest::newRow("Pick Names") << 2 << "Pick Names" << QPoint(425, 123);
    QTest::newRow("High Scores") << 3 << "High Scores" << QPoint(56, 345);
    QTest::newRow("Exit") << 4 << "Exit" << QPoint(56, 400);
}

void TestForm3::buttons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    QFETCH(QPoint, position);
    Form3 menu;
    // The indices follow the data rows: 0 Pick States, 1 Find All States, 2 Pick Names, 3 High
    // Scores, 4 Exit.
    const ControlArray<PictureBox> *const pairs[] = {&menu.Picture2, &menu.Picture4, &menu.Picture3, &menu.Picture6,
                                                     &menu.Picture7};
    const ControlArray<PictureBox> &pair = *pairs[button];
    PictureBox *raised = pair[0];
    PictureBox *pressed = pair[1];
    QVERIFY(raised && pressed);
    // Each face is two pixels wider and taller than its 132 by 42 picture.
    QCOMPARE(raised->geometry(), QRect(position, QSize(134, 44)));
    QCOMPARE(pressed->geometry(), raised->geometry());
    QCOMPARE(raised->picture().size(), QSize(132, 42));
    QCOMPARE(pressed->picture().size(), QSize(132, 42));
    // The two faces carry different pictures, and only the raised one shows at the start.
    QVERIFY(raised->picture().toImage() != pressed->picture().toImage());
    QVERIFY(raised->isVisibleTo(&menu));
    QVERIFY(!pressed->isVisibleTo(&menu));
    QCOMPARE(raised->accessibleName(), text);
    QCOMPARE(pressed->accessibleName(), text);
}

void TestForm3::optionRows()
{
    Form3 menu;
    QCOMPARE(menu.Frame1->title(), QStringLiteral("Options"));
    QCOMPARE(menu.Frame1->geometry(), QRect(93, 177, 434, 144));
    const int tops[] = {27, 65, 103};
    const QPoint captions[] = {{49, 26}, {47, 64}, {47, 103}};
    for (int row = 0; row < 3; ++row) {
        const OptionBox &option = optionBoxes[row];
        const ControlArray<PictureBox> &box = menu.*option.box;
        // Both faces of each box are checked: off at emptyMember, on at the next index.
        for (int member : {option.emptyMember, option.emptyMember + 1}) {
            QCOMPARE(box[member]->parentWidget(), menu.Frame1);
            // Both faces share one geometry, so switching faces never moves the box.
            QCOMPARE(box[member]->geometry(), QRect(15, tops[row], 20, 20));
            QCOMPARE(box[member]->accessibleName(), option.caption);
            QCOMPARE(box[member]->accessibleDescription(),
                     member == option.emptyMember ? QStringLiteral("off") : QStringLiteral("on"));
        }
        QCOMPARE(menu.Label2[row]->text(), option.caption);
        QCOMPARE(menu.Label2[row]->pos(), captions[row]);
        QCOMPARE(menu.Label2[row]->parentWidget(), menu.Frame1);
    }
}

void TestForm3::firstRunUsesDefaultsAndWritesNothing()
{
    Form3 menu;
    // With nothing stored, the options start at their defaults.
    QCOMPARE(game().leaveStates, true);
    QCOMPARE(game().leaveNames, true);
    QCOMPARE(game().playCapitals, false);
    for (const OptionBox &option : optionBoxes) {
        QVERIFY(boxShows(menu, option, game().*option.flag));
        // Building the menu writes nothing: every key is still missing.
        QCOMPARE(stored(option.key), missing);
    }
}

void TestForm3::storedOptionsAreRead_data()
{
    QTest::addColumn<QString>("leaveStates");
    QTest::addColumn<QString>("leaveNames");
    QTest::addColumn<QString>("playCapitals");
    QTest::addColumn<QList<bool>>("expected"); // leave states, leave names, play capitals
    QTest::newRow("all switched") << "False" << "False" << "True" << QList<bool>{false, false, true};
    QTest::newRow("mixed") << "True" << "False" << "False" << QList<bool>{true, false, false};
    // "yes", the empty string and "1" are not the True or False that the menu writes, so each
    // option falls back to its default.
    QTest::newRow("garbled gives the defaults") << "yes" << "" << "1" << QList<bool>{true, true, false};
}

void TestForm3::storedOptionsAreRead()
{
    QFETCH(QString, leaveStates);
    QFETCH(QString, leaveNames);
    QFETCH(QString, playCapitals);
    QFETCH(QList<bool>, expected);
    // Written as the menu writes them; read back under the other spelling.
    SettingsStore::write(app, QStringLiteral("properties"), QStringLiteral("LeaveStates"), leaveStates);
    SettingsStore::write(app, QStringLiteral("properties"), QStringLiteral("LEAVENAMES"), leaveNames);
    SettingsStore::write(app, QStringLiteral("properties"), QStringLiteral("playCapitals"), playCapitals);
    // The options are read while the menu is built; it needs no show.
    Form3 menu;
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(game().*optionBoxes[row].flag, expected[row]);
        QVERIFY(boxShows(menu, optionBoxes[row], expected[row]));
    }
}

void TestForm3::clickingABoxSwitchesAndStoresOptions_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("leave states") << 0 << QStringList{"leavestates"};
    // A click on either Picture5 option stores both of its keys, while a click on leave states
    // stores only leavestates.
    QTest::newRow("leave names") << 1 << QStringList{"leavenames", "playcapitals"};
    QTest::newRow("play capitals") << 2 << QStringList{"leavenames", "playcapitals"};
}

void TestForm3::clickingABoxSwitchesAndStoresOptions()
{
    QFETCH(int, clicked);
    QFETCH(QStringList, written);
    Form3 menu;
    menu.show();
    const bool before[] = {game().leaveStates, game().leaveNames, game().playCapitals};

    // The second click, on the face that is now shown, switches back. Keys written by the first
    // click stay written, now with the restored value.
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(visibleMember(menu, optionBoxes[clicked]), Qt::LeftButton);
        const bool switched = click == 1;
        for (int row = 0; row < 3; ++row) {
            const OptionBox &option = optionBoxes[row];
            const bool expected = row == clicked && switched ? !before[row] : before[row];
            QCOMPARE(game().*option.flag, expected);
            QVERIFY(boxShows(menu, option, expected));
            const QString text = expected ? QStringLiteral("True") : QStringLiteral("False");
            QCOMPARE(stored(option.key), written.contains(option.key) ? text : missing);
        }
    }
}

void TestForm3::optionsSurviveARestartOfTheMenu()
{
    auto menu = std::make_unique<Form3>();
    menu->show();
    QTest::mouseClick(visibleMember(*menu, optionBoxes[0]), Qt::LeftButton);
    QTest::mouseClick(visibleMember(*menu, optionBoxes[2]), Qt::LeftButton);
    // Destroying the first menu and resetting game() leaves the store as the only place the
    // restarted menu can learn the options from.
    menu.reset();
    game() = {};

    Form3 restarted;
    // The first and third options were clicked off their defaults; the second is untouched.
    QCOMPARE(game().leaveStates, false);
    QCOMPARE(game().leaveNames, true);
    QCOMPARE(game().playCapitals, true);
    for (const OptionBox &option : optionBoxes)
        QVERIFY(boxShows(restarted, option, game().*option.flag));
}

void TestForm3::hyperlink()
{
    Form3 menu;
    menu.show();
    HyperlinkLabel *link = menu.hyperlink;
    QCOMPARE(link->geometry(), QRect(307, 434, 275, 21));
    QVERIFY(link->alignment() & Qt::AlignHCenter);
    QCOMPARE(link->accessibleName(), link->text());
    // With the installed fonts, the whole link text fits its width.
    QVERIFY(link->fontMetrics().horizontalAdvance(link->text()) <= link->width());
    QCOMPARE(link->palette().color(QPalette::Window), QColor(79, 87, 191));

    QList<QUrl> opened;
    // The opener is replaced so that a click records the URL instead of opening a browser.
    link->setOpener([&](const QUrl &url) { opened << url; return true; });

    // The enter event is sent straight to the label instead of moving the real mouse.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(link, &enter);
    QVERIFY(link->isHighlighted());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::cyan));
    QVERIFY(link->font().underline());

    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.openstreetmap.org/copyright"))});
    // A right click opens nothing, so the list still holds one URL.
    QTest::mouseClick(link, Qt::RightButton);
    QCOMPARE(opened.size(), 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QVERIFY(!link->isHighlighted());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(!link->font().underline());
}

void TestForm3::f1OpensTheHelpWhicheverControlHasTheFocus_data()
{
    QTest::addColumn<int>("target"); // 0 the menu, 1 an option caption, 2 a button face, 3 the hyperlink
    QTest::newRow("menu") << 0;
    QTest::newRow("option caption") << 1;
    QTest::newRow("button face") << 2;
    QTest::newRow("hyperlink") << 3;
}

void TestForm3::f1OpensTheHelpWhicheverControlHasTheFocus()
{
    QFETCH(int, target);
    Form3 menu;
    menu.show();
    // The order matches the data column.
    QWidget *const targets[] = {&menu, menu.Label2[0], menu.Picture2[0], menu.hyperlink};

    QString title;
    QWidget *owner = nullptr;
    int helpWindowsWhileOpen = 0;
    // The lambda runs while the help window is the active modal one, so it can press F1 inside it
    // and count Form4 children at that moment.
    ModalCounter counter([&](QWidget *modal) {
        title = modal->windowTitle();
        owner = modal->parentWidget();
        // F1 inside the help window opens no second one.
        QTest::keyClick(modal, Qt::Key_F1);
        helpWindowsWhileOpen = menu.findChildren<Form4 *>().size();
    });
    // keyClick returns only after the counter has closed the modal help window and its event loop
    // has ended.
    QTest::keyClick(targets[target], Qt::Key_F1);
    QCOMPARE(counter.count, 1);
    QCOMPARE(title, QStringLiteral("Tarvolo Help"));
    QCOMPARE(owner, &menu);
    QCOMPARE(helpWindowsWhileOpen, 1);
    QVERIFY(menu.findChildren<Form4 *>().isEmpty()); // the next F1 builds it anew
}

void TestForm3::otherKeysOpenNothing()
{
    Form3 menu;
    menu.show();
    ModalCounter counter;
    // Escape, Return, F2 and H are all handled without opening a window.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Escape, Qt::Key_Return, Qt::Key_H})
        QTest::keyClick(&menu, key);
    // The wait gives the counter's 10 ms timer several chances to see a window, should one open.
    QTest::qWait(50);
    QCOMPARE(counter.count, 0);
}

void TestForm3::exitShowsThePressedFaceForTwoTicks()
{
    Form3 menu;
    bool ended = false;
    menu.setProgramEnding([&] { ended = true; });
    menu.show();
    QElapsedTimer clock;
    clock.start();
    // A click on the raised Exit face swaps to the pressed face and starts Timer1; the program
    // does not end yet.
    QTest::mouseClick(menu.Picture7[0], Qt::LeftButton);
    QVERIFY(menu.Picture7[1]->isVisible());
    QVERIFY(!menu.Picture7[0]->isVisible());
    QVERIFY(menu.Timer1->isActive());
    QVERIFY(!ended);
    // On its way out the menu opens nothing more: no game, no scores, no help.
    ModalCounter counter;
    QTest::mouseClick(menu.Picture2[0], Qt::LeftButton);
    QTest::mouseClick(menu.Picture6[0], Qt::LeftButton);
    QTest::keyClick(&menu, Qt::Key_F1);
    QVERIFY(!menu.board());
    // QTRY waits out Timer1 until the ending runs.
    QTRY_VERIFY(ended);
    QCOMPARE(counter.count, 0);
    // At 100 ms a tick, two ticks come to about 200 ms; 190 leaves room for timer slack.
    QVERIFY2(clock.elapsed() >= 190, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!menu.isVisible());
    QVERIFY(!menu.Timer1->isActive());
}

void TestForm3::closingTheMenuEndsTheProgram()
{
    Form3 menu;
    int endings = 0;
    // Closing the window calls the ending exactly once.
    menu.setProgramEnding([&] { ++endings; });
    menu.show();
    menu.close();
    QCOMPARE(endings, 1);
    QVERIFY(!menu.isVisible());
}

// The controls a Tab stops at, in reading order: the game buttons, the three
// options, High Scores, Exit; of each pair its visible face.
static QList<QWidget *> tabStops(Form3 &menu)
{
    // On each pair the raised face, face 0, is the one shown at the start.
    QList<QWidget *> stops{menu.Picture2[0], menu.Picture4[0], menu.Picture3[0]};
    for (const OptionBox &option : optionBoxes)
        stops << visibleMember(menu, option);
    stops << menu.Picture6[0] << menu.Picture7[0];
    return stops;
}

void TestForm3::tabGoesThroughButtonsAndBoxesInReadingOrder()
{
    game().leaveNames = false;
    Form3 menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    const QList<QWidget *> stops = tabStops(menu);
    // The focus sits on what FacePair::of gives for a face, which is why every comparison goes
    // through it.
    QCOMPARE(QApplication::focusWidget(), FacePair::of(menu.Picture2[0])); // the first button at the start
    for (int i = 1; i <= stops.size(); ++i) {
        QTest::keyClick(menu.windowHandle(), Qt::Key_Tab);
        // i % size makes the last Tab wrap back to the first button.
        QCOMPARE(QApplication::focusWidget(), FacePair::of(stops[i % stops.size()]));
    }
    for (int i = stops.size() - 1; i >= 0; --i) {
        // Shift+Tab from the first button wraps to Exit and then walks back to the first button.
        QTest::keyClick(menu.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), FacePair::of(stops[i]));
    }
}

void TestForm3::keysToggleTheFocusedBox_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::newRow("leave states, Space") << 0 << int(Qt::Key_Space);
    QTest::newRow("leave names, Enter") << 1 << int(Qt::Key_Return);
    QTest::newRow("play capitals, keypad Enter") << 2 << int(Qt::Key_Enter);
}

void TestForm3::keysToggleTheFocusedBox()
{
    QFETCH(int, row);
    QFETCH(int, key);
    Form3 menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    const OptionBox &option = optionBoxes[row];
    // Starting on the first button, 3 + row Tabs reach option row, as three game buttons come
    // before the options.
    for (int tab = 0; tab < 3 + row; ++tab)
        QTest::keyClick(menu.windowHandle(), Qt::Key_Tab);
    QWidget *control = QApplication::focusWidget();
    QCOMPARE(control, FacePair::of(visibleMember(menu, option)));
    const bool before = game().*option.flag;
    // Qt::Key_Enter is the keypad key, so it is sent with KeypadModifier.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // The first press switches the option and the second restores it, and each press stores the
    // new value.
    for (bool expected : {!before, before}) {
        QTest::keyClick(menu.windowHandle(), Qt::Key(key), modifiers);
        QCOMPARE(game().*option.flag, expected);
        QVERIFY(boxShows(menu, option, expected));
        QCOMPARE(stored(option.key), expected ? QStringLiteral("True") : QStringLiteral("False"));
        // The focus stays on the box, whose other face now shows the mark.
        QCOMPARE(QApplication::focusWidget(), control);
        QVERIFY(visibleMember(menu, option)->hasFocus());
    }
}

void TestForm3::focusIsMarkedInsideTheControl()
{
    Form3 menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    // The five buttons plus the three visible option faces make up every tab stop.
    QList<PictureBox *> controls{menu.Picture2[0], menu.Picture4[0], menu.Picture3[0], menu.Picture6[0], menu.Picture7[0]};
    for (const OptionBox &option : optionBoxes)
        controls << visibleMember(menu, option);
    for (PictureBox *control : std::as_const(controls)) {
        control->setFocus();
        QVERIFY(control->hasFocus());
        // The same control is grabbed with and without the focus, and focusMarkFault compares the
        // two images.
        const QImage marked = control->grab().toImage();
        menu.hyperlink->setFocus(); // takes the focus away; a label is no stop
        menu.setFocus();
        QVERIFY(!control->hasFocus());
        const QImage plain = control->grab().toImage();
        const QString fault = focusMarkFault(marked, plain);
        QVERIFY2(fault.isEmpty(), qPrintable(control->accessibleName() + ": " + fault));
    }
}

void TestForm3::doubleClickOnABoxTogglesOnce()
{
    Form3 menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const OptionBox &option = optionBoxes[2];
    const bool before = game().*option.flag;
    PictureBox *box = visibleMember(menu, option);
    // The double click goes through the window at the box's centre; its two presses must still
    // count as a single toggle.
    QTest::mouseDClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, box->mapTo(&menu, box->rect().center()));
    QCOMPARE(game().*option.flag, !before);
    QVERIFY(boxShows(menu, option, !before));
    QCOMPARE(stored(option.key), !before ? QStringLiteral("True") : QStringLiteral("False"));
}

void TestForm3::screenReadersSeeButtonsAndCheckBoxes()
{
    Form3 menu;
    // With an empty ending, the Exit press below has nothing to end; Timer1 is also stopped before
    // it can finish.
    menu.setProgramEnding({});
    menu.show();
    const ControlArray<PictureBox> *const buttons[] = {&menu.Picture2, &menu.Picture4, &menu.Picture3, &menu.Picture6,
                                                       &menu.Picture7};
    const char *const names[] = {"Pick States", "Find All States", "Pick Names", "High Scores", "Exit"};
    // Whichever face is shown, both faces of every button give the Button role, the same name and
    // a press action.
    for (int b = 0; b < 5; ++b) {
        for (int face : {0, 1}) {
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface((*buttons[b])[face]);
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), QLatin1String(names[b]));
            QVERIFY(button->actionInterface());
            QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }
    // The press action is a click.
    QAccessible::queryAccessibleInterface(menu.Picture7[0])->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QVERIFY(menu.Timer1->isActive());
    QVERIFY(menu.Picture7[1]->isVisible());
    // Stopped so that the exit never completes while the remaining checks run.
    menu.Timer1->stop();

    for (const OptionBox &option : optionBoxes) {
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(visibleMember(menu, option));
        QCOMPARE(box->role(), QAccessible::CheckBox);
        QCOMPARE(box->text(QAccessible::Name), option.caption);
        QVERIFY(box->state().checkable);
        QCOMPARE(bool(box->state().checked), game().*option.flag);
        const bool before = game().*option.flag;
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(game().*option.flag, !before);
        // The interface is fetched again because the shown face has changed; the face now shown
        // must report the new state and be visible.
        QAccessibleInterface *now = QAccessible::queryAccessibleInterface(visibleMember(menu, option));
        QCOMPARE(bool(now->state().checked), !before);
        QVERIFY(!now->state().invisible);
    }

    // The options frame is a group named by its caption; the captions and the link read as text.
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(menu.Frame1);
    QCOMPARE(frame->role(), QAccessible::Grouping);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Options"));
    // The casts give the initializer list a single element type.
    for (QWidget *label : {static_cast<QWidget *>(menu.Label2[0]), static_cast<QWidget *>(menu.hyperlink)}) {
        QAccessibleInterface *text = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(text->role(), QAccessible::StaticText);
        QVERIFY(!text->text(QAccessible::Name).isEmpty());
    }
}

namespace {
// Collects every descendant depth first, each parent before its own children, and skips null
// children.
QList<QAccessibleInterface *> accessibleTree(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> all;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *child = root->child(i))
            all << child << accessibleTree(child);
    return all;
}

} // namespace

// A screen reader walking the menu meets each button and box once, and
// toggling the box it is on changes that object's checked state, with no
// move of the focus.
void TestForm3::screenReaderMeetsEachControlOnce()
{
    Form3 menu;
    menu.setProgramEnding({});
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&menu);
    QStringList controls;
    for (QAccessibleInterface *object : accessibleTree(window))
        if (object->role() == QAccessible::Button || object->role() == QAccessible::CheckBox) {
            controls << object->text(QAccessible::Name);
            // A hidden face that still showed up as visible would be met twice by a screen reader.
            QVERIFY(!object->state().invisible);
        }
    QStringList expected{"Pick States", "Find All States", "Pick Names", "High Scores", "Exit"};
    for (const OptionBox &option : optionBoxes)
        expected << option.caption;
    // Sorting both lists makes the check independent of tree order. A control met twice would show
    // up as an extra name.
    std::sort(controls.begin(), controls.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(controls, expected);

    // Three Tabs from the first button land on the leave states box.
    for (int tab = 0; tab < 3; ++tab)
        QTest::keyClick(menu.windowHandle(), Qt::Key_Tab);
    const OptionBox &option = optionBoxes[0];
    QAccessibleInterface *focused = window->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->role(), QAccessible::CheckBox);
    QCOMPARE(focused->text(QAccessible::Name), option.caption);
    // The id pins down this accessible object. After Space and after the toggle action, the focus
    // child must still have this id, so the reader stays on the same object.
    const QAccessible::Id id = QAccessible::uniqueId(focused);
    QVERIFY(accessibleTree(window).contains(focused));
    const bool before = game().*option.flag;
    QCOMPARE(bool(focused->state().checked), before);

    QTest::keyClick(menu.windowHandle(), Qt::Key_Space);
    QCOMPARE(game().*option.flag, !before);
    QCOMPARE(QAccessible::uniqueId(window->focusChild()), id);
    // The interface obtained before the key press reports the new state itself.
    QCOMPARE(bool(focused->state().checked), !before);

    // Toggled by the screen reader itself: the same object changes again.
    focused->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(game().*option.flag, before);
    QCOMPARE(QAccessible::uniqueId(window->focusChild()), id);
    QCOMPARE(bool(focused->state().checked), before);
}

// A full application, because the menu is made of widgets.
QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
