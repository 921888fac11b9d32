/*
 * Tests cDIBSection, a 24-bit bitmap whose memory rows run from the bottom up, hold blue, green
 * and red bytes per pixel and are padded to four bytes: its sizes, raster operations, placed and
 * clipped copies, resampling, random filling and clipboard copying. The helpers byteAt and
 * setPixel reach bytes directly at row times BytesPerScanLine plus 3 times x, so the tests check
 * the memory layout itself. ListedRandom is installed through RandomSource::setCurrent to make
 * random draws predictable, and cleanup puts back the default source and message handler after
 * every test.
 */
#include "cdibsection.h"
#include "randomsource.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <cstring>
#include <vector>

namespace {

// Hands out a fixed list of numbers and counts how often it was seeded.
class ListedRandom : public RandomSource
{
public:
    // The values are handed out in order and start again from the first once used up.
    explicit ListedRandom(std::vector<double> values) : m_values(std::move(values)) {}
    void seedFromTimeOfDay() override { ++seeds; }
    double next() override { return m_values[m_next++ % m_values.size()]; }
    // Counts calls to seedFromTimeOfDay, so a test can check each fill seeds exactly once.
    int seeds = 0;

private:
    std::vector<double> m_values;
    size_t m_next = 0;
};

// Byte `channel` (0 blue, 1 green, 2 red) of pixel x in memory row `row`.
uchar byteAt(const cDIBSection &bitmap, int x, int row, int channel)
{
    // No bounds are checked; callers keep x and row inside the bitmap and channel from 0 to 2.
    return bitmap.DIBSectionBitsPtr()[row * bitmap.BytesPerScanLine() + 3 * x + channel];
}

void setPixel(cDIBSection &bitmap, int x, int row, uchar blue, uchar green, uchar red)
{
    uchar *pixel = bitmap.DIBSectionBitsPtr() + row * bitmap.BytesPerScanLine() + 3 * x;
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
}

} // namespace

class TestCDIBSection : public QObject
{
    Q_OBJECT

private slots:
    // Run after every test, so a substituted random source or message handler never outlives its
    // test.
    void cleanup();

    void bytesPerScanLine_data();
    void bytesPerScanLine();
    void createRefusesImpossibleSizes_data();
    void createRefusesImpossibleSizes();
    void createReplacesOldBitmap();
    void pixelLayoutIsBottomUpBlueGreenRed();
    void rasterOperations_data();
    void rasterOperations();
    void copiesArePlacedAndClipped();

    void resampleToSameSizeIsExactCopy();
    void resampleTwoByTwoToFourByFour();
    void resampleThinSources_data();
    void resampleThinSources();
    void resampleRefuses();

    void randomiseBitsOrderAndRounding();
    void randomiseBitsTimeSeeded();
    void copyToClipboard();
};

void TestCDIBSection::cleanup()
{
    RandomSource::setCurrent(nullptr);
    cDIBSection::setMessageHandler({});
}

void TestCDIBSection::bytesPerScanLine_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bytes");
    // Three bytes per pixel, rounded up to a multiple of 4: width 1 needs 3 and takes 4.
    QTest::newRow("1") << 1 << 4;
    QTest::newRow("2") << 2 << 8;
    QTest::newRow("3") << 3 << 12;
    // Width 4 needs exactly 12 bytes, so it gets no padding; width 3 needs 9 and is padded to the
    // same 12.
    QTest::newRow("4") << 4 << 12;
    QTest::newRow("5") << 5 << 16;
}

void TestCDIBSection::bytesPerScanLine()
{
    QFETCH(int, width);
    QFETCH(int, bytes);
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(width, 3));
    QCOMPARE(bitmap.BytesPerScanLine(), bytes);
    QCOMPARE(bitmap.Width(), width);
    QCOMPARE(bitmap.Height(), 3);
}

void TestCDIBSection::createRefusesImpossibleSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("no width") << 0 << 5;
    QTest::newRow("no height") << 5 << 0;
    QTest::newRow("negative") << -1 << 5;
    // Too many bytes in all, though each side alone is positive.
    QTest::newRow("too large") << 100000 << 100000;
    // Three bytes per pixel of this width exceed what an int can hold.
    QTest::newRow("widest") << 0x7fffffff << 1;
}

void TestCDIBSection::createRefusesImpossibleSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    cDIBSection bitmap;
    // A valid bitmap exists first, so the failed Create must also give it up.
    QVERIFY(bitmap.Create(2, 2));
    QVERIFY(!bitmap.Create(width, height));
    // After a refused size no handle, bits or context remain.
    QVERIFY(!bitmap.hDib());
    QCOMPARE(bitmap.DIBSectionBitsPtr(), nullptr);
    QVERIFY(bitmap.hdc().isNull());
}

