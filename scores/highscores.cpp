/*
 * Cycles a fixed-size window through the three high-score lists, and after a game may first take
 * the player's name and add the score. The constructor builds the controls and showList fills the
 * game's own list. timer1 starts a fade that timer2 steps out; it then switches to the next list
 * with showScoresOnly set to 1 and steps back in. After that, timer3 blinks the row marked as new.
 * The shared game state carries the fade step and direction, the new row and its blink phase
 * between ticks.
 */
#include "highscores.h"

#include "controlpaneaccessible.h"
#include "fonts.h"
#include "form2b.h"
#include "highscorestore.h"
#include "picturebox.h"
#include "rounding.h"
#include "scorecell.h"
#include "scorecolours.h"
#include "windowservices.h"

#include <QAccessible>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace {

// Caption of the yes/no question the erase buttons ask.
const QString ProgramTitle = QStringLiteral("Tarvolo");

// The three lists differ only in these values.
struct ListKind
{
    Integer list; // the game mode, which also selects the table
    const char *title;
};
// The cycle order comes from the mode values through m_shownList % 3 + 1 in timer2Tick, not from
// the order of this array.
constexpr std::array<ListKind, 3> Lists{{
    {PickStates, "Pick States High Scores"},
    {FindAllStates, "Find All States High Scores"},
    {PickNames, "Pick Names High Scores"},
}};

struct EraseButton
{
    const char *caption;
    Integer list;
    const char *question;
    int x;
    const char *raisedPicture;
    const char *pressedPicture;
};
// Index b is the button's place from left to right, and eraseButtonClick receives b + 1; the list
// each button clears is its own field.
constexpr std::array<EraseButton, 3> EraseButtons{{
    {"Erase Pick States", PickStates, "Clear The Pick States High Score List?", 15,
     ":/art/erase_pickstates_up.png", ":/art/erase_pickstates_down.png"},
    {"Erase Pick Names", PickNames, "Clear The Pick Names High Score List?", 112,
     ":/art/erase_picknames_up.png", ":/art/erase_picknames_down.png"},
    {"Erase Find All", FindAllStates, "Clear The Find All States High Score List?", 210,
     ":/art/erase_findall_up.png", ":/art/erase_findall_down.png"},
}};

struct Column
{
    const char *head;
    QRect headPlace;
    int x;
    int width;
};
// Row r's cells sit at y = RowTop + RowPitch * r, so row 2 is at 64 + 32 = 96; being one pixel
// taller than the pitch, neighbouring rows overlap by a pixel.
constexpr int RowTop = 64;
constexpr int RowPitch = 16;
constexpr int RowHeight = 17;
const std::array<Column, 3> Columns{{
    {"Name", QRect(14, 40, 92, 19), 14, 120},
    {"Time", QRect(145, 37, 62, 19), 145, 73},
    {"Score", QRect(232, 38, 65, 19), 232, 77},
}};

constexpr int FadeSteps = 10;
constexpr int RowCount = HighScores::Rows;

// Falls back to the first list for a mode that matches none, so showList always has a title and a
// table.
const ListKind &listKind(Integer list)
{
    for (const ListKind &kind : Lists)
        if (kind.list == list)
            return kind;
    return Lists[0];
}

// Starts the timer only when it is idle, because QTimer::start on a running timer restarts its
// interval.
void enable(QTimer *timer)
{
    if (!timer->isActive())
        timer->start();
}

void setCell(ScoreCell *cell, const char *column, int row, const QString &text)
{
    cell->setCellText(text);
    // Rows are numbered from 1 in the name, so row index 2 of the Score column reads "Score, row
    // 3: " followed by the cell's text.
    cell->setAccessibleName(QStringLiteral("%1, row %2: %3").arg(QLatin1String(column)).arg(row + 1).arg(cell->text()));
}

