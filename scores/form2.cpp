#include "form2.h"

#include "fonts.h"
#include "gameresult.h"
#include "gamestate.h"
#include "scorecolours.h"
#include "sharedlookbutton.h"
#include "windowservices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
struct LabelPlace
{
    int x, y, width, height;
};
constexpr std::array<LabelPlace, 6> Label2Places{{
    {96, 0, 169, 24},
    {16, 32, 318, 24},
    {16, 64, 318, 23},
    {16, 96, 318, 23},
    {16, 128, 318, 23},
    {16, 160, 318, 23},
}};
} // namespace

Form2::Form2(QWidget *owner)
    : QDialog(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Your Score"));
    setWindowIcon(WindowServices::sharedIcon(QStringLiteral(":/art/icon.png")));
    setAccessibleName(windowTitle());
    resize(353, 231);
    ScoreColours::paintBackground(this);

    for (int i = 0; i < int(m_label2.size()); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        const LabelPlace &place = Label2Places[i];
        label->setGeometry(place.x, place.y, place.width, place.height);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        label->setFont(i == 0 ? Fonts::dialogFont(13.5, true) : Fonts::dialogFont(12));
        ScoreColours::setTextColour(label, ScoreColours::text());
        m_label2[i] = label;
    }
    m_label2[0]->setText(QStringLiteral("Finished!"));

    m_command2 = new SharedLookButton(QStringLiteral("Ok"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setGeometry(152, 192, 49, 30);
    m_command2->setDefault(true);
    m_command2->setAccessibleName(QStringLiteral("Ok"));
    connect(m_command2, &QPushButton::clicked, this, &QDialog::close);

    // Load: the score is computed once, for the game just played.
    const GameResult result = computeGameResult(game());
    game().score = result.score;
    for (int line = 1; line <= 5; ++line) {
        m_label2[line]->setText(result.lines.at(line - 1));
        m_label2[line]->setAccessibleName(result.lines.at(line - 1));
    }
    m_label2[0]->setAccessibleName(m_label2[0]->text());
    m_command2->setFocus();
}

void Form2::keyPressEvent(QKeyEvent *event)
{
    // Only "Ok" and the close box leave the window; Escape is not a way out.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
