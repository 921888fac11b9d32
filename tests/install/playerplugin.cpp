// A player for the installed program, loaded into it by Qt's own plugin
// mechanism (QT_QPA_GENERIC_PLUGINS=tarvoloplayer), so the program under test
// is exactly the one installed. It plays one Pick States game through the
// windows a player sees, finding them by their class and accessible names:
// the menu, the board (every asked state clicked inside its outline), the
// results, the name entry and the high-score window; then it leaves by Exit.
// Each step is printed to standard error for the test to follow.
#include <QApplication>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

namespace {

void report(const char *step)
{
    std::fprintf(stderr, "tarvolo-player: %s\n", step);
    std::fflush(stderr);
}

bool isA(const QWidget *widget, const char *className)
{
    return widget && qstrcmp(widget->metaObject()->className(), className) == 0;
}

QWidget *visibleNamed(QWidget *window, const QString &name)
{
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children)
        if (child->isVisible() && child->accessibleName() == name)
            return child;
    return nullptr;
}

// Clicks a shaped window at a point of its outline that nothing else covers.
bool clickInsideOutline(QWidget *board, QWidget *target)
{
    const QRegion outline = target->mask().isEmpty() ? QRegion(target->rect()) : target->mask();
    for (const QRect &part : outline) {
        const QPoint onBoard = target->mapTo(board, part.center());
        if (board->childAt(onBoard) == target) {
            QTest::mouseClick(target, Qt::LeftButton, {}, part.center());
            return true;
        }
    }
    return false;
}

class Player : public QObject
{
public:
    Player()
    {
        m_name = qEnvironmentVariable("TARVOLO_PLAYER_NAME", QStringLiteral("Player"));
        connect(&m_timer, &QTimer::timeout, this, &Player::look);
        m_timer.start(20);
    }

private:
    void look()
    {
        if (m_busy)
            return;
        m_busy = true;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            atMenu();
        else if (isA(modal, "Form1"))
            playBoard(modal);
        else if (isA(modal, "Form2"))
            closeResults(modal);
        else if (isA(modal, "Form2b"))
            enterName(modal);
        else if (isA(modal, "HighScores"))
            closeScores(modal);
        m_busy = false;
    }

    void atMenu()
    {
        QWidget *menu = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (isA(window, "Form3") && window->isVisible())
                menu = window;
        if (!menu)
            return;
        const char *button = !m_started ? "Pick States" : m_scoresSeen && !m_left ? "Exit" : nullptr;
        if (!button)
            return;
        if (QWidget *face = visibleNamed(menu, QString::fromLatin1(button))) {
            report(m_started ? "exit" : "game started");
            m_started = true;
            m_left = m_scoresSeen;
            // The game runs inside the button's click: click from the event
            // loop, so that this player keeps looking meanwhile.
            QTimer::singleShot(0, face, [face] { QTest::mouseClick(face, Qt::LeftButton); });
        }
    }

    // The name plate shows the asked state; the state window and its star
    // carry the state's name.
    void playBoard(QWidget *board)
    {
        if (!board->isVisible())
            return;
        QHash<QString, QWidget *> shapes;
        for (QWidget *child : board->findChildren<QWidget *>())
            if (isA(child, "PictureBox") && child->isVisible() && !child->accessibleName().isEmpty()
                && !child->mask().isEmpty())
                shapes.insert(child->accessibleName(), child);
        for (QLabel *label : board->findChildren<QLabel *>()) {
            QWidget *asked = shapes.value(label->text());
            if (label->isVisible() && asked && label->text() != m_lastAsked) {
                m_lastAsked = label->text();
                clickInsideOutline(board, asked);
                return;
            }
        }
    }

    void closeResults(QWidget *results)
    {
        if (auto *ok = results->findChild<QPushButton *>()) {
            report("results shown");
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    }

    void enterName(QWidget *entry)
    {
        if (auto *text = entry->findChild<QLineEdit *>()) {
            report("name entry shown");
            QTest::keyClicks(text, m_name);
            QTest::keyClick(text, Qt::Key_Return);
        }
    }

    void closeScores(QWidget *scores)
    {
        if (!scores->isVisible())
            return;
        if (visibleNamed(scores, QStringLiteral("Name, row 1: %1").arg(m_name)))
            report("high-score window shows the new row");
        else
            report("high-score window shown without the new row");
        m_scoresSeen = true;
        scores->close();
    }

    QTimer m_timer;
    QString m_name;
    QString m_lastAsked;
    bool m_busy = false;
    bool m_started = false;
    bool m_scoresSeen = false;
    bool m_left = false;
};

} // namespace

class PlayerPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "player.json")

public:
    QObject *create(const QString &key, const QString &) override
    {
        return key == QLatin1String("tarvoloplayer") ? new Player : nullptr;
    }
};

#include "playerplugin.moc"
