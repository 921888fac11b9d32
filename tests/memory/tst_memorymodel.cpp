/*
 * Checks the memory model and the answer grading against figures worked out by hand. The
 * data-driven rows start each card with model.first and then chain model.next, so each expected
 * stability, difficulty and recall depends on every answer before it in its row. Further tests
 * check that recall and interval undo each other, and that stability and difficulty stay inside
 * their limits under long runs. The last two tests show how AnswerGrade turns a right or wrong
 * answer and its time into a grade, and how it picks the usual time.
 */
#include "answergrade.h"
#include "memorymodel.h"

#include <QTest>
#include <cmath>

// The model against figures worked out by hand from its published formulas.
class TestMemoryModel : public QObject
{
    Q_OBJECT

private slots:
    // The five lists of a row are indexed by the same answer number, so each list must be at least
    // as long as grades.
    void answersChangeTheMemoryAsWorkedOut_data()
    {
        QTest::addColumn<QList<double>>("days");   // before each answer; the first is not used
        QTest::addColumn<QList<int>>("grades");
        QTest::addColumn<QList<double>>("recalls"); // before each answer; NaN where none applies
        QTest::addColumn<QList<double>>("stabilities");
        QTest::addColumn<QList<double>>("difficulties");
        // NaN marks a recall that is not checked. The test finds it with std::isnan, because NaN
        // compares unequal to everything, itself included.
        const double none = std::nan("");

        QTest::newRow("good, good 3 days later, good 10 days later")
            << QList<double>{0, 3, 10} << QList<int>{3, 3, 3} << QList<double>{none, 0.9047, 0.9059}
            << QList<double>{3.1730, 10.7389, 32.6152} << QList<double>{5.2824, 5.2730, 5.2635};
        // The Again five days after a Good answer lowers stability from 2.2650 to 1.0044 and
        // raises difficulty from 7.1766 to 8.0705.
        QTest::newRow("again, good a day later, again 5 days later")
            << QList<double>{0, 1, 5} << QList<int>{1, 3, 1} << QList<double>{none, 0.7949, 0.8117}
            << QList<double>{0.4026, 2.2650, 1.0044} << QList<double>{7.1949, 7.1766, 8.0705};
        QTest::newRow("easy, hard 20 days later")
            << QList<double>{0, 20} << QList<int>{4, 2} << QList<double>{none, 0.8774}
            << QList<double>{15.6911, 28.3940} << QList<double>{3.2245, 4.3189};
        // A gap of 0 days skips the recall check. The model's same-day path raises stability from
        // 3.1730 to 4.4669, while difficulty moves to 5.2730, just as after the second Good answer
        // of the first row.
        QTest::newRow("good, good the same day (short-term)")
            << QList<double>{0, 0} << QList<int>{3, 3} << QList<double>{none, none}
            << QList<double>{3.1730, 4.4669} << QList<double>{5.2824, 5.2730};
    }

    void answersChangeTheMemoryAsWorkedOut()
    {
        QFETCH(QList<double>, days);
        QFETCH(QList<int>, grades);
        QFETCH(QList<double>, recalls);
        QFETCH(QList<double>, stabilities);
        QFETCH(QList<double>, difficulties);
        // One const model serves the whole row. Because first and next can be called on it, they
        // return new states and never change the model.
        const MemoryModel model;
        MemoryState state;
        for (qsizetype i = 0; i < grades.size(); ++i) {
            const Grade grade = static_cast<Grade>(grades[i]);
            // The first answer has no time before it, so first() seeds the state and days[0] is
            // never read.
            if (i == 0) {
                state = model.first(grade);
            } else {
                // Recall is measured on the state before next() replaces it, so these two steps
                // must stay in this order.
                if (!std::isnan(recalls[i]))
                    QVERIFY2(std::abs(MemoryModel::recall(days[i], state.stability) - recalls[i]) < 1e-3,
                             qPrintable(QStringLiteral("recall before answer %1").arg(i + 1)));
                state = model.next(state, days[i], grade);
            }
            // A tolerance of 1e-3 fits figures written to four decimals.
            QVERIFY2(std::abs(state.stability - stabilities[i]) < 1e-3,
                     qPrintable(QStringLiteral("stability after answer %1: %2").arg(i + 1).arg(state.stability)));
            QVERIFY2(std::abs(state.difficulty - difficulties[i]) < 1e-3,
                     qPrintable(QStringLiteral("difficulty after answer %1: %2").arg(i + 1).arg(state.difficulty)));
        }
    }

    void recallAndInterval()
    {
        // 3.173 is the stability after a first Good answer in the first data row, here asked ten
        // days later.
        QVERIFY(std::abs(MemoryModel::recall(10, 3.173) - 0.7583) < 1e-3);
        // Stability is the time to 90 % recall, and the interval undoes recall.
        QVERIFY(std::abs(MemoryModel::recall(7.5, 7.5) - 0.9) < 1e-9);
        QVERIFY(std::abs(MemoryModel::interval(0.9, 7.5) - 7.5) < 1e-9);
        // Round trip: the recall 40 days after at stability 12, fed back to interval with the same
        // stability, gives 40 days again.
        QVERIFY(std::abs(MemoryModel::interval(MemoryModel::recall(40, 12), 12) - 40) < 1e-9);
    }

