/*
 * Builds the review dialog from the game state's answer record: a framed ReviewMap of the misses,
 * a note naming the misses the map could not label, a list with one row per miss, and Practice and
 * Close buttons. The list drives the map's highlight: a new current row or a hovered row
 * highlights that miss, and the mouse leaving the list returns the highlight to the current row.
 * The map is fitted to the screen when the window is built and again each time it is shown.
 * Practice ends exec() with PracticeChosen; Close rejects.
 */
#include "reviewwindow.h"

#include "gamestate.h"
#include "mapfitting.h"
#include "reviewmap.h"
#include "statecatalogue.h"
#include "windowservices.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A state as the game asked or the player answered it: by name, or by capital
// with the state beside it when capitals were played.
QString named(int n, bool capitals)
{
    if (!capitals)
        return StateCatalogue::stateName(n);
    // With capitals the capital comes first and its state follows in brackets.
    return QStringLiteral("%1 (%2)").arg(StateCatalogue::capitalName(n), StateCatalogue::stateName(n));
}
} // namespace

QString ReviewWindow::missText(const RecordedAnswer &miss, bool capitals)
{
    const QString time = answerTime(miss.clockSeconds);
    // The wording tells a click on a name button apart from a click on the map.
    const QString given = miss.control == AnswerControl::NameButton
        ? QStringLiteral("you clicked the name %1").arg(named(miss.given, capitals))
        : QStringLiteral("you clicked %1").arg(named(miss.given, capitals));
    return QStringLiteral("Asked %1, %2 \u2014 %3").arg(named(miss.asked, capitals), given, time);
}

QString ReviewWindow::answerTime(float clockSeconds)
{
    // To the hundredth, as the clock counts; the board clock's own rounding
    // can read 00:02:100, so it is not used here.
    const qint64 hundredths = qRound64(double(std::max(0.0f, clockSeconds)) * 100);
    // Rounding happens once, on the hundredths, so the seconds never read 60.00: 65.3 gives 6530
    // hundredths, 1 minute and 5.30 s, padded to "1 min 05.30 s"; 59.999 gives 6000 hundredths, "1
    // min 00.00 s"; a negative clock reads "0.00 s".
    const qint64 minutes = hundredths / 6000;
    const double seconds = double(hundredths % 6000) / 100;
    if (minutes == 0)
        return QStringLiteral("%1 s").arg(seconds, 0, 'f', 2);
    return QStringLiteral("%1 min %2 s").arg(minutes).arg(seconds, 5, 'f', 2, QLatin1Char('0'));
}

ReviewWindow::ReviewWindow(QWidget *owner)
    : QDialog(owner), m_areas(StateAreas::fromAssetTree())
{
    const GameState &state = game();
    const AnswerRecord &record = state.answerRecord;
    setWindowTitle(QStringLiteral("Review"));
    setWindowIcon(WindowServices::sharedIcon(QStringLiteral(":/art/icon.png")));
    setAccessibleName(windowTitle());

    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    // The map is handed this window's own m_areas rather than a copy of its own.
    m_map = new ReviewMap(m_areas, record, state.playCapitals, frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(m_map);

    // Labels the map had no room for are named here, rather than forced over others.
    QStringList unlabelled;
    for (int n : m_map->unlabelled())
        unlabelled << named(n, state.playCapitals);
    m_unlabelled = new QLabel(tr("Not labelled on the map: %1").arg(unlabelled.join(QStringLiteral(", "))), this);
    m_unlabelled->setWordWrap(true);
    // The note is hidden when the map labelled every miss.
    m_unlabelled->setVisible(!unlabelled.isEmpty());

    auto *heading = new QLabel(tr("Your misses, in the order they happened:"), this);
    m_list = new QListWidget(this);
    m_list->setAccessibleName(tr("Misses"));
    // Without mouse tracking, itemEntered fires only while a button is held, so hovering would not
    // highlight.
    m_list->setMouseTracking(true);
    m_list->setFixedHeight(120);
    heading->setBuddy(m_list);
    for (const RecordedAnswer &miss : record.misses()) {
        auto *row = new QListWidgetItem(missText(miss, state.playCapitals), m_list);
        // Screen readers read the whole miss text for each row.
        row->setData(Qt::AccessibleTextRole, row->text());
    }

    m_practice = new QPushButton(tr("Practice these"), this);
    m_practice->setAccessibleName(m_practice->text());
    m_close = new QPushButton(tr("Close"), this);
    m_close->setAccessibleName(m_close->text());
    m_close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_practice);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_unlabelled);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    // The window takes the layout's size hint and cannot be resized by hand, so it shrinks or
    // grows with the map when fitMapToScreen changes the map's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // With no current row the list sends -1, which the map takes as no highlight.
    connect(m_list, &QListWidget::currentRowChanged, m_map, &ReviewMap::setHighlighted);
    connect(m_list, &QListWidget::itemEntered, this, [this](QListWidgetItem *row) { m_map->setHighlighted(m_list->row(row)); });
    connect(m_practice, &QPushButton::clicked, this, [this] { done(PracticeChosen); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The filter watches the viewport, where the mouse's Leave event arrives, not the list itself.
    m_list->viewport()->installEventFilter(this);
    m_list->setFocus();
    fitMapToScreen(*this, *m_map);
}


void ReviewWindow::showEvent(QShowEvent *event)
{
    // The owner's screen may have changed since the window was made.
    fitMapToScreen(*this, *m_map);
    // The map is fitted before the base class shows the window, so it appears at its final size.
    QDialog::showEvent(event);
}

// The mouse leaving the list hands the highlight back to the row in focus.
bool ReviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // currentRow() is -1 when no row has focus, which clears the highlight.
    if (watched == m_list->viewport() && event->type() == QEvent::Leave)
        m_map->setHighlighted(m_list->currentRow());
    return QDialog::eventFilter(watched, event);
}