// The window as a screen reader meets it: the rows of the list that hold a
// score, not the empty ones below them.
QAccessibleInterface *listForScreenReaders(const QString &className, QObject *object)
{
    // Objects that are not HighScores widgets get nullptr, which leaves them to other factories.
    if (className != QLatin1String("HighScores") || !object || !object->isWidgetType())
        return nullptr;
    return new ControlPaneAccessible(static_cast<QWidget *>(object), QAccessible::Dialog, [](const QWidget *child) {
        // Children that are not score cells always pass; a cell passes only while its cellText is
        // non-empty.
        const auto *cell = qobject_cast<const ScoreCell *>(child);
        return !cell || !cell->cellText().isEmpty();
    });
}

} // namespace

HighScores::HighScores(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // The factory is installed once per program, by the first window built.
    static const bool paneInstalled = [] {
        QAccessible::installFactory(listForScreenReaders);
        return true;
    }();
    Q_UNUSED(paneInstalled);
    buildControls();

    // Load. Nothing ticks behind the name entry.
    m_timer1->stop();
    m_timer2->stop();
    m_timer3->stop();
    game().newScoreRow = NoScoreRow;
    game().fadingOut = true;
    m_shownList = game().gameMode;
    // Remembered now because showList and timer2Tick change showScoresOnly; only a window opened
    // right after a game looks for its new row on later passes.
    m_afterGame = game().showScoresOnly == 0;
    showList(listKind(m_shownList).list);
    // Started only after showList, so the first six seconds count from when any name entry has
    // closed.
    m_timer1->start();
}

void HighScores::buildControls()
{
    // Its timers are its children and are deleted with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("High Scores"));
    // A fully transparent pixmap gives the title bar a blank icon.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));
    setAccessibleName(windowTitle());
    setFixedSize(322, 388);
    ScoreColours::paintBackground(this);

    m_label3 = new QLabel(QStringLiteral("Highest Scores"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setGeometry(4, 2, 313, 22);
    m_label3->setTextFormat(Qt::PlainText);
    m_label3->setAlignment(Qt::AlignCenter);
    m_label3->setFont(Fonts::dialogFont(12, true));
    // The heading is inverted, with window-coloured text on a text-coloured background; the fade
    // repaints only its background.
    ScoreColours::paintBackground(m_label3, ScoreColours::text());
    ScoreColours::setTextColour(m_label3, ScoreColours::window());

    for (int c = 0; c < 3; ++c) {
        auto *head = new QLabel(QLatin1String(Columns[c].head), this);
        head->setObjectName(QStringLiteral("Label%1").arg(4 + c));
        head->setGeometry(Columns[c].headPlace);
        head->setFont(Fonts::dialogFont(9.75, true));
        ScoreColours::setTextColour(head, ScoreColours::text());
        head->setAccessibleName(head->text());
        m_heads[c] = head;
    }

    std::array<std::array<ScoreCell *, RowCount> *, 3> cellColumns{&m_label1, &m_label2, &m_label7};
    const std::array<const char *, 3> cellNames{"Label1", "Label2", "Label7"};
    // Row by row, so a screen reader reads each row's rank, name, time and
    // score together and the rows in their order.
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto *cell = new ScoreCell(this);
            cell->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(cellNames[c])).arg(r));
            cell->setGeometry(Columns[c].x, RowTop + RowPitch * r, Columns[c].width, RowHeight);
            cell->setFont(Fonts::dialogFont(8.25, true));
            ScoreColours::setTextColour(cell, ScoreColours::text());
            setCell(cell, Columns[c].head, r, QString());
            (*cellColumns[c])[r] = cell;
        }
    }

    for (int b = 0; b < 3; ++b) {
        const EraseButton &button = EraseButtons[b];
        for (int face = 0; face < 2; ++face) {
            // Both faces share one place: face 0, the raised picture, shows, and face 1 stays
            // hidden until eraseButtonClick swaps them.
            auto *box = new PictureBox(this, face);
            box->setObjectName(QStringLiteral("Picture%1_%2").arg(b + 1).arg(face));
            box->setGeometry(button.x, 350, 94, 20);
            box->setBackColor(ScoreColours::window());
            // Read when the window shows, for the screen it is on, and again on another screen.
            box->loadPicture(QLatin1String(face == 0 ? button.raisedPicture : button.pressedPicture));
            box->setAccessibleName(QLatin1String(button.caption));
            box->setCursor(Qt::PointingHandCursor);
            box->setVisible(face == 0);
            box->setRole(PictureBox::Role::Button);
            // Enter is left to the window, where it closes the list.
            box->setPressKeys(PictureBox::PressKeys::Space);
            connect(box, &PictureBox::clicked, this, [this, b] { eraseButtonClick(b + 1); });
            m_eraseFaces[b][face] = box;
        }
    }

    // The window itself holds the focus at first, so Enter closes it and no
    // erase button is one key away from a question; Tab reaches them.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);

    m_timer1 = new QTimer(this);
    // The intervals are 6000 ms between list changes, 25 ms per fade step and 300 ms per blink
    // phase.
    m_timer1->setInterval(6000);
    m_timer2 = new QTimer(this);
    m_timer2->setInterval(25);
    m_timer3 = new QTimer(this);
    m_timer3->setInterval(300);
    connect(m_timer1, &QTimer::timeout, this, &HighScores::timer1Tick);
    connect(m_timer2, &QTimer::timeout, this, &HighScores::timer2Tick);
    connect(m_timer3, &QTimer::timeout, this, &HighScores::timer3Tick);
}