void TestCDIBSection::createReplacesOldBitmap()
{
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(4, 4));
    // Fills all 4 rows of 12 bytes of the first bitmap.
    std::memset(bitmap.DIBSectionBitsPtr(), 0x77, 4 * 12);
    QVERIFY(bitmap.Create(2, 3));
    QCOMPARE(bitmap.Width(), 2);
    QCOMPARE(bitmap.Height(), 3);
    const uchar *bits = bitmap.DIBSectionBitsPtr();
    // The new 2 x 3 bitmap's 3 rows of 8 bytes are all zero, so nothing of the old one remains.
    QVERIFY(std::all_of(bits, bits + 3 * 8, [](uchar b) { return b == 0; }));
}

void TestCDIBSection::pixelLayoutIsBottomUpBlueGreenRed()
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(1, 2, 3));
    cDIBSection bitmap;
    bitmap.CreateFromPicture(picture);
    QCOMPARE(bitmap.Width(), 2);
    QCOMPARE(bitmap.Height(), 2);

    // Bottom row: blue as 255, 0, 0, then 1, 2, 3 stored as 3, 2, 1, then two padding bytes; top
    // row: red and green.
    const uchar expected[2][8] = {
        {255, 0, 0, 3, 2, 1, 0, 0}, // memory row 0 is the bottom row
        {0, 0, 255, 0, 255, 0, 0, 0},
    };
    QCOMPARE(std::memcmp(bitmap.DIBSectionBitsPtr(), expected, sizeof expected), 0);

    // hdc gives the bitmap as a QImage in the usual top-down order.
    QImage context = bitmap.hdc();
    QCOMPARE(context.convertToFormat(QImage::Format_RGB32), picture);
    context.fill(Qt::black); // the context is a copy
    // Red of the bottom-right pixel is still 1 after the context was filled black.
    QCOMPARE(byteAt(bitmap, 1, 0, 2), uchar(1));
}

void TestCDIBSection::rasterOperations_data()
{
    QTest::addColumn<int>("rop");
    // From 0x5A and 0x3C: OR gives 0x7E, AND 0x18, XOR 0x66, NOT source 0xA5, NOT destination
    // 0xC3.
    QTest::addColumn<int>("result"); // of source 0x5A over destination 0x3C
    QTest::newRow("SrcCopy") << 0xCC0020 << 0x5A;
    QTest::newRow("SrcPaint") << 0xEE0086 << 0x7E;
    QTest::newRow("SrcAnd") << 0x8800C6 << 0x18;
    QTest::newRow("SrcInvert") << 0x660046 << 0x66;
    QTest::newRow("NotSrcCopy") << 0x330008 << 0xA5;
    QTest::newRow("DstInvert") << 0x550009 << 0xC3;
    QTest::newRow("Blackness") << 0x000042 << 0x00;
    QTest::newRow("Whiteness") << 0xFF0062 << 0xFF;
    // Pattern copy with a white brush writes 0xFF whatever the source.
    QTest::newRow("PatCopy (white brush)") << 0xF00021 << 0xFF;
}

void TestCDIBSection::rasterOperations()
{
    QFETCH(int, rop);
    QFETCH(int, result);
    QImage grey(3, 2, QImage::Format_RGB32);
    grey.fill(qRgb(0x5A, 0x5A, 0x5A));
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(3, 2));
    // Every byte of both rows, padding included, starts as 0x3C.
    std::memset(bitmap.DIBSectionBitsPtr(), 0x3C, 2 * bitmap.BytesPerScanLine());
    // With -1 for width and height the whole 3 x 2 source is combined, as the loop checks every
    // pixel.
    bitmap.LoadPictureBlt(grey, 0, 0, -1, -1, rop);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
            for (int channel = 0; channel < 3; ++channel)
                QCOMPARE(int(byteAt(bitmap, x, row, channel)), result);

    // The same operation goes the other way, from a bitmap onto an image, through PaintPicture.
    cDIBSection source;
    source.CreateFromPicture(grey);
    QImage target(3, 2, QImage::Format_RGB32);
    target.fill(qRgb(0x3C, 0x3C, 0x3C));
    source.PaintPicture(target, 0, 0, -1, -1, 0, 0, rop);
    QCOMPARE(target.pixel(2, 1), qRgb(result, result, result));
}

void TestCDIBSection::copiesArePlacedAndClipped()
{
    QImage picture(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(10 * x + 1, 10 * y + 1, 7));
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(3, 3));
    // The first pair is where reading starts in the source: 4 minus 2 columns and 3 minus 1 rows
    // remain, and the rest of the bitmap keeps Create's black.
    bitmap.LoadPictureBlt(picture, 2, 1); // only 2 x 2 pixels of the source lie there
    QImage copied = bitmap.hdc().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(copied.pixel(x, y), x < 2 && y < 2 ? picture.pixel(x + 2, y + 1) : qRgb(0, 0, 0));

    QImage target(5, 5, QImage::Format_RGB32);
    target.fill(Qt::white);
    bitmap.PaintPicture(target, 3, -1); // the part left of and above the target is cut off
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(target.pixel(x, y), x >= 3 && y < 2 ? copied.pixel(x - 3, y + 1) : qRgb(255, 255, 255));
}