    void memoryStaysWithinItsBounds()
    {
        const MemoryModel model;
        MemoryState hard = model.first(Grade::Again);
        MemoryState easy = model.first(Grade::Easy);
        for (int i = 0; i < 50; ++i) {
            hard = model.next(hard, 2, Grade::Again);
            easy = model.next(easy, 2, Grade::Easy);
        }
        // Fifty misses must push difficulty into (9, 10], and fifty easy answers into [1, 2). This
        // checks both the limit and that the value comes near it.
        QVERIFY(hard.difficulty <= 10 && hard.difficulty > 9);
        QVERIFY(easy.difficulty >= 1 && easy.difficulty < 2);
        // Thousands of answers on one day, all easy or all missed.
        MemoryState crammed = easy;
        MemoryState missed = hard;
        // 5000 answers only 0.01 days apart drive stability to its limits. QCOMPARE then asks for
        // the exact limit constants, not just values close to them.
        for (int i = 0; i < 5000; ++i) {
            crammed = model.next(crammed, 0.01, Grade::Easy);
            missed = model.next(missed, 0.01, Grade::Again);
        }
        QCOMPARE(crammed.stability, MemoryModel::MaximumStability);
        QCOMPARE(missed.stability, MemoryModel::MinimumStability);
        // Recall stays a probability at both extremes: no time passed at the smallest stability,
        // and a million days at the largest.
        const double recalls[] = {MemoryModel::recall(0, missed.stability), MemoryModel::recall(1e6, crammed.stability)};
        for (double recall : recalls)
            QVERIFY(recall > 0 && recall <= 1);
        // A clock set back counts as no time: the short-term rule.
        const MemoryState good = model.first(Grade::Good);
        QCOMPARE(model.next(good, -3, Grade::Good).stability, model.next(good, 0, Grade::Good).stability);
    }

    void gradeFollowsTheUsualTime_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("usual");
        QTest::addColumn<int>("grade");
        // Wrong answers are Again whatever the time.
        QTest::newRow("wrong, however quick") << false << 0.5 << 4.0 << int(Grade::Again);
        QTest::newRow("wrong, slow") << false << 30.0 << 4.0 << int(Grade::Again);
        QTest::newRow("usual") << true << 4.0 << 4.0 << int(Grade::Good);
        QTest::newRow("exactly twice the usual") << true << 8.0 << 4.0 << int(Grade::Good);
        // With a usual time of 4 s, 8.0 s (exactly twice) is still Good and 8.01 s is Hard.
        // Likewise 2.0 s (exactly half) is Good and 1.99 s is Easy, so both limits count as Good.
        QTest::newRow("more than twice") << true << 8.01 << 4.0 << int(Grade::Hard);
        QTest::newRow("exactly half") << true << 2.0 << 4.0 << int(Grade::Good);
        QTest::newRow("less than half") << true << 1.99 << 4.0 << int(Grade::Easy);
        // The limits scale with the usual time: 3.1 s is more than twice 1.5 s (3.0 s), hence
        // Hard.
        QTest::newRow("a quick player's slow answer") << true << 3.1 << 1.5 << int(Grade::Hard);
    }

    void gradeFollowsTheUsualTime()
    {
        QFETCH(bool, right);
        QFETCH(double, seconds);
        QFETCH(double, usual);
        QFETCH(int, grade);
        QCOMPARE(int(AnswerGrade::grade(right, seconds, usual)), grade);
    }

    void usualTimeIsTheMedianOnceThereAreEnoughAnswers()
    {
        QList<double> times;
        // MinimumAnswers - 1 answers keep the list just below the count at which a median is
        // taken, so the default comes back.
        for (int i = 0; i < AnswerGrade::MinimumAnswers - 1; ++i)
            times << 1.0 + i;
        QCOMPARE(AnswerGrade::usualSeconds(times), AnswerGrade::DefaultUsualSeconds);
        times << 100.0; // 20 answers: 1 to 19 and 100, out of order
        std::swap(times.first(), times.last());
        // Sorted, the times are 1 to 19 and then 100. With an even count the median is the mean of
        // the two middle values, 10 and 11, which gives 10.5. The swap shows that the input need
        // not be sorted.
        QCOMPARE(AnswerGrade::usualSeconds(times), 10.5);
        times << 0.5; // 21 answers
        // Sorted, the 21 times are 0.5, 1 to 19 and 100. The single middle value, the eleventh, is
        // 10.
        QCOMPARE(AnswerGrade::usualSeconds(times), 10.0);
    }
};

// Runs without a GUI application, as nothing here builds widgets.
QTEST_GUILESS_MAIN(TestMemoryModel)
#include "tst_memorymodel.moc"
