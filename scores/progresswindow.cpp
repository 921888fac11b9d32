/*
 * Builds the progress dialog and keeps it in step with the answer history. The constructor lays
 * out a headline, the kind selector, a two-page stack (an explanation for an empty history, or the
 * map beside the chart) and the buttons, then calls readHistory. readHistory loads the progress
 * and the played games, chooses the page and the kind, and ends in showKind, which feeds the map,
 * counts the due cards for the practise button and rebuilds the chart through updateChart. A
 * change of kind in the selector runs showKind again, and forgetProgress wipes the history and
 * rereads it. A reading error is kept in m_error and told once, after the window is shown.
 */
#include "progresswindow.h"

#include "highscorestore.h"
#include "mapfitting.h"
#include "notice.h"
#include "progressmap.h"
#include "windowservices.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QValueAxis>
#include <optional>
#include <QVBoxLayout>

namespace {

// The chart view's least width, so that its axes and legend stay readable beside the map.
constexpr int ChartWidth = 380;

// The chart's title for a game mode: any mode other than the two named here is titled as Pick
// Names.
QString gameName(Integer mode)
{
    switch (mode) {
    case PickStates: return QStringLiteral("Pick States");
    case FindAllStates: return QStringLiteral("Find All States");
    default: return QStringLiteral("Pick Names");
    }
}

// The score a game must beat to enter the list: none while the list has room.
// The lowest score on a full high-score list; none while the list has room.
std::optional<Long> scoreToBeat(Integer mode)
{
    // While the list holds fewer than ListLength rows, any score enters it; otherwise the last
    // row's score is the one to beat.
    const QList<ScoreRow> rows = HighScoreStore::readScoreList(mode);
    if (rows.size() < HighScoreStore::ListLength)
        return std::nullopt;
    // The score is kept as text; a text that does not parse as a number gives 0.
    return Long(rows.last().score.toLongLong());
}

} // namespace

QString ProgressWindow::kindText(CardKind kind)
{
    // One text for each CardKind; the empty return after the switch covers a value outside the
    // enum.
    switch (kind) {
    case CardKind::FindByName: return tr("Find the state by its name");
    case CardKind::FindByCapital: return tr("Find the state by its capital");
    case CardKind::NameState: return tr("Name the state");
    case CardKind::NameCapital: return tr("Name the capital");
    }
    return {};
}