void TestCDIBSection::resampleToSameSizeIsExactCopy()
{
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(7, 5));
    // Random content makes any difference between original and copy show.
    bitmap.RandomiseBits(false);
    // Resample takes the height first: 5 rows of 7 pixels, the same size.
    const auto copy = bitmap.Resample(5, 7);
    QVERIFY(copy);
    QCOMPARE(copy->Width(), 7);
    QCOMPARE(copy->Height(), 5);
    // The copy matches byte for byte over all 5 rows, padding included.
    QCOMPARE(std::memcmp(copy->DIBSectionBitsPtr(), bitmap.DIBSectionBitsPtr(), 5 * bitmap.BytesPerScanLine()), 0);
}

void TestCDIBSection::resampleTwoByTwoToFourByFour()
{
    // Blue a = (0, 0), b = (1, 0), c = (0, 1), d = (1, 1) in memory rows; green 255, red 0.
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(2, 2));
    // setPixel takes x, memory row, then blue, green and red.
    setPixel(bitmap, 0, 0, 0, 255, 0);
    setPixel(bitmap, 1, 0, 10, 255, 0);
    setPixel(bitmap, 0, 1, 2, 255, 0);
    setPixel(bitmap, 1, 1, 20, 255, 0);

    const auto resampled = bitmap.Resample(4, 4);
    QVERIFY(resampled);
    // Scale 1/4: fractions 0, 1/4, 1/2, 3/4, each interpolation rounded halves to even.
    const int blue[4][4] = {{0, 2, 5, 8}, {0, 3, 6, 9}, {1, 4, 8, 12}, {2, 6, 10, 14}};
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 4; ++x) {
            QCOMPARE(int(byteAt(*resampled, x, row, 0)), blue[row][x]);
            QCOMPARE(int(byteAt(*resampled, x, row, 1)), 255);
            QCOMPARE(int(byteAt(*resampled, x, row, 2)), 0);
        }
    }
}

void TestCDIBSection::resampleThinSources_data()
{
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("sourceHeight");
    QTest::addColumn<int>("targetWidth");
    QTest::addColumn<int>("targetHeight");
    QTest::addColumn<QList<int>>("blue"); // target memory rows, left to right
    // Both setPixel calls hit the only pixel and write 100, so the result is uniform.
    QTest::newRow("1 x 1") << 1 << 1 << 3 << 2 << QList<int>{100, 100, 100, 100, 100, 100};
    // Blue goes from 100 in memory row 0 to 200 in row 1; target rows at fractions 0, 1/4, 1/2,
    // 3/4 give 100, 125, 150, 175.
    QTest::newRow("1 x 2") << 1 << 2 << 2 << 4 << QList<int>{100, 100, 125, 125, 150, 150, 175, 175};
    QTest::newRow("2 x 1") << 2 << 1 << 4 << 2 << QList<int>{100, 125, 150, 175, 100, 125, 150, 175};
}

void TestCDIBSection::resampleThinSources()
{
    QFETCH(int, sourceWidth);
    QFETCH(int, sourceHeight);
    QFETCH(int, targetWidth);
    QFETCH(int, targetHeight);
    QFETCH(QList<int>, blue);
    // A one-pixel side reuses its only row or column as the neighbour.
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(sourceWidth, sourceHeight));
    setPixel(bitmap, 0, 0, 100, 1, 2);
    // For a 1 x 1 source the last pixel is the first, so it is written 100 again rather than 200.
    setPixel(bitmap, sourceWidth - 1, sourceHeight - 1, sourceWidth * sourceHeight > 1 ? 200 : 100, 1, 2);

    // Height first, then width, as Resample expects.
    const auto resampled = bitmap.Resample(targetHeight, targetWidth);
    QVERIFY(resampled);
    QList<int> actual;
    for (int row = 0; row < targetHeight; ++row) {
        for (int x = 0; x < targetWidth; ++x) {
            actual << byteAt(*resampled, x, row, 0);
            // Green and red are the same in every source pixel, so they must come out unchanged.
            QCOMPARE(int(byteAt(*resampled, x, row, 1)), 1);
            QCOMPARE(int(byteAt(*resampled, x, row, 2)), 2);
        }
    }
    QCOMPARE(actual, blue);
}

void TestCDIBSection::resampleRefuses()
{
    cDIBSection empty;
    // A bitmap never created cannot be resampled.
    QVERIFY(!empty.Resample(2, 2));
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(2, 2));
    // A zero or negative target side gives no bitmap.
    QVERIFY(!bitmap.Resample(0, 2));
    QVERIFY(!bitmap.Resample(2, -1));
}

