#include "form2.h"

#include "fonts.h"
#include "gameresult.h"
#include "gamestate.h"
#include "reviewwindow.h"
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
    // A practice round is not scored and never stored; the caption says so.
    setWindowTitle(game().isPracticeRound() ? QStringLiteral("Practice") : QStringLiteral("Your Score"));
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

    // Beside "Ok", in its look; only a game with misses has something to review.
    m_review = new SharedLookButton(QStringLiteral("Review"), this);
    m_review->setObjectName(QStringLiteral("Review"));
    m_review->setGeometry(209, 192, 60, 30);
    m_review->setAccessibleName(QStringLiteral("Review"));
    m_review->setVisible(game().answerRecord.hasMisses());
    connect(m_review, &QPushButton::clicked, this, &Form2::showReview);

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

void Form2::showReview()
{
    ReviewWindow review(this);
    if (review.exec() != ReviewWindow::PracticeChosen) {
        // Back from the review, Enter is "Ok" again, not another review.
        m_command2->setFocus(Qt::OtherFocusReason);
        return;
    }
    emit practiceRequested();
    close();
}

void Form2::keyPressEvent(QKeyEvent *event)
{
    // Escape is "Ok", as Enter is through the default button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_command2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