ProgressWindow::ProgressWindow(QWidget *owner, const QString &historyPath, qint64 now)
    : QDialog(owner), m_history(historyPath), m_now(now), m_areas(StateAreas::fromAssetTree())
{
    setWindowTitle(tr("Progress"));
    setWindowIcon(WindowServices::sharedIcon(QStringLiteral(":/art/icon.png")));
    setAccessibleName(windowTitle());

    m_headline = new QLabel(this);
    QFont big = m_headline->font();
    // The headline is 1.4 times the default size: for example, 9 pt becomes 12.6 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_headline->setFont(big);

    m_kindBox = new QComboBox(this);
    // Items are added from kind 0 upward, so a combo index converts straight to a CardKind; kind()
    // and setKind depend on this.
    for (int kind = 0; kind < CardKindCount; ++kind)
        m_kindBox->addItem(kindText(static_cast<CardKind>(kind)));
    m_kindBox->setAccessibleName(tr("Cards shown"));
    auto *kindLabel = new QLabel(tr("&Show:"), this);
    kindLabel->setBuddy(m_kindBox);

    m_explanation = new QLabel(this);
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignCenter);
    // The fixed width lets heightForWidth below give the height of the wrapped text at exactly
    // this width.
    m_explanation->setFixedWidth(460);
    m_explanation->setText(tr("<p style='font-size:large'><b>Nothing to show yet</b></p>"
                              "<p>Every answer you give in a game is kept here. From them Tarvolo works out how "
                              "likely you are to recall each state and capital now, and which ones you are "
                              "beginning to forget.</p>"
                              "<p>Play a game or two and come back: the map will show what you know in green and "
                              "what slips away in red, and one button practises just those.</p>"));
    m_explanation->setAccessibleName(tr("No progress yet"));
    // The pages' layout does not ask a wrapped text for its height at a width.
    m_explanation->setMinimumHeight(m_explanation->heightForWidth(m_explanation->width()));

    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    // The map sits inside a sunken frame with 1-pixel margins, so the frame's line never covers
    // the map.
    m_map = new ProgressMap(m_areas, frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(m_map);
    m_stateLine = new QLabel(this);
    m_stateLine->setText(tr("Point at a state, or use the arrow keys on the map."));
    // An empty text, when no state is current, puts the pointing hint back.
    connect(m_map, &ProgressMap::currentTextChanged, m_stateLine, [this](const QString &text) {
        m_stateLine->setText(text.isEmpty() ? tr("Point at a state, or use the arrow keys on the map.") : text);
    });

    m_chart = new QChartView(this);
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumWidth(ChartWidth);
    // The chart takes no focus, so Tab runs from the kind box to the map and then to the buttons,
    // as set below.
    m_chart->setFocusPolicy(Qt::NoFocus);

    auto *content = new QWidget(this);
    auto *mapColumn = new QVBoxLayout;
    mapColumn->addWidget(frame);
    mapColumn->addWidget(m_stateLine);
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addLayout(mapColumn);
    // Stretch 1 gives any extra width to the chart while the map column keeps its size.
    contentLayout->addWidget(m_chart, 1);
    m_pages = new QStackedWidget(this);
    // Lines short enough to read, in the middle of the room the map will take.
    auto *welcome = new QWidget(this);
    auto *welcomeLayout = new QVBoxLayout(welcome);
    welcomeLayout->addWidget(m_explanation, 0, Qt::AlignCenter);
    // Page 0 is the explanation and page 1 the map and chart; showsProgress and readHistory depend
    // on this order.
    m_pages->addWidget(welcome);
    m_pages->addWidget(content);

    m_practise = new QPushButton(tr("Practise what is due"), this);
    m_practise->setAccessibleName(m_practise->text());
    m_reason = new QLabel(this);
    m_forget = new QPushButton(tr("Forget my progress"), this);
    m_forget->setAccessibleName(m_forget->text());
    m_close = new QPushButton(tr("Close"), this);
    m_close->setAccessibleName(m_close->text());
    // As the default button, Close answers the Enter key.
    m_close->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(m_headline, 1);
    top->addWidget(kindLabel);
    top->addWidget(m_kindBox);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_practise);
    buttons->addWidget(m_reason, 1);
    buttons->addWidget(m_forget);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized, so the pages' size policies
    // set in readHistory decide how large the window is.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_kindBox, m_map);
    setTabOrder(m_map, m_practise);
    setTabOrder(m_practise, m_forget);
    setTabOrder(m_forget, m_close);

    // Any change of kind redraws the map, the practise text and the chart.
    connect(m_kindBox, &QComboBox::currentIndexChanged, this, &ProgressWindow::showKind);
    connect(m_practise, &QPushButton::clicked, this, &ProgressWindow::practise);
    connect(m_forget, &QPushButton::clicked, this, &ProgressWindow::forgetProgress);
    // Close rejects while practise accepts, so the caller can tell the two apart.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // fitMapToScreen runs again in showEvent, once the window is on a screen.
    readHistory();
    fitMapToScreen(*this, *m_map);
}

CardKind ProgressWindow::kind() const
{
    // currentIndex is -1 when the combo has no current item; clamping it to 0 gives the first
    // kind.
    return static_cast<CardKind>(std::max(0, m_kindBox->currentIndex()));
}

void ProgressWindow::setKind(CardKind kind)
{
    m_kindBox->setCurrentIndex(static_cast<int>(kind));
}

bool ProgressWindow::showsProgress() const
{
    return m_pages->currentIndex() == 1;
}

