// The interface fonts: the system's Liberation Sans 2 where it is installed,
// else the copies bundled in the program. Run once on the machine's own
// fonts and once with a font configuration that has none
// (TARVOLO_EXPECTED_FONTS says which copies the run must end up with).

#include "fonts.h"

#include <QFontInfo>
#include <QtTest>

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void interfaceFontsAreLiberationSans()
    {
        Fonts::prepare();
        Fonts::install();
        const QByteArray expected = qgetenv("TARVOLO_EXPECTED_FONTS");
        QVERIFY(expected == "system" || expected == "bundled");
        QCOMPARE(Fonts::usesBundledCopies(), expected == "bundled");
        for (const bool bold : {false, true}) {
            const QFontInfo shown(Fonts::dialogFont(12, bold));
            QCOMPARE(shown.family(), QStringLiteral("Liberation Sans"));
            // A face of its own, not the regular one made heavier.
            QCOMPARE(shown.styleName(), bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
            QCOMPARE(shown.pixelSize(), 16);
        }
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
