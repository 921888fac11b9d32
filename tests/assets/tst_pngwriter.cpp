/*
 * Checks that PngWriter::write produces PNGs that decode to exactly the drawn pixels. The files
 * must hold only IHDR, IDAT and IEND chunks, use 8 bits per channel as RGB or RGBA, and store
 * every row with filter type 0. It also checks that new files get the umask's mode, and that the
 * writer fails on an unwritable path or a null image. chunksOf splits a file into chunks so the
 * tests can read the header fields and inflate the joined IDAT data.
 */
#include "pngwriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

namespace {

struct Chunks
{
    QByteArray header;             // IHDR's data
    QByteArray data;               // all IDAT data, joined
    QList<QByteArray> types;       // in file order
};

Chunks chunksOf(const QByteArray &file)
{
    Chunks chunks;
    // Reading starts after the 8-byte PNG signature. Each chunk is a 4-byte big-endian length, a
    // 4-byte type, the data and a 4-byte CRC, hence the step of 12 + length. CRCs are not checked.
    for (qsizetype at = 8; at + 8 <= file.size();) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        const QByteArray type = file.mid(at + 4, 4);
        const QByteArray body = file.mid(at + 8, length);
        chunks.types << type;
        if (type == "IHDR")
            chunks.header = body;
        else if (type == "IDAT")
            chunks.data += body;
        at += 12 + qsizetype(length);
    }
    return chunks;
}

// A picture with every kind of pixel the generator draws: flat colours, a
// gradient and, with alpha, edges from clear through half to opaque.
QImage sample(bool alpha)
{
    // 37 columns give rows of 1 + 37·3 = 112 bytes as RGB, or 1 + 37·4 = 149 bytes as RGBA.
    QImage image(37, 11, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Channels wrap at 256. Alpha x·y·5 is 0 along the first row and column, e.g. 60 at
            // (3, 4), so clear, partial and opaque pixels all occur.
            const QColor colour(x * 7 % 256, y * 23 % 256, x < 18 ? 60 : 200, alpha ? (x * y * 5) % 256 : 255);
            image.setPixelColor(x, y, colour);
        }
    return image;
}

} // namespace

// The finer pictures are written by libpng with unfiltered rows, which
// decode fast; read back, they must be exactly the pictures drawn.
class TestPngWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesThePictureUnfiltered_data()
    {
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<int>("colourType");
        // In IHDR, colour type 2 means RGB and 6 means RGBA.
        QTest::newRow("opaque: RGB") << false << 2;
        QTest::newRow("translucent: RGBA") << true << 6;
    }
    void writesThePictureUnfiltered()
    {
        QFETCH(bool, alpha);
        QFETCH(int, colourType);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("sample.png"));
        const QImage drawn = sample(alpha);
        QString error;
        QVERIFY2(PngWriter::write(drawn, path, &error), qPrintable(error));

        const QImage read(path);
        QCOMPARE(read.size(), drawn.size());
        QCOMPARE(read.hasAlphaChannel(), alpha);
        // Both sides are converted to straight ARGB32, so the premultiplied sample is compared by
        // the same rounding as the file.
        const QImage expected = drawn.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(read.convertToFormat(QImage::Format_ARGB32), expected);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Chunks chunks = chunksOf(file.readAll());
        QCOMPARE(chunks.types, (QList<QByteArray>{"IHDR", "IDAT", "IEND"}));
        // The IHDR data holds width (4 bytes) and height (4 bytes), then bit depth at byte 8 and
        // colour type at byte 9.
        QCOMPARE(int(quint8(chunks.header[8])), 8); // bits per channel
        QCOMPARE(int(quint8(chunks.header[9])), colourType);
        // Every row starts with its filter byte: 0, none.
        const int rowBytes = 1 + drawn.width() * (alpha ? 4 : 3);
        QByteArray sized(4, '\0');
        // qUncompress expects a 4-byte big-endian size before zlib data, so the expected row
        // total, e.g. 112 × 11 = 1232 bytes for RGB, is put in front of the joined IDAT stream.
        qToBigEndian<quint32>(quint32(rowBytes * drawn.height()), sized.data());
        const QByteArray rows = qUncompress(sized + chunks.data);
        QCOMPARE(rows.size(), rowBytes * drawn.height());
        for (int y = 0; y < drawn.height(); ++y)
            QCOMPARE(int(rows[y * rowBytes]), 0);
    }

    void newFileGetsTheUmasksMode()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Umask 027 turns a new file's 0666 into 0640.
        const mode_t previous = ::umask(027);
        const bool written = PngWriter::write(sample(false), folder.filePath(QStringLiteral("a@2x.png")));
        ::umask(previous);
        QVERIFY(written);
        struct stat status = {};
        QVERIFY(::stat(QFile::encodeName(folder.filePath(QStringLiteral("a@2x.png"))).constData(), &status) == 0);
        QCOMPARE(int(status.st_mode & 0777), 0640);
    }

    void reportsWhatItCannotWrite()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString error;
        // Writing into a folder that does not exist fails, and the error names the path.
        QVERIFY(!PngWriter::write(sample(false), folder.filePath(QStringLiteral("missing/a@2x.png")), &error));
        QVERIFY(error.contains(QStringLiteral("missing/a@2x.png")));
        QVERIFY(!PngWriter::write(QImage(), folder.filePath(QStringLiteral("b@2x.png")), &error));
        // A null image fails without leaving a file behind.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("b@2x.png"))));
    }
};

QTEST_GUILESS_MAIN(TestPngWriter)
#include "tst_pngwriter.moc"
