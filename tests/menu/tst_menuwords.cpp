// The menu shows its words from pictures the generator drew: they must look
// as the words drawn from the font would, and showing the menu must then draw
// no text at all. Run at pixel ratios 1 and 2 (QT_SCALE_FACTOR, set by the
// test's environment).

#include "captionedframe.h"
#include "fonts.h"
#include "form3.h"
#include "hyperlinklabel.h"
#include "letteredlabel.h"
#include "menubackdrop.h"
#include "menutestenvironment.h"
#include "menuwords.h"

#include <QPaintEngine>
#include <QtTest>

namespace {

// A paint device that only counts the text its painters draw.
class TextCounter : public QPaintDevice, public QPaintEngine
{
public:
    explicit TextCounter(QSize size) : m_size(size) {}
    int texts = 0;

    QPaintEngine *paintEngine() const override { return const_cast<TextCounter *>(this); }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override { ++texts; }
    Type type() const override { return User; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
};

int textsDrawnBy(QWidget *widget)
{
    TextCounter counter(widget->size());
    widget->render(&counter);
    return counter.texts;
}

// The same words under a name no picture has: drawn from the font.
MenuWords::Words withoutPicture(const MenuWords::Words &words)
{
    MenuWords::Words missing = words;
    missing.name = "no_such_words";
    return missing;
}

QImage shown(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, QColor(MenuBackdrop::Colour));
    widget->setPalette(colours);
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of a colour channel between two pictures of a size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Pixels that are not the background: the words themselves.
int inkIn(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != QColor(MenuBackdrop::Colour).rgb();
    return ink;
}

} // namespace

class TestMenuWords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::install(); }
    void picturesShowWhatTheFontDraws_data();
    void picturesShowWhatTheFontDraws();
    void captionPictureSitsInTheFrameAsItsText();
    void theMenuDrawsNoText();
    void linkLookFollowsTheMouseBackAndForth();

private:
    MenuTestEnvironment m_environment;
};

void TestMenuWords::picturesShowWhatTheFontDraws_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < MenuWords::All.size(); ++i)
        QTest::newRow(MenuWords::All[i]->name) << int(i);
}

void TestMenuWords::picturesShowWhatTheFontDraws()
{
    QFETCH(int, index);
    const MenuWords::Words &words = *MenuWords::All[index];
    const MenuWords::Words missing = withoutPicture(words);
    const QSize box = MenuWords::boxFor(words, Fonts::dialogFont(MenuWords::Points));
    LetteredLabel fromPicture(words), fromFont(missing);
    for (LetteredLabel *label : {&fromPicture, &fromFont})
        label->resize(box);
    QCOMPARE(textsDrawnBy(&fromPicture), 0);
    QCOMPARE(textsDrawnBy(&fromFont), 1);

    const QImage picture = shown(&fromPicture), font = shown(&fromFont);
    QCOMPARE(picture.size(), box * qApp->devicePixelRatio());
    QVERIFY(inkIn(font) > 50);
    // Laid on the background the picture's edges round a little differently
    // from text drawn straight onto it; a misplaced or other word differs by far more.
    QVERIFY2(largestDifference(picture, font) <= 3, qPrintable(QString::number(largestDifference(picture, font))));
}

void TestMenuWords::captionPictureSitsInTheFrameAsItsText()
{
    const QFont font = Fonts::dialogFont(MenuWords::Points);
    const QColor blue(MenuBackdrop::Colour);
    CaptionedFrame fromPicture(QStringLiteral("Options"), QRect(0, 0, 200, 60), font, blue, nullptr);
    CaptionedFrame fromFont(QStringLiteral("Options"), QRect(0, 0, 200, 60), font, blue, nullptr);
    fromPicture.setCaptionWords(MenuWords::Options);
    const MenuWords::Words missing = withoutPicture(MenuWords::Options);
    fromFont.setCaptionWords(missing);
    QCOMPARE(textsDrawnBy(&fromPicture), 0);
    QCOMPARE(textsDrawnBy(&fromFont), 1);
    const QImage picture = shown(&fromPicture), text = shown(&fromFont);
    QVERIFY2(largestDifference(picture, text) <= 3, qPrintable(QString::number(largestDifference(picture, text))));
}

void TestMenuWords::theMenuDrawsNoText()
{
    QVERIFY(m_environment.isValid());
    Form3 menu;
    menu.setProgramEnding({});
    QCOMPARE(textsDrawnBy(&menu), 0);
    // Under the mouse the link changes to its other picture, still no text.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), menu.hyperlink->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(menu.hyperlink, &enter);
    QVERIFY(menu.hyperlink->isHighlighted());
    QCOMPARE(textsDrawnBy(&menu), 0);
}

void TestMenuWords::linkLookFollowsTheMouseBackAndForth()
{
    HyperlinkLabel link(MenuWords::Link, MenuWords::HighlightedLink, QUrl(QStringLiteral("https://example.org")));
    LetteredLabel plain(MenuWords::Link), highlighted(MenuWords::HighlightedLink);
    for (QLabel *label : {static_cast<QLabel *>(&link), static_cast<QLabel *>(&plain), static_cast<QLabel *>(&highlighted)})
        label->resize(MenuWords::Link.box);
    const QImage plainLook = shown(&plain), highlightedLook = shown(&highlighted);
    QVERIFY(plainLook != highlightedLook);
    // Twice over: the second time each look comes from the picture kept.
    for (int pass = 0; pass < 2; ++pass) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&link, &enter);
        QCOMPARE(shown(&link), highlightedLook);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&link, &leave);
        QCOMPARE(shown(&link), plainLook);
    }
}

QTEST_MAIN(TestMenuWords)
#include "tst_menuwords.moc"
