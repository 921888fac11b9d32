#include "reviewwindow.h"

#include "clocktext.h"
#include "gamestate.h"
#include "reviewmap.h"
#include "statecatalogue.h"
#include "windowservices.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A state as the game asked or the player answered it: by name, or by capital
// with the state beside it when capitals were played.
QString named(int n, bool capitals)
{
    if (!capitals)
        return StateCatalogue::stateName(n);
    return QStringLiteral("%1 (%2)").arg(StateCatalogue::capitalName(n), StateCatalogue::stateName(n));
}
} // namespace

QString ReviewWindow::missText(const RecordedAnswer &miss, bool capitals)
{
    const QString time = ClockText::fromElapsed(miss.clockSeconds).text();
    const QString given = miss.control == AnswerControl::NameButton
        ? QStringLiteral("you clicked the name %1").arg(named(miss.given, capitals))
        : QStringLiteral("you clicked %1").arg(named(miss.given, capitals));
    return QStringLiteral("Asked %1, %2 \u2014 %3").arg(named(miss.asked, capitals), given, time);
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
    m_map = new ReviewMap(m_areas, record, state.playCapitals, frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(m_map);

    auto *heading = new QLabel(tr("Your misses, in the order they happened:"), this);
    m_list = new QListWidget(this);
    m_list->setAccessibleName(tr("Misses"));
    m_list->setMouseTracking(true);
    m_list->setFixedHeight(120);
    heading->setBuddy(m_list);
    for (const RecordedAnswer &miss : record.misses()) {
        auto *row = new QListWidgetItem(missText(miss, state.playCapitals), m_list);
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
    layout->addWidget(heading);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_list, &QListWidget::currentRowChanged, m_map, &ReviewMap::setHighlighted);
    connect(m_list, &QListWidget::itemEntered, this, [this](QListWidgetItem *row) { m_map->setHighlighted(m_list->row(row)); });
    connect(m_practice, &QPushButton::clicked, this, [this] { done(PracticeChosen); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_list->viewport()->installEventFilter(this);
    m_list->setFocus();
}

// The mouse leaving the list hands the highlight back to the row in focus.
bool ReviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Leave)
        m_map->setHighlighted(m_list->currentRow());
    return QDialog::eventFilter(watched, event);
}