// Nothing is written here: a history that cannot be read is shown as none.
void ProgressWindow::readHistory()
{
    // Both are cleared first, and again on failure, so a history that was only partly read is
    // never shown.
    m_progress = {};
    m_games.clear();
    if (!m_history.read(m_progress) || !m_history.readGames(m_games)) {
        m_error = m_history.errorString();
        m_progress = {};
        m_games.clear();
    }
    // The kind of the latest game played comes first.
    for (auto game = m_games.crbegin(); game != m_games.crend(); ++game) {
        // Games walk from the end of the list; the first whose mode and capitals map to a kind
        // selects it, and games with no kind are skipped. The signal is blocked because showKind
        // runs once at the end anyway.
        if (const std::optional<CardKind> latest = CardKinds::forGame(game->gameMode, game->capitals)) {
            const QSignalBlocker quiet(m_kindBox);
            setKind(*latest);
            break;
        }
    }
    const bool empty = m_progress.isEmpty();
    m_pages->setCurrentIndex(empty ? 0 : 1);
    // Only the page shown takes room: a new player's window is no larger
    // than its explanation, which a small screen must hold whole.
    for (int page = 0; page < m_pages->count(); ++page) {
        const auto policy = page == m_pages->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_pages->widget(page)->setSizePolicy(policy, policy);
    }
    m_headline->setText(empty ? tr("Your progress") : m_progress.headline(m_now));
    m_headline->setAccessibleName(m_headline->text());
    m_kindBox->setEnabled(!empty);
    // Forgetting is offered only when there is something to forget and the history could be read.
    m_forget->setEnabled(!empty && m_error.isEmpty());
    showKind();
}

void ProgressWindow::showKind()
{
    const CardKind shown = kind();
    m_map->setProgress(m_progress, shown, m_now);
    // Due cards are worked out for the kind shown and the window's fixed time m_now.
    const QList<Card> due = m_progress.dueCards(m_now, shown);
    m_practise->setEnabled(!due.isEmpty());
    QString reason;
    if (m_progress.isEmpty())
        reason = tr("Nothing to practise before your first game.");
    else if (due.isEmpty())
        reason = tr("Nothing is due: you know every state asked this way.");
    else
        reason = due.size() == 1 ? tr("1 state due") : tr("%1 states due").arg(due.size());
    // The reason reads, for example, "3 states due" when three cards are due; it is also the
    // practise button's accessible description.
    m_reason->setText(reason);
    m_practise->setAccessibleDescription(reason);
    updateChart();
}

