/*
 * Asks for the player's name after a qualifying score, in a fixed-size dialog that deletes itself
 * when closed. Enter typed in the text box, caught by the event filter, and the "Ok" button both
 * run confirm, which copies the text into the shared game state's playerName and accepts the
 * dialog. Escape is swallowed, so the close box is the only way out that stores no name. The
 * window is centred on every showing.
 */
#include "form2b.h"

#include "fonts.h"
#include "gamestate.h"
#include "scorecolours.h"
#include "sharedlookbutton.h"
#include "windowservices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

Form2b::Form2b(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // The owner must not keep the pointer once the dialog closes; accept and the close box both
    // end in its deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Good score!"));
    setWindowIcon(WindowServices::sharedIcon(QStringLiteral(":/art/crossicon.png")));
    setAccessibleName(windowTitle());
    setFixedSize(174, 122);
    ScoreColours::paintBackground(this);

    m_label1 = new QLabel(QStringLiteral("Congratulations! You've got a high score. Please enter your name:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(16, 8, 145, 65);
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label1->setFont(Fonts::dialogFont(8.25, true));
    ScoreColours::setTextColour(m_label1, ScoreColours::text());
    m_label1->setAccessibleName(m_label1->text());

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(16, 61, 145, 19);
    m_text1->setFont(Fonts::dialogFont(8.25, true));
    m_text1->setMaxLength(std::numeric_limits<int>::max()); // no limit on the name
    QPalette textPalette = m_text1->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    m_text1->setPalette(textPalette);
    m_text1->setAccessibleName(QStringLiteral("Your name"));
    // Lets eventFilter see the box's key presses before the line edit handles them.
    m_text1->installEventFilter(this);

    m_command1 = new SharedLookButton(QStringLiteral("Ok"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(60, 94, 57, 17);
    // Enter on the focused "Ok" presses it, as a focused button does.
    m_command1->setAutoDefault(true);
    m_command1->setAccessibleName(QStringLiteral("Ok"));
    connect(m_command1, &QPushButton::clicked, this, &Form2b::confirm);

    // Focus starts in the text box so typing goes straight into the name, and Tab then reaches
    // "Ok".
    setTabOrder(m_text1, m_command1);
    m_text1->setFocus();
}

void Form2b::confirm()
{
    // Stored exactly as typed, an empty name included; accept then closes and deletes the dialog.
    game().playerName = m_text1->text();
    accept();
}

bool Form2b::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the text box are looked at; returning true consumes the Enter, so
    // neither the box nor the dialog sees it and confirm runs once.
    if (watched == m_text1 && event->type() == QEvent::KeyPress
        && WindowServices::keyCode(static_cast<QKeyEvent *>(event)) == WindowServices::KeyEnter) {
        confirm();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Form2b::keyPressEvent(QKeyEvent *event)
{
    // The close box is the only way out without a name; Escape is not.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form2b::showEvent(QShowEvent *event)
{
    // Centres after the base class has shown the window, on every showing and not just the first.
    QDialog::showEvent(event);
    WindowServices::centreOnScreen(this);
}