void HighScores::showList(Integer list)
{
    const ListKind &kind = listKind(list);
    m_shownList = kind.list;
    m_label3->setText(QLatin1String(kind.title));
    m_label3->setAccessibleName(m_label3->text());

    GameState &state = game();
    // Value 1 means lists are only being shown; any other value takes the after-game path below.
    if (state.showScoresOnly == 1) {
        // The blink stops while rows are replaced, and the cells are cleared because the new list
        // may have fewer rows than the last one.
        m_timer3->stop();
        for (int r = 0; r < RowCount; ++r) {
            setCell(m_label1[r], Columns[0].head, r, QString());
            setCell(m_label2[r], Columns[1].head, r, QString());
            setCell(m_label7[r], Columns[2].head, r, QString());
        }
        // The game's own list may have changed on a shared server since it
        // was last shown: its new row is looked for again.
        fillRows(m_afterGame && m_shownList == state.gameMode);
        return;
    }

    // A game of this list has just ended.
    if (HighScoreStore::countScoresAtLeast(m_shownList, state.score) < HighScoreStore::ListLength) {
        auto *nameEntry = new Form2b(this);
        // Whether the name was confirmed or the box was closed, addScore uses whatever playerName
        // then holds.
        WindowServices::showModal(nameEntry);
        HighScoreStore::addScore(m_shownList, state.playerName, state.score, state.timeText);
        // timer3Tick does nothing until fillRows sets newScoreRow just below.
        enable(m_timer3);
    }
    state.newScoreRow = NoScoreRow;
    fillRows(true);
}

void HighScores::fillRows(bool rememberNewRow)
{
    const QList<ScoreRow> rows = HighScoreStore::readScoreList(m_shownList);
    if (rememberNewRow)
        game().newScoreRow = NoScoreRow;
    // Rows beyond RowCount are not shown, and cells past the end of a shorter list keep their text
    // unless showList cleared them first.
    for (int r = 0; r < rows.size() && r < RowCount; ++r) {
        setCell(m_label1[r], Columns[0].head, r, rows[r].name);
        setCell(m_label2[r], Columns[1].head, r, rows[r].time);
        setCell(m_label7[r], Columns[2].head, r, rows[r].score);
        // If several rows are flagged, the last one wins.
        if (rememberNewRow && rows[r].isNew)
            game().newScoreRow = static_cast<Integer>(r);
    }
}

