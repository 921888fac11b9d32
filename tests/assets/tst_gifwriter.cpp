/*
 * Checks that GifWriter::write gives its GIF the permissions the process umask allows, even when
 * it replaces an existing owner-only file. It also checks that the written picture reads back with
 * the same size and colour. Each data row changes the umask only around the write and restores it
 * before any check, because the umask applies to the whole process.
 */
#include "gifwriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// The GIF files of the asset tree are read by every user of an installation:
// they must get the mode the user's umask gives, like every other file.
class TestGifWriter : public QObject
{
    Q_OBJECT

private slots:
    void fileGetsTheUmasksMode_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("replacesOwnerOnlyFile");
        QTest::addColumn<int>("expectedMode");
        // The expected mode is 0666 with the mask's bits cleared: 0666 & ~022 = 0644, and 0666 &
        // ~027 = 0640.
        QTest::newRow("umask 022") << 022 << false << 0644;
        QTest::newRow("umask 027") << 027 << false << 0640;
        QTest::newRow("umask 022, over an owner-only file") << 022 << true << 0644;
    }
    void fileGetsTheUmasksMode()
    {
        QFETCH(int, mask);
        QFETCH(bool, replacesOwnerOnlyFile);
        QFETCH(int, expectedMode);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("0.gif"));
        if (replacesOwnerOnlyFile) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            // The old file is set to 0600, so a write that kept the existing file's mode would
            // give 0600 here instead of the expected 0644.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        }
        QImage picture(12, 7, QImage::Format_RGB32);
        picture.fill(qRgb(200, 30, 40));

        const mode_t previous = ::umask(mode_t(mask));
        QString error;
        const bool written = GifWriter::write(picture, path, &error);
        ::umask(previous);

        QVERIFY2(written, qPrintable(error));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), expectedMode);
        const QImage back(path);
        QCOMPARE(back.size(), picture.size());
        QCOMPARE(back.pixel(3, 3), qRgb(200, 30, 40));
        // After a successful write, no ".part" file may remain beside the result.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }
};

QTEST_GUILESS_MAIN(TestGifWriter)
#include "tst_gifwriter.moc"