void ProgressWindow::updateChart()
{
    // A new chart is built on every call and replaces the old one at the end.
    const Integer mode = CardKinds::gameMode(kind());
    auto *chart = new QChart;
    chart->setTitle(tr("%1: each game's score and time").arg(gameName(mode)));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));

    auto *scores = new QLineSeries(chart);
    scores->setName(tr("Score"));
    auto *times = new QLineSeries(chart);
    times->setName(tr("Time (s)"));
    QList<QPointF> scorePoints, timePoints;
    qint64 first = 0, last = 0;
    Long best = 0, worst = 0;
    double longest = 0;
    // Only finished games of this mode that were not practice count; first and last are the start
    // times of the first and last such games in list order.
    for (const PlayedGame &game : std::as_const(m_games)) {
        if (game.gameMode != mode || game.practice || game.aborted)
            continue;
        const qint64 at = game.startedAt.toMSecsSinceEpoch();
        if (scorePoints.isEmpty())
            first = at;
        last = at;
        scorePoints.append(QPointF(at, game.score));
        timePoints.append(QPointF(at, game.elapsedSeconds));
        best = std::max(best, game.score);
        // worst starts at 0, so it changes only for a negative score.
        worst = std::min(worst, game.score); // many wrong answers score below nothing
        longest = std::max(longest, game.elapsedSeconds);
    }
    scores->replace(scorePoints);
    times->replace(timePoints);
    if (scorePoints.isEmpty())
        first = last = m_now;
    // A single game at time T gives the axis the range from T minus 12 hours to T plus 12 hours.
    if (first == last) { // one game, or none: a day around it
        first -= qint64(MillisecondsPerDay / 2);
        last += qint64(MillisecondsPerDay / 2);
    }

    // The bar runs level across the whole time range at the score to beat, or at 0 while the list
    // has room.
    const std::optional<Long> lowestListed = scoreToBeat(mode);
    const Long toBeat = lowestListed.value_or(0);
    auto *bar = new QLineSeries(chart);
    // Named in full where a screen reader meets it; the chart's legend keeps it short.
    const QString barText = lowestListed ? tr("lowest score to beat on the high-score list: %1").arg(toBeat)
                                         : tr("the high-score list has room: any score enters it");
    bar->setName(lowestListed ? tr("To beat: %1").arg(toBeat) : tr("Any score enters"));
    bar->append(first, toBeat);
    bar->append(last, toBeat);
    QPen dashed(QColor(200, 40, 36), 1.5, Qt::DashLine);
    bar->setPen(dashed);

    chart->addSeries(scores);
    chart->addSeries(bar);
    chart->addSeries(times);
    auto *days = new QDateTimeAxis(chart);
    days->setFormat(QStringLiteral("d MMM"));
    days->setTickCount(4);
    days->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    auto *scoreAxis = new QValueAxis(chart);
    scoreAxis->setTitleText(tr("Score"));
    scoreAxis->setLabelFormat(QStringLiteral("%d"));
    // The top is at least 100 and the bottom at most 0, with 5 % room above and room below only
    // for negative scores. For example, best 250, worst -30 and toBeat 120 give a span of 280 and
    // a range of -44 to 264, before applyNiceNumbers rounds it.
    const double top = std::max<double>({100.0, double(best), double(toBeat)});
    const double bottom = std::min<double>({0.0, double(worst), double(toBeat)});
    scoreAxis->setRange(bottom - (top - bottom) * 0.05 * (bottom < 0), top + (top - bottom) * 0.05);
    auto *timeAxis = new QValueAxis(chart);
    timeAxis->setTitleText(tr("Seconds"));
    timeAxis->setLabelFormat(QStringLiteral("%d"));
    // At least a minute with 5 % headroom: a longest game of 200 s gives 0 to 210.
    timeAxis->setRange(0, std::max(60.0, longest) * 1.05);
    scoreAxis->applyNiceNumbers();
    timeAxis->applyNiceNumbers();
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(scoreAxis, Qt::AlignLeft);
    chart->addAxis(timeAxis, Qt::AlignRight);
    // Score and bar share the left axis; time uses the right axis.
    for (QLineSeries *series : {scores, bar}) {
        series->attachAxis(days);
        series->attachAxis(scoreAxis);
    }
    times->attachAxis(days);
    times->attachAxis(timeAxis);

    // setChart releases the previous chart without deleting it, so the old chart is deleted here
    // after the swap.
    QChart *old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
    m_chart->setAccessibleName(tr("Your %1 games").arg(gameName(mode)));
    m_chart->setAccessibleDescription(
        scorePoints.isEmpty() ? tr("No %1 game played yet").arg(gameName(mode))
                              : tr("%1 games, best score %2; %3").arg(scorePoints.size()).arg(best).arg(barText));
}

void ProgressWindow::practise()
{
    // The due cards are worked out again at the click, with the same m_now; when none are due,
    // nothing happens.
    const QList<Card> due = m_progress.dueCards(m_now, kind());
    if (due.isEmpty())
        return;
    // The cards are emitted before accept, so receivers have them before the dialog closes.
    emit practiseRequested(due);
    accept();
}

void ProgressWindow::forgetProgress()
{
    // This is the only write the window makes, and only after the player says yes.
    if (!WindowServices::askYesNo(this, tr("Forget my progress"),
                                  tr("Forget every answer you have given and all Tarvolo has learnt from them? "
                                     "Your high scores stay.")))
        return;
    // On failure the error is shown at once and the window keeps showing the history as it was
    // read.
    if (!m_history.forget()) {
        m_error = m_history.errorString();
        showNotice(m_error);
        return;
    }
    // Rereading shows the emptied state; focus moves to Close because Forget is now disabled.
    readHistory();
    m_close->setFocus();
}

void ProgressWindow::showEvent(QShowEvent *event)
{
    fitMapToScreen(*this, *m_map);
    QDialog::showEvent(event);
    // m_errorTold keeps a reading error from being told again when the window is shown more than
    // once.
    if (!m_error.isEmpty() && !m_errorTold) {
        m_errorTold = true;
        // Told over the window once it is on the screen.
        QTimer::singleShot(0, this, [this] { showNotice(m_error); });
    }
}