void HighScores::keyPressEvent(QKeyEvent *event)
{
    // Enter and the close box are the ways back to the menu; Escape is not.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Closing deletes the window through WA_DeleteOnClose.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void HighScores::timer1Tick()
{
    // A list still being read from a slow server finishes its change first.
    if (m_changingList)
        return;
    // fadeStep 1 makes timer2's first tick draw step 2; the blink stops so it cannot fight the
    // fade colours.
    game().fadingOut = true;
    game().fadeStep = 1;
    m_timer3->stop();
    enable(m_timer2);
}

void HighScores::timer2Tick()
{
    GameState &state = game();
    const int n = state.fadeStep + 1;
    QColor colour;
    if (state.fadingOut) {
        m_timer3->stop();
        state.fadeStep = static_cast<Integer>(n);
        // Fading out draws steps 2 to 10, and step 11 swaps the list while the text is hidden.
        if (n == FadeSteps + 1) {
            // The text is invisible now: change the list behind it.
            state.fadingOut = false;
            // fadeStep 0 makes the fade in draw steps 1 to 10, and showScoresOnly 1 sends every
            // later showList down the list-only path.
            state.fadeStep = 0;
            state.showScoresOnly = 1;
            state.newScoreBlinkOn = true;
            m_changingList = true;
            showList(static_cast<Integer>(m_shownList % 3 + 1));
            m_changingList = false;
            return;
        }
        // Step 2 gives (219, 221, 242) and step 10 gives (75, 85, 190), the colour from which the
        // fade in starts.
        colour = QColor(255 - int(nearestEven(18.0 * n)), 255 - int(nearestEven(17.0 * n)),
                        255 - int(nearestEven(6.5 * n)));
    } else {
        state.fadeStep = static_cast<Integer>(n);
        if (n == FadeSteps + 1) {
            m_timer2->stop();
            enable(m_timer3);
            return;
        }
        // Step 10 gives (75 + 180, 85 + 170, 190 + 65), which is white; step 11 then hands over to
        // the blink.
        colour = QColor(int(nearestEven(18.0 * n)) + 75, int(nearestEven(17.0 * n)) + 85,
                        int(nearestEven(6.5 * n)) + 190);
    }
    state.fadeRed = colour.red();
    state.fadeGreen = colour.green();
    state.fadeBlue = colour.blue();
    applyFadeColour(colour);
}

void HighScores::applyFadeColour(const QColor &colour)
{
    for (int r = 0; r < RowCount; ++r)
        setRowColour(r, colour);
    // Any blink colour on the new row is overwritten here, since every row takes the fade colour.
    ScoreColours::paintBackground(m_label3, colour);
    for (QLabel *head : m_heads)
        ScoreColours::setTextColour(head, colour);
}

void HighScores::setRowColour(int row, const QColor &colour)
{
    ScoreColours::setTextColour(m_label1[row], colour);
    ScoreColours::setTextColour(m_label2[row], colour);
    ScoreColours::setTextColour(m_label7[row], colour);
}

void HighScores::timer3Tick()
{
    GameState &state = game();
    if (state.newScoreRow == NoScoreRow || m_shownList != state.gameMode)
        return;
    // A row index outside the shown cells is ignored rather than used.
    if (state.newScoreRow < 0 || state.newScoreRow >= RowCount)
        return;
    state.newScoreBlinkOn = !state.newScoreBlinkOn;
    setRowColour(state.newScoreRow, state.newScoreBlinkOn ? ScoreColours::text() : ScoreColours::window());
}

void HighScores::eraseButtonClick(int button)
{
    const EraseButton &erase = EraseButtons.at(button - 1);
    PictureBox *raised = m_eraseFaces[button - 1][0];
    PictureBox *pressed = m_eraseFaces[button - 1][1];
    // The pressed face is painted before the modal question blocks, so the press stays visible
    // while it waits.
    PictureBox::showInstead(pressed, raised);
    pressed->refresh();
    // The rows on screen are not refilled here; the cleared list appears the next time showList
    // reads it.
    if (WindowServices::askYesNo(this, ProgramTitle, QLatin1String(erase.question)))
        HighScoreStore::clearScoreList(erase.list);
    // The raised face comes back after either answer.
    PictureBox::showInstead(raised, pressed);
}
