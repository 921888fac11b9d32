// Every game played whole from the menu, as a player on a scaled screen plays
// it: the question is read from the board (the name plate, or the state that
// flashes), and each click lands through the window at the middle of what the
// player sees of the control to click. Run once per screen scale
// (QT_SCALE_FACTOR from the test's environment).
#include "fonts.h"
#include "form1.h"
#include "form2.h"
#include "form2b.h"
#include "form3.h"
#include "highscores.h"
#include "menutestenvironment.h"
#include "menuwords.h"
#include "statecatalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <optional>
#include <vector>

namespace {

// The middle of what the player sees of an area of the target (in the
// target's coordinates): of the points where a click through the window
// reaches the target, the one farthest from every point where it would not,
// which lies well inside the shape even where the shape is thin or hollow.
std::optional<QPoint> visibleMiddle(QWidget *target, const QRegion &area, int *seenPoints = nullptr)
{
    QWidget *window = target->window();
    const QRect bounds = area.boundingRect().intersected(target->rect());
    const int width = bounds.width(), height = bounds.height();
    // Steps to the nearest point not seen (city-block distance, in two passes).
    std::vector<int> depth(std::size_t(std::max(0, width * height)), 0);
    auto at = [&](int x, int y) -> int & { return depth[std::size_t(y * width + x)]; };
    auto seen = [&](int x, int y) {
        const QPoint point = bounds.topLeft() + QPoint(x, y);
        return area.contains(point) && window->childAt(target->mapTo(window, point)) == target;
    };
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (seen(x, y)) {
                at(x, y) = 1 + std::min(x > 0 ? at(x - 1, y) : 0, y > 0 ? at(x, y - 1) : 0);
                ++count;
            }
    if (seenPoints)
        *seenPoints = count;
    std::optional<QPoint> deepest;
    int deepestDepth = 0;
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            if (at(x, y) == 0)
                continue;
            at(x, y) = std::min({at(x, y), 1 + (x + 1 < width ? at(x + 1, y) : 0), 1 + (y + 1 < height ? at(x, y + 1) : 0)});
            if (at(x, y) > deepestDepth) {
                deepestDepth = at(x, y);
                deepest = bounds.topLeft() + QPoint(x, y);
            }
        }
    return deepest;
}

// Clicks through the window at the visible middle of an area of the target;
// false when none of it can be seen, or when it must be read and less than
// nine tenths of it can be seen (neighbouring name buttons overlap by a pixel
// or two by design).
bool clickVisibleMiddle(QWidget *target, const QRect &area, bool mustBeRead = false)
{
    int seen = 0;
    const std::optional<QPoint> aim = visibleMiddle(target, area, &seen);
    if (!aim || (mustBeRead && seen * 10 < area.width() * area.height() * 9))
        return false;
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, *aim));
    return true;
}

bool clickVisibleMiddle(QWidget *target)
{
    return clickVisibleMiddle(target, target->rect());
}

// The shown face of a pair of picture boxes with this accessible name.
PictureBox *shownBox(QWidget *window, const QString &name)
{
    for (PictureBox *box : window->findChildren<PictureBox *>())
        if (box->isVisible() && box->accessibleName() == name)
            return box;
    return nullptr;
}

// Plays whatever modal window is up, one step per look: every question of
// the board answered where the player sees its answer, the results read,
// a name entered and the list closed.
class Player : public QObject
{
public:
    Player()
    {
        connect(&m_timer, &QTimer::timeout, this, &Player::look);
        m_timer.start(5);
    }

