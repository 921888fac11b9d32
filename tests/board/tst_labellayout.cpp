// Where the review puts the names of the missed states: on the real outlines
// of the asset tree, no label overlaps another, covers a labelled state's
// outline or a kept-clear area, and the small north-eastern states get leader
// lines.
#include "failure.h"
#include "labellayout.h"
#include "programfolder.h"
#include "statecatalogue.h"

#include <QTest>
#include <stdexcept>

class LabelLayoutTest : public QObject
{
    Q_OBJECT

private:
    std::optional<StateAreas> m_areas;

    // A label about as large as the review's: 6 px per letter, two lines when capitals are played.
    static QSize labelSize(int n, bool capitals)
    {
        const int letters = std::max(StateCatalogue::stateName(n).size(),
                                     capitals ? StateCatalogue::capitalName(n).size() : 0);
        return {int(letters) * 6 + 6, capitals ? 26 : 15};
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::setPath(QStringLiteral(TARVOLO_PROGRAM_FOLDER));
        setFatalErrorHandler([](const QString &description) { throw std::runtime_error(description.toStdString()); });
        m_areas.emplace(StateAreas::fromAssetTree());
    }

    void deepestPointLiesWellInsideItsState()
    {
        for (int n = 0; n < StateCount; ++n) {
            const QPoint deepest = m_areas->deepestPoint(n);
            QCOMPARE(m_areas->stateAt(deepest), n);
            QVERIFY2(m_areas->depthAt(deepest) >= 1, qPrintable(StateCatalogue::stateName(n)));
        }
        QCOMPARE(m_areas->stateAt({2, 2}), -1); // the Pacific
    }

    void labelsNeverOverlap_data()
    {
        QTest::addColumn<QList<int>>("labelled");
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<QList<QRect>>("keepClear");
        QTest::addColumn<bool>("allPlaced"); // or some named as left out
        QList<int> all;
        for (int n = 0; n < StateCount; ++n)
            all << n;
        const QList<int> northEast{5, 6, 16, 17, 18, 26, 27, 36, 42};
        QTest::newRow("every state") << all << false << QList<QRect>{} << false;
        QTest::newRow("every state with capitals") << all << true << QList<QRect>{} << false;
        QTest::newRow("the north-east") << northEast << true << QList<QRect>{} << true;
        // A band across Texas and Kansas, as an arrow would keep clear.
        QList<QRect> band;
        for (int x = 200; x < 420; x += 4)
            band << QRect(x, 300 - (x - 200) / 3, 9, 9);
        QTest::newRow("around an arrow") << QList<int>{40, 13, 24, 36, 6} << false << band << true;
    }
    void labelsNeverOverlap()
    {
        QFETCH(QList<int>, labelled);
        QFETCH(bool, capitals);
        QFETCH(QList<QRect>, keepClear);
        QFETCH(bool, allPlaced);
        QList<LabelLayout::Request> requests;
        for (int n : labelled)
            requests << LabelLayout::Request{n, labelSize(n, capitals)};
        QList<int> unplaced{-1};
        const QList<LabelLayout::Placement> labels = LabelLayout(*m_areas, labelled, keepClear).place(requests, &unplaced);

        QCOMPARE(labels.size() + unplaced.size(), labelled.size());
        if (allPlaced)
            QCOMPARE(unplaced, QList<int>{});
        for (const LabelLayout::Placement &label : labels)
            QVERIFY(!unplaced.contains(label.state));
        const QRect map(QPoint(0, 0), StateAreas::MapSize);
        for (int i = 0; i < labels.size(); ++i) {
            const LabelLayout::Placement &label = labels[i];
            const QString name = StateCatalogue::stateName(label.state);
            QVERIFY2(map.contains(label.box), qPrintable(name));
            QCOMPARE(label.box.size(), labelSize(label.state, capitals));
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!label.box.intersects(labels[j].box),
                         qPrintable(name + " overlaps " + StateCatalogue::stateName(labels[j].state)));
            for (const QRect &kept : keepClear)
                QVERIFY2(!label.box.intersects(kept), qPrintable(name));
            // No label covers another labelled state: inside its own state
            // it keeps off the border; beside it, it may cover the state's edge.
            for (int n : labelled) {
                const QRegion area = m_areas->area(n);
                if (n == label.state && !label.leader) {
                    const QRect grown = label.box.adjusted(-1, -1, 1, 1);
                    QVERIFY2(area.intersected(grown) == QRegion(grown), qPrintable(name));
                } else if (n != label.state) {
                    QVERIFY2(!area.intersects(label.box), qPrintable(name + " covers " + StateCatalogue::stateName(n)));
                }
            }
        }
        // The smallest north-eastern states are labelled beside themselves.
        for (const LabelLayout::Placement &label : labels)
            if (label.state == 36 || label.state == 6 || label.state == 5)
                QVERIFY2(label.leader, qPrintable(StateCatalogue::stateName(label.state)));
    }

    void largeStatesAreLabelledInside()
    {
        const QList<int> large{40, 47, 23}; // Texas, Wyoming, Montana
        QList<LabelLayout::Request> requests;
        for (int n : large)
            requests << LabelLayout::Request{n, labelSize(n, true)};
        for (const LabelLayout::Placement &label : LabelLayout(*m_areas, large, {}).place(requests)) {
            QVERIFY2(!label.leader, qPrintable(StateCatalogue::stateName(label.state)));
            QCOMPARE(m_areas->stateAt(label.box.center()), label.state);
        }
    }
};

QTEST_GUILESS_MAIN(LabelLayoutTest)
#include "tst_labellayout.moc"
