// The review of a game with many misses, as the player sees it: every missed
// state is labelled without a label over another label or another labelled
// state and without a leader line through a label, or is named under the map;
// the list reads the answers' times in order; the window fits the screen.
#include "labellayout.h"
#include "programfolder.h"
#include "reviewmap.h"
#include "reviewwindow.h"
#include "statecatalogue.h"
#include "windowservices.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "missedgame.h"

// The review of the game just played, shown over its menu.
ReviewWindow *showReview(QWidget &menu)
{
    menu.show();
    auto *review = new ReviewWindow(&menu);
    review->setAttribute(Qt::WA_DeleteOnClose);
    review->show();
    return review;
}

class TestReviewLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::setPath(QStringLiteral(TARVOLO_PROGRAM_FOLDER)); }

    void labelsKeepClearOfEachOther_data()
    {
        QTest::addColumn<int>("misses");
        QTest::addColumn<bool>("capitals");
        for (int misses : {1, 6, 12, 20, 30, 40, 48})
            for (bool capitals : {false, true})
                QTest::addRow("%d misses%s", misses, capitals ? ", capitals" : "") << misses << capitals;
    }
    void labelsKeepClearOfEachOther()
    {
        QFETCH(int, misses);
        QFETCH(bool, capitals);
        playGameWithMisses(misses, capitals);
        QWidget menu;
        ReviewWindow review(&menu);
        const ReviewMap *map = review.map();
        const StateAreas areas = StateAreas::fromAssetTree();
        const QList<LabelLayout::Placement> &labels = map->labels();

        // Each missed state is labelled once or named as unlabelled.
        QList<int> accounted = map->unlabelled();
        for (const LabelLayout::Placement &label : labels)
            accounted << label.state;
        QList<int> missed;
        for (std::int16_t n : game().answerRecord.missedStates())
            missed << n;
        QCOMPARE(missed.size(), misses);
        std::sort(accounted.begin(), accounted.end());
        std::sort(missed.begin(), missed.end());
        QCOMPARE(accounted, missed);
        // Up to 30 misses the map finds room for every label.
        if (misses <= 30)
            QCOMPARE(map->unlabelled(), QList<int>{});
        QCOMPARE(review.unlabelledNote()->isHidden(), map->unlabelled().isEmpty());
        for (int n : map->unlabelled())
            QVERIFY(review.unlabelledNote()->text().contains(StateCatalogue::stateName(n)));

        const QRect whole(QPoint(0, 0), StateAreas::MapSize);
        for (int i = 0; i < labels.size(); ++i) {
            const LabelLayout::Placement &label = labels[i];
            const QString name = StateCatalogue::stateName(label.state);
            QVERIFY2(whole.contains(label.box), qPrintable(name));
            if (!label.leader) {
                QVERIFY2(areas.area(label.state).contains(label.box), qPrintable(name + " leaves its state"));
                QVERIFY(map->leaderLines()[i].isNull());
            }
            for (int j = 0; j < labels.size(); ++j) {
                if (j == i)
                    continue;
                const QString other = StateCatalogue::stateName(labels[j].state);
                QVERIFY2(!label.box.intersects(labels[j].box), qPrintable(name + " over the label " + other));
                if (labels[j].leader)
                    QVERIFY2(!LabelLayout::crosses(map->leaderLines()[j], label.box),
                             qPrintable("the leader line of " + other + " through " + name));
            }
            for (int n : std::as_const(missed))
                if (n != label.state)
                    QVERIFY2(!areas.area(n).intersects(label.box),
                             qPrintable(name + " over " + StateCatalogue::stateName(n)));
        }
    }

    // Leader lines and labels as a real crossing test sees them.
    void crossingIsTouchingOrPassingThrough_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<bool>("crosses");
        QTest::newRow("through") << QLineF(0, 15, 40, 15) << true;
        QTest::newRow("ends inside") << QLineF(0, 0, 15, 15) << true;
        QTest::newRow("diagonal past the corner") << QLineF(0, 18, 18, 0) << false;
        QTest::newRow("beside") << QLineF(0, 30, 40, 30) << false;
        QTest::newRow("along the edge") << QLineF(10, 10, 20, 10) << true;
    }
    void crossingIsTouchingOrPassingThrough()
    {
        QFETCH(QLineF, line);
        QFETCH(bool, crosses);
        QCOMPARE(LabelLayout::crosses(line, QRect(10, 10, 10, 10)), crosses);
    }

    void answerTimesReadPlainly_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0.0f << "0.00 s";
        QTest::newRow("hundredths") << 3.89f << "3.89 s";
        QTest::newRow("not 00:02:100") << 2.996f << "3.00 s";
        QTest::newRow("last hundredth of a minute") << 59.994f << "59.99 s";
        QTest::newRow("a minute") << 60.0f << "1 min 00.00 s";
        QTest::newRow("over a minute") << 65.3f << "1 min 05.30 s";
    }
    void answerTimesReadPlainly()
    {
        QFETCH(float, seconds);
        QFETCH(QString, text);
        QCOMPARE(ReviewWindow::answerTime(seconds), text);
    }

    // Times the board clock once rounded out of order read in order.
    void listReadsTimesInOrder()
    {
        game() = GameState{};
        fillCatalogue(game());
        game().gameMode = PickStates;
        for (float at : {2.996f, 3.17f, 3.89f, 64.5f})
            game().answerRecord.answers.append({24, 13, AnswerControl::StateWindow, false, at});
        QWidget menu;
        ReviewWindow review(&menu);
        QStringList times;
        for (int row = 0; row < review.missList()->count(); ++row)
            times << review.missList()->item(row)->text().section(QStringLiteral(" \u2014 "), 1);
        QCOMPARE(times, (QStringList{"3.00 s", "3.17 s", "3.89 s", "1 min 04.50 s"}));
    }

    // Shown over the results on a small screen (the test screen is 800 x 600
    // device pixels, 400 x 300 at twice the size), the whole window fits the
    // free area, the map shrinks and Close is clicked at its visible centre.
    void windowFitsTheScreen()
    {
        playGameWithMisses(30, true);
        QWidget menu;
        QPointer<ReviewWindow> review = showReview(menu);
        QVERIFY(review && QTest::qWaitForWindowExposed(review));
        const QRect free = review->screen()->availableGeometry();
        QVERIFY2(free.contains(review->geometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(review->width()).arg(review->height())
                                .arg(free.width()).arg(free.height())));
        const QSize mapSize = review->map()->size();
        if (free.height() < StateAreas::MapSize.height() + 200)
            QVERIFY(mapSize.height() < StateAreas::MapSize.height());
        QCOMPARE(mapSize, (QSizeF(StateAreas::MapSize) * review->map()->zoom()).toSize());
        for (QPushButton *button : {review->practiceButton(), review->closeButton()}) {
            QVERIFY(button->isVisible());
            QVERIFY(review->rect().contains(QRect(button->mapTo(review, QPoint()), button->size())));
        }
        // A missed state's heart is still red where the shrunken map shows it
        // (one no arrow starts from).
        const QImage shown = review->map()->grab().toImage();
        int missed = -1;
        for (std::int16_t n : game().answerRecord.missedStates())
            if (std::none_of(game().answerRecord.answers.cbegin(), game().answerRecord.answers.cend(),
                             [n](const RecordedAnswer &answer) { return !answer.right && answer.given == n; }))
                missed = n;
        QVERIFY(missed >= 0);
        const StateAreas areas = StateAreas::fromAssetTree();
        const QPoint heart = (review->map()->fromMap(areas.deepestPoint(missed)) * shown.devicePixelRatio()).toPoint();
        QCOMPARE(QColor(shown.pixel(heart)), ReviewMap::MissedColour);
        QTest::mouseClick(review->closeButton(), Qt::LeftButton, Qt::NoModifier,
                          review->closeButton()->rect().center());
        QTRY_VERIFY(review.isNull());
    }

    // A missed capital's star shows on the state's red, not on a black square.
    void starsShowWithoutTheirGround()
    {
        playGameWithMisses(12, true);
        QWidget menu;
        QPointer<ReviewWindow> review = showReview(menu);
        QVERIFY(review && QTest::qWaitForWindowExposed(review));
        const QImage shown = review->map()->grab().toImage();
        int onRed = 0;
        const QList<std::int16_t> missed = game().answerRecord.missedStates();
        for (std::int16_t n : missed) {
            // The star's corner, which its picture leaves black.
            const QPointF corner = QPointF(StateCatalogue::state(n).starCorner) + QPointF(1, 1);
            const QPoint pixel = (review->map()->fromMap(corner) * shown.devicePixelRatio()).toPoint();
            onRed += QColor(shown.pixel(pixel)) == ReviewMap::MissedColour;
        }
        // Labels and arrows may lie over a few of them.
        QVERIFY2(onRed > missed.size() / 2, qPrintable(QStringLiteral("%1 of %2").arg(onRed).arg(missed.size())));
        review->close();
    }
};

QTEST_MAIN(TestReviewLayout)
#include "test_reviewlayout.moc"