    int answers = 0;
    QStringList misjudged;   // the questions a click did not answer right
    QStringList unclickable; // the questions whose answer could not be seen or read
    QString wrongLine;       // the results' line of states got wrong
    bool nameEntered = false;
    bool listShown = false;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || m_busy || !modal->isVisible())
            return;
        m_busy = true;
        if (auto *board = qobject_cast<Form1 *>(modal))
            answer(board);
        else if (auto *results = qobject_cast<Form2 *>(modal)) {
            wrongLine = results->label2(2)->text();
            clickVisibleMiddle(results->command2());
        } else if (auto *entry = qobject_cast<Form2b *>(modal)) {
            QTest::keyClicks(entry->text1(), QStringLiteral("Ada"));
            QTest::keyClick(entry->text1(), Qt::Key_Return);
            nameEntered = true;
        } else if (auto *scores = qobject_cast<HighScores *>(modal)) {
            listShown = true;
            scores->close();
        }
        m_busy = false;
    }

    void answer(Form1 *board)
    {
        const GameState &state = game();
        if (state.questionIndex >= StateCount || (state.gameMode == FindAllStates && state.statesRight == StateCount))
            return;
        const QString asked = askedName(board);
        const Integer rightBefore = state.statesRight;
        // A question the player cannot answer, or a game that goes on and
        // on, is given up: the test reports why.
        if (answers == 2 * StateCount) {
            QTest::keyClick(board, Qt::Key_Escape);
            return;
        }
        ++answers;
        if (!clickAnswer(board, asked)) {
            unclickable << asked;
            QTest::keyClick(board, Qt::Key_Escape);
        } else if (game().statesRight != rightBefore + 1) {
            misjudged << asked;
        }
    }

    // The question as the player reads it: the name plate, or in Pick Names
    // the name of the state that flashes.
    static QString askedName(Form1 *board)
    {
        const GameState &state = game();
        if (state.gameMode != PickNames)
            return board->Label3->text();
        for (int n = 0; n < StateCount; ++n)
            if (board->Picture2[n]->accessibleDescription() == QLatin1String("asked"))
                return state.playCapitals ? state.capitalNames[n] : state.stateNames[n];
        return {};
    }

    // In Pick Names the middle of the name picture the player reads; else the
    // middle of the state's visible shape.
    static bool clickAnswer(Form1 *board, const QString &asked)
    {
        const GameState &state = game();
        if (state.gameMode == PickNames) {
            for (int n = 0; n < StateCount; ++n) {
                PictureBox *button = board->Picture3[n];
                if (button->isVisible() && button->accessibleName() == asked) {
                    // The player reads the name before clicking it.
                    const QRect face(QPoint(button->borderWidth(), button->borderWidth()),
                                     button->picture().deviceIndependentSize().toSize());
                    return face == face.intersected(button->rect()) && clickVisibleMiddle(button, face, true);
                }
            }
            return false;
        }
        for (int n = 0; n < StateCount; ++n) {
            if (state.stateNames[n] != asked && state.capitalNames[n] != asked)
                continue;
            PictureBox *shape = board->Picture2[n];
            const std::optional<QPoint> aim = visibleMiddle(shape, shape->mask().isEmpty() ? QRegion(shape->rect()) : shape->mask());
            if (aim)
                QTest::mouseClick(board->windowHandle(), Qt::LeftButton, {}, shape->mapTo(board, *aim));
            return aim.has_value();
        }
        return false;
    }

    QTimer m_timer;
    bool m_busy = false;
};

} // namespace

class TestEveryScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_environment.isValid());
        QVERIFY2(m_environment.linkAssetTree(), "the asset tree has not been generated in the build folder");
        Fonts::install();
    }

    void wholeGameAnsweredRight_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("capitals");
        for (const char *button : {"Pick States", "Find All States", "Pick Names"})
            for (const bool capitals : {false, true})
                QTest::addRow("%s, %s", button, capitals ? "capitals" : "names") << QString::fromLatin1(button) << capitals;
    }

    void wholeGameAnsweredRight()
    {
        QFETCH(QString, button);
        QFETCH(bool, capitals);
        m_environment.reset();
        QFile::remove(QDir(m_environment.programFolder()).filePath(QStringLiteral("highscores.mdb")));
        Form3 menu;
        menu.setProgramEnding([] {});
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(menu.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());

        if (capitals) {
            const QString caption = QString::fromUtf8(MenuWords::OptionCaptions[2].text);
            PictureBox *box = shownBox(&menu, caption);
            QVERIFY(box && !box->isChecked());
            QVERIFY(clickVisibleMiddle(box));
            QVERIFY(shownBox(&menu, caption)->isChecked());
        }
        QCOMPARE(game().playCapitals, capitals);

        Player player;
        PictureBox *gameButton = shownBox(&menu, button);
        QVERIFY(gameButton);
        QVERIFY(clickVisibleMiddle(gameButton));

        QVERIFY2(player.unclickable.isEmpty(), qPrintable(QStringLiteral("not seen, or not readable: ") + player.unclickable.join(u", ")));
        QVERIFY2(player.misjudged.isEmpty(), qPrintable(QStringLiteral("%1 of %2 judged wrong: %3")
                                                            .arg(player.misjudged.size())
                                                            .arg(player.answers)
                                                            .arg(player.misjudged.join(u", "))));
        QCOMPARE(player.answers, int(StateCount));
        QCOMPARE(player.wrongLine, QStringLiteral("0 States wrong = -0 points"));
        QVERIFY(player.nameEntered && player.listShown);
    }

private:
    MenuTestEnvironment m_environment;
};

QTEST_MAIN(TestEveryScale)
#include "tst_everyscale.moc"
