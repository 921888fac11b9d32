// What an ordinary user meets in an installation they may not change: where
// their high scores go, and what they are told about files they may not read.
// Run as root, the test first becomes the user "nobody" (uid 65534), since
// root may write and read everything.
#include "assetpaths.h"
#include "cdibsectionregion.h"
#include "highscorestore.h"
#include "picturebox.h"
#include "regionerror.h"
#include "storefixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool s_unprivileged = false;

// The region file the test writes into the installation, read while the test
// is still root: the source tree may lie in a folder only root can enter.
QByteArray s_squareRegion;

void setMode(const QString &path, mode_t mode)
{
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

class TestSharedInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!s_unprivileged)
            QSKIP("running as root and the user nobody could not be taken on: root may write everywhere");
        QCoreApplication::setApplicationName(QStringLiteral("Tarvolo"));
    }

    void init()
    {
        // The fixture's folder stands for the installation's data folder.
        m_install = std::make_unique<StoreFixture>();
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path()));
    }

    void cleanup()
    {
        // Writable again, so that the temporary folder can be removed.
        setMode(m_install->folder(), 0755);
        m_install.reset();
        m_home.reset();
    }

    void writableProgramFolderKeepsItsOwnFile()
    {
        HighScoreStore::addScore(1, QStringLiteral("Ada"), 900, QStringLiteral("01:10:00"));
        QCOMPARE(AssetPaths::databasePath(), programFile());
        QCOMPARE(m_install->sql(QStringLiteral("SELECT Name FROM pickstates")).toString(), QStringLiteral("Ada"));
        QVERIFY(!QFile::exists(userFile()));
    }

    // Read-only: the folder, or only the file (whose folder then takes no journal either).
    void readOnlyProgramFolderGivesEachPlayerTheirOwnFile_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("folderReadOnly");
        QTest::newRow("read-only folder, no file") << false << true;
        QTest::newRow("read-only folder with a file of scores") << true << true;
        QTest::newRow("read-only file in a writable folder") << true << false;
    }
    void readOnlyProgramFolderGivesEachPlayerTheirOwnFile()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, folderReadOnly);
        if (withFile) {
            HighScoreStore::addScore(2, QStringLiteral("Shipped"), 700, QStringLiteral("02:00:00"));
            setMode(programFile(), 0444);
        }
        const QByteArray before = m_install->fileBytes();
        if (folderReadOnly)
            setMode(m_install->folder(), 0555);

        QCOMPARE(AssetPaths::databasePath(), userFile());
        HighScoreStore::markScoresOld(1); // before every game: failed on a read-only file
        HighScoreStore::addScore(1, QStringLiteral("Player"), 800, QStringLiteral("01:30:00"));
        const QList<ScoreRow> list = HighScoreStore::readScoreList(1);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().name, QStringLiteral("Player"));
        // The program folder's rows are the player's first rows.
        QCOMPARE(HighScoreStore::readScoreList(2).size(), withFile ? 1 : 0);
        QCOMPARE(m_install->fileBytes(), before);
        QCOMPARE(QFile::exists(programFile()), withFile);
    }

    void brokenFilesAreNamedAndNeverRewritten_data()
    {
        QTest::addColumn<bool>("brokenUserFile");
        QTest::newRow("the player's own file") << true;
        QTest::newRow("the program folder's file it would start from") << false;
    }
    void brokenFilesAreNamedAndNeverRewritten()
    {
        QFETCH(bool, brokenUserFile);
        const QByteArray garbage("this is not a database, and it is not to be replaced\n");
        QString broken = programFile();
        if (brokenUserFile) {
            QVERIFY(QDir().mkpath(QFileInfo(userFile()).absolutePath()));
            broken = userFile();
        }
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        file.close();
        setMode(m_install->folder(), 0555);

        try {
            HighScoreStore::markScoresOld(1);
            QFAIL("a broken file was used");
        } catch (const FatalError &error) {
            QVERIFY2(error.description.contains(QDir::toNativeSeparators(broken)), qPrintable(error.description));
        }
        QCOMPARE(m_install->fileBytes(broken), garbage);
        if (!brokenUserFile)
            QVERIFY(!QFile::exists(userFile()));
    }

    void unreadablePictureIsReportedAsPermissionDenied()
    {
        const QString path = QDir(m_install->folder()).filePath(QStringLiteral("0.gif"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, "BMP"));
        setMode(path, 0);
        // A box on the screen reads its picture at once.
        QWidget window;
        auto *box = new PictureBox(&window);
        window.show();
        try {
            box->loadPicture(path);
            QFAIL("an unreadable picture was loaded");
        } catch (const FatalError &error) {
            QVERIFY2(error.description.contains(QStringLiteral("Permission denied")), qPrintable(error.description));
            QVERIFY2(!error.description.contains(QStringLiteral("not found")), qPrintable(error.description));
        }
    }

    void unreadableRegionFileIsReportedAsPermissionDenied()
    {
        const QString path = QDir(m_install->folder()).filePath(QStringLiteral("0.rgn"));
        QVERIFY(!s_squareRegion.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(s_squareRegion), s_squareRegion.size());
        file.close();
        setMode(path, 0);
        cDIBSectionRegion region;
        try {
            region.LoadFromFile(path);
            QFAIL("an unreadable region file was loaded");
        } catch (const RegionError &error) {
            QCOMPARE(error.number(), 70);
            QCOMPARE(error.description(), QStringLiteral("Permission denied"));
        }
    }

private:
    QString programFile() const { return m_install->databaseFile(); }
    QString userFile() const { return QDir(m_home->path()).filePath(QStringLiteral("Tarvolo/highscores.mdb")); }

    std::unique_ptr<StoreFixture> m_install;
    std::unique_ptr<QTemporaryDir> m_home;
};

int main(int argc, char *argv[])
{
    QFile region(QStringLiteral(TARVOLO_SOURCE_DIR "/tests/regions/data/square.rgn"));
    if (region.open(QIODevice::ReadOnly))
        s_squareRegion = region.readAll();
    // Before anything else exists: the whole test runs as that user.
    s_unprivileged = ::geteuid() != 0
        || (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0);
    QApplication app(argc, argv);
    TestSharedInstall test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedinstall.moc"
