#pragma once

#include "answerhistory.h"
#include "card.h"
#include "progress.h"
#include "stateareas.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class ProgressMap;

// What the player knows, from the answer history: a headline, the map of one
// kind of card shaded by how likely each state is recalled now, a chart of the
// scores and times of the games of that kind with the high-score list's
// lowest score to beat, a way to practise the cards that are due, and a way
// to forget it all. A new player, or one whose history cannot be read, sees a
// short explanation instead; a history that cannot be read is told once, and
// the window writes nothing but what Forget asks for.
class ProgressWindow : public QDialog
{
    Q_OBJECT

public:
    // Reads the history at the path given; now is the time recall is worked out for.
    explicit ProgressWindow(QWidget *owner, const QString &historyPath = AnswerHistory::defaultPath(),
                            qint64 now = QDateTime::currentMSecsSinceEpoch());

    // The choices of the kind selector, in CardKind order.
    static QString kindText(CardKind kind);

    CardKind kind() const;
    void setKind(CardKind kind);
    // The player has a history to show: the map and chart rather than the explanation.
    bool showsProgress() const;
    // What the history's reading or forgetting last said went wrong; empty when all went well.
    QString errorString() const { return m_error; }

    ProgressMap *map() const { return m_map; }
    QComboBox *kindBox() const { return m_kindBox; }
    QLabel *headline() const { return m_headline; }
    QLabel *explanation() const { return m_explanation; }
    QLabel *stateLine() const { return m_stateLine; }
    QChartView *chart() const { return m_chart; }
    QPushButton *practiseButton() const { return m_practise; }
    QLabel *practiseReason() const { return m_reason; }
    QPushButton *forgetButton() const { return m_forget; }
    QPushButton *closeButton() const { return m_close; }

signals:
    // The player asked to practise these cards, most due first; the window closes.
    void practiseRequested(QList<Card> cards);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readHistory();
    void showKind();
    void updateChart();
    void forgetProgress();
    void practise();

    AnswerHistory m_history;
    qint64 m_now;
    StateAreas m_areas;
    Progress m_progress;
    QList<PlayedGame> m_games;
    QString m_error;
    bool m_errorTold = false;

    QLabel *m_headline = nullptr;
    QComboBox *m_kindBox = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_explanation = nullptr;
    ProgressMap *m_map = nullptr;
    QLabel *m_stateLine = nullptr;
    QChartView *m_chart = nullptr;
    QPushButton *m_practise = nullptr;
    QLabel *m_reason = nullptr;
    QPushButton *m_forget = nullptr;
    QPushButton *m_close = nullptr;
};