void TestCDIBSection::randomiseBitsOrderAndRounding()
{
    // Byte k comes from k / 255; 4.5 / 255 gives 4.5, which rounds to the even 4.
    std::vector<double> values;
    for (int k = 1; k <= 40; ++k)
        values.push_back(k == 1 ? 4.5 / 255 : k / 255.0);
    ListedRandom random(values);
    RandomSource::setCurrent(&random);
    const int width = 3, height = 4;
    // Draw 0 gives 4 from the half rounded to even; draw n otherwise gives n + 1, because the list
    // starts at k = 1.
    auto byteFor = [](int draw) { return draw == 0 ? 4 : draw + 1; };

    cDIBSection bitmap;
    QVERIFY(bitmap.Create(width, height));
    // With true each pixel takes one draw, written to all three channels.
    bitmap.RandomiseBits(true);
    // A fill seeds the source exactly once.
    QCOMPARE(random.seeds, 1);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const int expected = byteFor(row * width + x); // rows in memory order, pixels left to right
            for (int channel = 0; channel < 3; ++channel)
                QCOMPARE(int(byteAt(bitmap, x, row, channel)), expected);
        }
        QCOMPARE(int(bitmap.DIBSectionBitsPtr()[row * 12 + 9]), 0); // padding untouched
    }

    // A fresh list makes the colour fill start again from the first value.
    ListedRandom colours(values);
    RandomSource::setCurrent(&colours);
    // With false blue stays 0 and each pixel takes two draws, green then red, going down each
    // column before moving right.
    bitmap.RandomiseBits(false);
    QCOMPARE(colours.seeds, 1);
    for (int x = 0; x < width; ++x) {
        for (int row = 0; row < height; ++row) {
            const int draw = 2 * (x * height + row); // columns left to right, rows in memory order
            QCOMPARE(int(byteAt(bitmap, x, row, 0)), 0);
            QCOMPARE(int(byteAt(bitmap, x, row, 1)), byteFor(draw));
            QCOMPARE(int(byteAt(bitmap, x, row, 2)), byteFor(draw + 1));
        }
    }
}

void TestCDIBSection::randomiseBitsTimeSeeded()
{
    // No list is installed, so the real source, seeded from the time of day, is used.
    cDIBSection bitmap;
    QVERIFY(bitmap.Create(31, 17));
    bitmap.RandomiseBits(true);
    QSet<int> greys;
    for (int row = 0; row < 17; ++row) {
        for (int x = 0; x < 31; ++x) {
            QCOMPARE(byteAt(bitmap, x, row, 1), byteAt(bitmap, x, row, 0));
            QCOMPARE(byteAt(bitmap, x, row, 2), byteAt(bitmap, x, row, 0));
            greys << byteAt(bitmap, x, row, 0);
        }
    }
    // 527 pixels giving over 100 distinct greys shows the fill really varies.
    QVERIFY(greys.size() > 100);

    bitmap.RandomiseBits(false);
    QSet<int> greens;
    for (int row = 0; row < 17; ++row) {
        for (int x = 0; x < 31; ++x) {
            QCOMPARE(int(byteAt(bitmap, x, row, 0)), 0);
            greens << byteAt(bitmap, x, row, 1);
        }
    }
    // The colour fill also varies its greens while keeping blue at 0.
    QVERIFY(greens.size() > 100);
}

void TestCDIBSection::copyToClipboard()
{
    QStringList messages;
    // Messages are collected instead of shown.
    cDIBSection::setMessageHandler([&](const QString &text) { messages << text; });
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Known text on the clipboard shows whether a failed copy touched it.
    clipboard->setText(QStringLiteral("before"));

    cDIBSection bitmap;
    // With no bitmap yet the copy fails.
    QVERIFY(!bitmap.CopyToClipboard(false)); // nothing to copy yet
    QVERIFY(bitmap.Create(5, 3));
    bitmap.RandomiseBits(false);

    // Copying as a DIB is refused with a message.
    QVERIFY(!bitmap.CopyToClipboard(true));
    QCOMPARE(messages, QStringList{"I don't know how to put a DIB on the clipboard! Copy as bitmap instead!!!"});
    // The refused copy leaves the clipboard's text as it was.
    QCOMPARE(clipboard->text(), QStringLiteral("before"));

    // Copying as a bitmap puts the same picture that hdc gives on the clipboard.
    QVERIFY(bitmap.CopyToClipboard(false));
    QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32),
             bitmap.hdc().convertToFormat(QImage::Format_RGB32));
    // The successful copy adds no message.
    QCOMPARE(messages.size(), 1);
}

QTEST_MAIN(TestCDIBSection)
#include "tst_cdibsection.moc"
