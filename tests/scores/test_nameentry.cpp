/*
 * Tests Form2b, the dialog that asks for a name after a high score: its fixed layout, its texts,
 * and how the typed text reaches game().playerName. init resets the shared game state before each
 * test, so every test sets the earlier name it compares against. Interactive tests queue a
 * callback with answerModal, which drives the dialog while WindowServices::showModal shows it. A
 * QPointer then shows whether the dialog was deleted after closing. Confirming by Enter, by Ok, or
 * by calling confirm() stores the text unchanged, while Escape and the close box leave the earlier
 * name in place.
 */
#include "form2b.h"
#include "gamestate.h"
#include "modalanswer.h"
#include "windowservices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestNameEntry : public QObject
{
    Q_OBJECT

private slots:
    void init() { game() = GameState{}; }

    void design()
    {
        QWidget owner;
        Form2b entry(&owner);
        QCOMPARE(entry.windowTitle(), QStringLiteral("Good score!"));
        QCOMPARE(entry.size(), QSize(174, 122));
        // Equal minimum and maximum sizes keep the dialog from being resized.
        QCOMPARE(entry.minimumSize(), entry.maximumSize());
        QVERIFY(!(entry.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(entry.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(entry.parentWidget(), &owner); // owned: no task bar entry of its own
        QCOMPARE(entry.label1()->text(),
                 QStringLiteral("Congratulations! You've got a high score. Please enter your name:"));
        QVERIFY(entry.label1()->wordWrap());
        QCOMPARE(entry.text1()->geometry(), QRect(16, 61, 145, 19));
        QVERIFY(entry.text1()->text().isEmpty());
        QCOMPARE(entry.command1()->text(), QStringLiteral("Ok"));
        QCOMPARE(entry.command1()->geometry(), QRect(60, 94, 57, 17));
        // Tab from the text box lands on Ok, which the "Tab to Ok, Enter" row relies on.
        QCOMPARE(entry.text1()->nextInFocusChain(), entry.command1());
        for (QWidget *control : {static_cast<QWidget *>(entry.label1()), static_cast<QWidget *>(entry.text1()),
                                 static_cast<QWidget *>(entry.command1())})
            QVERIFY(!control->accessibleName().isEmpty());
    }

    void confirmStoresTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("confirmBy"); // Enter in the text box, a click on Ok, Enter on the focused Ok
        QTest::newRow("Enter") << QString("Ann") << "Enter";
        QTest::newRow("Ok") << QString("Ann") << "click";
        // Even an empty name replaces "earlier" once confirmed.
        QTest::newRow("empty, Enter") << QString() << "Enter";
        QTest::newRow("blanks kept") << QString("  Bo b  ") << "click";
        QTest::newRow("Tab to Ok, Enter") << QString("Cy") << "Tab Enter";
    }
    void confirmStoresTheTextAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, confirmBy);
        // Set beforehand so the final comparison shows that confirming overwrote it.
        game().playerName = QStringLiteral("earlier");
        QWidget owner;
        // QPointer becomes null when the dialog is deleted, which is how the test checks that it
        // was unloaded.
        QPointer<Form2b> entry = new Form2b(&owner);
        bool focusInText = false;
        answerModal<Form2b>([&](Form2b *shown) {
            // Taken before typing, so it shows where focus stood when the dialog opened.
            focusInText = QApplication::focusWidget() == shown->text1();
            QTest::keyClicks(shown->text1(), typed);
            if (confirmBy == "Enter") {
                QTest::keyClick(shown->text1(), Qt::Key_Return);
            } else if (confirmBy == "click") {
                QTest::mouseClick(shown->command1(), Qt::LeftButton);
            } else {
                QTest::keyClick(shown->text1(), Qt::Key_Tab);
                // After Tab, focus is on Ok, so Return goes to the button and not the text box.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            // Closing an unconfirmed dialog ends the modal loop so the test cannot hang. The name
            // comparison then fails instead.
            if (shown->isVisible())
                shown->close(); // not confirmed: the name stays "earlier"
        });
        WindowServices::showModal(entry);
        QVERIFY(focusInText);
        QVERIFY(entry.isNull()); // unloaded after use
        QCOMPARE(game().playerName, typed);
    }

    void longNameIsNotCut()
    {
        QWidget owner;
        Form2b entry(&owner);
        // 100000 characters through confirm() directly, with no dialog shown; the stored length
        // must match exactly.
        const QString name(100000, QChar('N'));
        entry.text1()->setText(name);
        entry.confirm();
        QCOMPARE(game().playerName.size(), name.size());
    }

    void closeBoxKeepsTheEarlierName_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::newRow("after an entry") << QString("Ann");
        // An empty earlier name must stay empty, not take the unconfirmed text.
        QTest::newRow("first of the run") << QString();
    }
    void closeBoxKeepsTheEarlierName()
    {
        QFETCH(QString, earlier);
        game().playerName = earlier;
        QWidget owner;
        QPointer<Form2b> entry = new Form2b(&owner);
        bool openAfterEscape = false;
        answerModal<Form2b>([&openAfterEscape](Form2b *shown) {
            QTest::keyClicks(shown->text1(), "typed but not confirmed");
            // The dialog must stay open after Escape, and only the close box then ends it.
            QTest::keyClick(shown, Qt::Key_Escape); // not a way out
            openAfterEscape = shown->isVisible();
            shown->close();
        });
        WindowServices::showModal(entry);
        QVERIFY(openAfterEscape);
        QVERIFY(entry.isNull());
        QCOMPARE(game().playerName, earlier);
    }
};

QTEST_MAIN(TestNameEntry)
#include "test_nameentry.moc"
