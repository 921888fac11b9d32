/*
 * Qt Test suite for the platform layer: reading pictures by content and choosing a copy drawn for
 * the screen's ratio, ending the program with a message when a picture cannot be shown,
 * halves-to-even rounding, a settings store that ignores the case of names, the game's key codes,
 * and picture boxes with their control arrays. initTestCase points the INI user path of QSettings
 * at a temporary folder kept for the whole run, so every settings test reads and writes there.
 * Settings written by one test stay visible to later ones, which is why each test writes the
 * entries it then reads.
 */
#include "controlarray.h"
#include "failure.h"
#include "picturebox.h"
#include "pictureratio.h"
#include "picturereader.h"
#include "rounding.h"
#include "settingsstore.h"
#include "windowservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If the temporary folder could not be made, every settings test below would touch the
        // user's real files, so the run stops here.
        QVERIFY(m_settingsFolder.isValid());
        // The settings tests expect the store's files under this folder, for example
        // Tarvolo/Broken.ini for the name Broken.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsFolder.path());
    }

    // Pictures are read in the format their names give, and by their
    // contents when the name is wrong or says nothing.
    void picturesAreReadWhateverTheirNamesSay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("png");
        QTest::newRow("PNG named .png") << "a.png" << true;
        QTest::newRow("PNG named .gif") << "b.gif" << true;
        QTest::newRow("PNG named .PNG") << "c.PNG" << true;
        // With no suffix at all, only the file's contents can tell the reader that this is a PNG.
        QTest::newRow("PNG without a suffix") << "d" << true;
        // The .png name must not make text decode: this row expects a null picture and an error.
        QTest::newRow("garbage named .png") << "e.png" << false;
    }

    void picturesAreReadWhateverTheirNamesSay()
    {
        QFETCH(QString, name);
        QFETCH(bool, png);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (png) {
            QImage picture(7, 5, QImage::Format_RGB32);
            picture.fill(qRgb(10, 200, 30));
            // The format is given outright, so the bytes are PNG whatever the suffix of the name
            // says.
            QVERIFY(picture.save(path, "PNG"));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture at all");
        }
        QString error;
        // The ratio 1 asks for the picture as drawn for an ordinary screen.
        const QImage read = PictureRatio::read(path, 1, &error);
        // A null picture and a non-empty error come together, and so do a good picture and no
        // error.
        QCOMPARE(read.isNull(), !png);
        QCOMPARE(error.isEmpty(), png);
        if (png) {
            QCOMPARE(read.size(), QSize(7, 5));
            // The centre colour shows the pixels were decoded, not just the size read from the
            // header.
            QCOMPARE(read.pixel(3, 2), qRgb(10, 200, 30));
        }
    }

    // Whichever way a picture is read to be shown, one that is missing or
    // does not decode ends the program with the same message naming it; a
    // paint is let finish first.
    void unreadablePictureEndsTheProgramNamingIt_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("present");
        // Six rows: each of the three ways once with no file and once with a file that exists but
        // is broken.
        for (const char *way : {"reader", "picture box", "while painting"})
            for (const bool present : {false, true})
                QTest::addRow("%s, %s", way, present ? "broken" : "missing") << QString::fromLatin1(way) << present;
    }

    void unreadablePictureEndsTheProgramNamingIt()
    {
        QFETCH(QString, way);
        QFETCH(bool, present);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("7.gif"));
        if (present) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The text starts like a GIF, so the contents claim that format but there is nothing
            // to decode.
            file.write("GIF89a, and then nothing of a picture");
        }
        QString reported;
        // The handler throws so the fatal path unwinds back into this test instead of ending the
        // test program; reported keeps the message.
        setFatalErrorHandler([&reported](const QString &description) {
            reported = description;
            throw std::runtime_error("the program ends");
        });
        bool ended = false;
        try {
            if (way == QLatin1String("reader")) {
                PictureReader::image(path, 1);
            } else if (way == QLatin1String("picture box")) {
                // The box is put in a shown window before it loads, as it would be on screen.
                QWidget window;
                auto *box = new PictureBox(&window);
                window.show();
                box->loadPicture(path);
            } else {
                // While painting, the read gives a null picture and reports nothing yet; the
                // failure comes only when posted events are delivered after the paint.
                const QImage none = PictureReader::imageWhilePainting(path, 1);
                QVERIFY(none.isNull());
                QVERIFY(reported.isEmpty());
                // Delivering the posted events runs the deferred report, and the handler's throw
                // comes out of this call.
                QCoreApplication::sendPostedEvents();
            }
        } catch (const std::runtime_error &) {
            ended = true;
        }
        // The default handler comes back before any check can fail, so later tests are not ended
        // by a throw.
        setFatalErrorHandler({});
        QVERIFY(ended);
        // Only the start of the message is fixed: the path in native separators, in quotes; what
        // follows the colon may vary.
        QVERIFY2(reported.startsWith(QStringLiteral("Cannot load the picture \"%1\": ").arg(QDir::toNativeSeparators(path))),
                 qPrintable(reported));
    }

    // A prescaled copy is shown only on a screen of exactly its ratio, read
    // ahead or not; other ratios scale the 2x drawing as before.
    void prescaledCopyServesOnlyItsRatio_data()
    {
        QTest::addColumn<qreal>("screenRatio");
        QTest::addColumn<bool>("readAhead");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QRgb>("colour");
        // The 1x and 2x files are red and the 1.5x file is blue, so the colour shows which file
        // was shown.
        const QRgb drawn = qRgb(200, 20, 20), prescaled = qRgb(20, 20, 200);
        // 4 x 2 logical pixels at 1.5 is 6 x 3, the blue copy's own size.
        QTest::newRow("1.5, its ratio") << qreal(1.5) << false << QSize(6, 3) << prescaled;
        QTest::newRow("1.5, read ahead") << qreal(1.5) << true << QSize(6, 3) << prescaled;
        // At 1.25 no copy exists, so the red drawing is scaled to 5 x 3.
        QTest::newRow("1.25, no copy for it") << qreal(1.25) << false << QSize(5, 3) << drawn;
        // At 1.4 the size comes out 6 x 3, the same as the blue copy, but the red colour shows the
        // copy is not used for a near ratio.
        QTest::newRow("1.4, between") << qreal(1.4) << true << QSize(6, 3) << drawn;
        QTest::newRow("2, drawn") << qreal(2) << false << QSize(8, 4) << drawn;
    }

    void prescaledCopyServesOnlyItsRatio()
    {
        QFETCH(qreal, screenRatio);
        QFETCH(bool, readAhead);
        QFETCH(QSize, pixels);
        QFETCH(QRgb, colour);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("p.png"));
        // Each file is 4 x 2 logical pixels times its ratio; QSize times a real rounds, so 1.5
        // gives 6 x 3.
        for (const auto &[ratio, fill] : {std::pair{1.0, qRgb(200, 20, 20)}, {2.0, qRgb(200, 20, 20)}, {1.5, qRgb(20, 20, 200)}}) {
            QImage picture(QSize(4, 2) * ratio, QImage::Format_RGB32);
            picture.fill(fill);
            QVERIFY(picture.save(PictureRatio::fileAt(path, ratio), "PNG"));
        }
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("p@1.5x.png"))));
        if (readAhead)
            PictureRatio::readAhead({path}, screenRatio);
        const QImage read = PictureRatio::read(path, screenRatio);
        QCOMPARE(read.size(), pixels);
        // The picture carries the screen's ratio, so it is shown at 4 x 2 logical pixels whichever
        // file it came from.
        QCOMPARE(read.devicePixelRatio(), screenRatio);
        QCOMPARE(read.pixel(read.width() / 2, read.height() / 2), colour);
    }

    void nearestEvenRoundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // Exact halves go to the even neighbour: 546.5 down to 546, 547.5 up to 548.
        QTest::newRow("546.5") << 546.5 << 546.0;
        QTest::newRow("547.5") << 547.5 << 548.0;
        QTest::newRow("6.5") << 6.5 << 6.0;
        QTest::newRow("19.5") << 19.5 << 20.0;
        // A negative half also goes to the even neighbour, -2.
        QTest::newRow("-2.5") << -2.5 << -2.0;
        // Values only close to a half or a whole number round to the nearest as usual.
        QTest::newRow("133.0001") << 133.0001 << 133.0;
        QTest::newRow("146.9999") << 146.9999 << 147.0;
    }
    void nearestEvenRoundsHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        // nearestEven gives a double, compared here exactly with the whole number expected.
        QCOMPARE(nearestEven(value), expected);
    }

    void settingWrittenInOneCaseIsReadInAnother()
    {
        // Section and key are written in one case and read back in others below.
        SettingsStore::write("VIRadozi", "properties", "myBrightness", "0.95");
        QCOMPARE(SettingsStore::read("VIRadozi", "Properties", "mybrightness", "1"), QString("0.95"));
        // readNumber turns the stored text into a number.
        QCOMPARE(SettingsStore::readNumber("VIRadozi", "PROPERTIES", "MyBrightness", 1.0), 0.95);
        // Writing under other capitals replaces the same entry, as the read that follows gets the
        // new value.
        SettingsStore::write("VIRadozi", "Properties", "MYBRIGHTNESS", "1.05");
        QCOMPARE(SettingsStore::read("VIRadozi", "properties", "myBrightness", "1"), QString("1.05"));
    }

    void missingEntryGivesDefault()
    {
        // Each kind of read gives back the caller's default for an entry never written.
        QCOMPARE(SettingsStore::read("VIRadozi", "Properties", "nosuchkey", "dflt"), QString("dflt"));
        QCOMPARE(SettingsStore::readFlag("VIRadozi", "Properties", "nosuchflag", true), true);
        QCOMPARE(SettingsStore::readNumber("VIRadozi", "Properties", "nosuchnumber", 1.0), 1.0);
    }

    void textsRoundTripUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("flag") << "True";
        // Commas, quotes, a semicolon and an equals sign are all kept as plain characters of the
        // value.
        QTest::newRow("comma and quotes") << "a, \"b\"; c=d";
        // Blanks at both ends survive the round trip.
        QTest::newRow("leading blanks") << "  x  ";
        QTest::newRow("unicode") << QString::fromUtf8("Zoë – 東京");
    }
    void textsRoundTripUnchanged()
    {
        QFETCH(QString, text);
        SettingsStore::write("VIRadozi", "properties", "roundtrip", text);
        QCOMPARE(SettingsStore::read("VIRadozi", "Properties", "roundtrip", QString()), text);
    }

    void garbledValuesReadAsDefault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "maybe";
        QTest::newRow("number for a flag") << "-1x";
        // inf is refused as a number even though it names an infinite value, so the default comes
        // back.
        QTest::newRow("infinity") << "inf";
    }
    void garbledValuesReadAsDefault()
    {
        QFETCH(QString, text);
        SettingsStore::write("VIRadozi", "properties", "garbled", text);
        // Reading with both defaults shows the default is returned, not a fixed false or true.
        QCOMPARE(SettingsStore::readFlag("VIRadozi", "Properties", "garbled", true), true);
        QCOMPARE(SettingsStore::readFlag("VIRadozi", "Properties", "garbled", false), false);
        QCOMPARE(SettingsStore::readNumber("VIRadozi", "Properties", "garbled", 1.0), 1.0);
    }

    void flagsAndNumbersAreStoredAsText()
    {
        SettingsStore::writeFlag("VIRadozi", "properties", "leavenames", false);
        // A flag is stored as the text False, capitalised.
        QCOMPARE(SettingsStore::read("VIRadozi", "Properties", "leavenames", QString()), QString("False"));
        QCOMPARE(SettingsStore::readFlag("VIRadozi", "Properties", "leavenames", true), false);
        SettingsStore::writeNumber("VIRadozi", "properties", "myBrightness", 0.95 * 1.05);
        // The product is written as 0.9975, the text the test expects, not a longer spelling of
        // the double.
        QCOMPARE(SettingsStore::read("VIRadozi", "Properties", "mybrightness", QString()), QString("0.9975"));
    }

    void flagsReadTogetherAsEachAlone()
    {
        SettingsStore::writeFlag("VIRadozi", "properties", "leavenames", false);
        SettingsStore::write("VIRadozi", "properties", "leavestates", "maybe");
        // Each pair is a name and its default; the results come back in the order asked, and the
        // same entry asked twice in other capitals is read twice.
        const QList<bool> flags = SettingsStore::readFlags(
            "VIRadozi", "Properties", {{"LeaveNames", true}, {"leavestates", true}, {"nosuchflag", false}, {"leavenames", true}});
        // LeaveNames is false as stored, leavestates holds maybe and gives its default true,
        // nosuchflag gives false, and leavenames again gives false.
        QCOMPARE(flags, (QList<bool>{false, true, false, false}));
    }

    // Files the store must not read: each one holds "leavenames=False", so a
    // read that took it in would give false instead of the default.
    void unreadableFilesReadAsAbsentAndStayUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("pipe");
        const QByteArray entry = "[properties]\nleavenames=False\n";
        // The entry comes first, then one MiB of ';' comment characters, so the file is over the
        // size the store accepts.
        QTest::newRow("over 1 MB") << entry + QByteArray(1024 * 1024, ';') + '\n' << false;
        // A FIFO with no writer: opening it for reading would wait for ever, so the store must not
        // wait on it.
        QTest::newRow("a pipe nobody writes to") << QByteArray() << true;
        QTest::newRow("does not parse: a section header left open") << QByteArray("[properties\nleavenames=False\n") << false;
    }
    void unreadableFilesReadAsAbsentAndStayUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, pipe);
        // The store's file for the name Broken lives in the Tarvolo folder under the settings path
        // set in initTestCase.
        const QString folder = m_settingsFolder.filePath(QStringLiteral("Tarvolo"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("Broken.ini"));
        if (pipe) {
            // mkfifo makes a named pipe where the file would be, readable and writable by its
            // owner.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        } else {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        // Both the single read and the list read must treat the file as absent and give the
        // default.
        QCOMPARE(SettingsStore::readFlag("Broken", "Properties", "leavenames", true), true);
        QCOMPARE(SettingsStore::readFlags("Broken", "Properties", {{"leavenames", true}}), QList<bool>{true});
        // A write to an unreadable file must leave it as it was rather than replacing it.
        SettingsStore::writeFlag("Broken", "properties", "leavenames", true);
        const QFileInfo after(file);
        if (pipe) {
            // The pipe is still not a regular file, so the write did not put a new file in its
            // place.
            QVERIFY(!after.isFile());
        } else {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            // The file's bytes are exactly those written before the store was used.
            QCOMPARE(in.readAll(), content);
        }
        // Removing the file leaves the next row a clean start; a FIFO left behind would be opened
        // by the next row's write.
        QFile::remove(file);
    }

    // Files written by hand: names in any case, values read as written.
    void handWrittenFilesAreReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Only the first equals sign splits key from value; later ones stay in the value.
        QTest::newRow("section and key capitalised") << QByteArray("[Scores]\nServer=host=db dbname=t\n")
                                                   << "Scores" << "server" << "host=db dbname=t";
        QTest::newRow("read in another case") << QByteArray("[SCORES]\nSERVER=classdb\n") << "scores" << "Server"
                                              << "classdb";
        // Unquoted commas and runs of blanks inside the value are kept as written, not split into
        // a list.
        QTest::newRow("unquoted commas") << QByteArray("[scores]\nserver=host=a,b  port=5432,  5433 dbname=t\n")
                                         << "Scores" << "server" << "host=a,b  port=5432,  5433 dbname=t";
        // Blanks around the equals sign are dropped and the surrounding quotes removed.
        QTest::newRow("quoted commas") << QByteArray("[scores]\nserver = \"host=a,b\"\n") << "Scores" << "server"
                                       << "host=a,b";
        // A semicolon inside a value starts no comment, and a backslash is no escape.
        QTest::newRow("semicolon and backslash") << QByteArray("[scores]\nserver=a;b\\c\n") << "Scores" << "server"
                                                 << "a;b\\c";
        // The byte order mark, comment lines starting with ';' or '#', a comment after the section
        // header and CRLF endings are all skipped.
        QTest::newRow("comments, CRLF and a byte order mark")
            << QByteArray("\xEF\xBB\xBF; options\r\n[Properties]  ; the board\r\n# dimmer\r\nMyBrightness=0.9\r\n")
            << "properties" << "mybrightness" << "0.9";
    }
    void handWrittenFilesAreReadAsWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString folder = m_settingsFolder.filePath(QStringLiteral("Tarvolo"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("HandWritten.ini"));
        {
            QFile out(file);
            // Truncate clears what an earlier row left in the file.
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(content);
        }
        // The first read comes before the store has written anything to the file.
        QCOMPARE(SettingsStore::read("HandWritten", section, key, "default"), expected);
        // A write of another entry keeps the value, and a write of the entry
        // itself replaces it rather than adding a second one.
        SettingsStore::writeFlag("HandWritten", "properties", "leavenames", false);
        QCOMPARE(SettingsStore::read("HandWritten", section, key, "default"), expected);
        // The entry is written again under other capitals than the file uses.
        SettingsStore::write("HandWritten", section.toLower(), key.toUpper(), "new, value");
        QCOMPARE(SettingsStore::read("HandWritten", section.toUpper(), key.toLower(), "default"), QString("new, value"));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The new text appears exactly once in the file, so the old line was replaced, not joined
        // by a second one.
        QCOMPARE(QString::fromUtf8(in.readAll()).count(QStringLiteral("new, value")), 1);
        // The flag written earlier is still there after the later write.
        QCOMPARE(SettingsStore::readFlag("HandWritten", "Properties", "LeaveNames", true), false);
        QFile::remove(file);
    }

    void keyCodesOfTheGame_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 13;
        // The keypad's Enter gives the same code as the main Return key.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13;
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << 27;
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 107;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 109;
        // Minus and plus on the main keys give 0; only the keypad versions have codes here.
        QTest::newRow("main minus") << int(Qt::Key_Minus) << int(Qt::NoModifier) << 0;
        QTest::newRow("main plus") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << 112;
        // A letter has no code of its own in the game.
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
    }
    void keyCodesOfTheGame()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        // keyCode looks only at the key and modifiers, so a bare event with no window is enough.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(WindowServices::keyCode(&event), code);
    }

    void loadedMembersAreHiddenCopiesOfMemberZero()
    {
        QWidget container;
        auto *member0 = new PictureBox(&container);
        member0->setGeometry(10, 20, 30, 40);
        member0->setBackColor(QColor(164, 160, 164));
        QPixmap picture(5, 5);
        picture.fill(Qt::red);
        member0->setPicture(picture);
        // The array is built around the designed box, which becomes its member 0.
        ControlArray<PictureBox> boxes(member0);
        container.show();

        // Member 3 is loaded without members 1 and 2.
        PictureBox *copy = boxes.load(3);
        QCOMPARE(copy->parentWidget(), &container);
        QCOMPARE(copy->index(), 3);
        // The copy takes member 0's parent, place, back colour and picture.
        QCOMPARE(copy->geometry(), member0->geometry());
        QCOMPARE(copy->backColor(), QColor(164, 160, 164));
        QCOMPARE(copy->picture().toImage(), picture.toImage());
        // A loaded member starts hidden even though its parent is shown.
        QVERIFY(!copy->isVisible());
        // Loading member 3 did not fill in the members below it.
        QVERIFY(!boxes.isLoaded(2));

        // QPointer turns null when the widget is deleted, which shows unload destroyed it.
        QPointer<PictureBox> watch(copy);
        boxes.unload(3);
        QVERIFY(watch.isNull());
        QVERIFY(!boxes.isLoaded(3));
        boxes.unload(0); // member 0 belongs to the design and stays
        QVERIFY(boxes.isLoaded(0));
    }

    void clickReportsTheMemberIndexOnlyInsideTheShape()
    {
        QWidget window;
        window.resize(100, 100);
        // The second argument is the member index that clicked reports.
        auto *box = new PictureBox(&window, 7);
        box->setGeometry(0, 0, 100, 100);
        // The mask leaves only the left 50 columns of the box as its shape.
        box->setMask(QRegion(0, 0, 50, 100)); // left half only
        window.show();
        // Clicks are sent only once the window is on screen, so they reach the box.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(box, &PictureBox::clicked);

        // Positions are in the window, which the box fills from its corner.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 50));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toInt(), 7);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(80, 50));
        // A click outside the mask adds no signal: the count stays 1.
        QCOMPARE(clicks.count(), 1);
    }

    // A box sized to its picture takes the picture's size as the screen shows
    // it, whatever the ratio it was drawn for: on a 2x screen a 66 x 21 button
    // is a picture of 132 x 42 pixels.
    void autoSizeTakesThePicturesShownSize_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("sunken");
        QTest::addColumn<QSize>("boxSize");
        QTest::newRow("1x") << 1.0 << false << QSize(66, 21);
        QTest::newRow("1.5x") << 1.5 << false << QSize(66, 21);
        QTest::newRow("2x") << 2.0 << false << QSize(66, 21);
        // The sunken border adds 4 to each side's length: 66 x 21 becomes 70 x 25.
        QTest::newRow("2x sunken") << 2.0 << true << QSize(70, 25);
    }

    void autoSizeTakesThePicturesShownSize()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, sunken);
        QFETCH(QSize, boxSize);
        // At 1.5, 21 times 1.5 is 31.5, which rounds to 32 pixels, yet the box still comes out 21
        // high.
        QPixmap picture(qRound(66 * ratio), qRound(21 * ratio));
        // The ratio set on the pixmap is what tells the box its shown size.
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::blue);
        PictureBox box;
        box.setBorder(sunken ? PictureBox::Border::Sunken : PictureBox::Border::None);
        box.setAutoSize(true);
        box.setPicture(picture);
        QCOMPARE(box.size(), boxSize);
    }

    void copyPictureFromDrawsAtThePixel()
    {
        PictureBox face, digit;
        QPixmap black(20, 10);
        black.fill(Qt::black);
        face.setPicture(black);
        QPixmap green(3, 2);
        green.fill(Qt::green);
        digit.setPicture(green);
        // The 3 x 2 digit is drawn with its corner at 5,7, covering columns 5 to 7 and rows 7 and
        // 8.
        face.copyPictureFrom(digit, QPoint(5, 7));
        const QImage result = face.picture().toImage();
        QCOMPARE(QColor(result.pixel(5, 7)), QColor(Qt::green));
        QCOMPARE(QColor(result.pixel(7, 8)), QColor(Qt::green));
        // Column 4 and column 8 lie just left and right of the digit and keep the face's black.
        QCOMPARE(QColor(result.pixel(4, 7)), QColor(Qt::black));
        QCOMPARE(QColor(result.pixel(8, 7)), QColor(Qt::black));
    }

private:
    // The folder lives as long as the test object, so settings persist across all tests and are
    // removed at the end.
    QTemporaryDir m_settingsFolder;
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
