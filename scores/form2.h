#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

// The results window. Loading it computes the game's score into the shared
// state and shows the time, the states wrong, both bonuses and the score.
// It deletes itself when closed, so every showing computes afresh.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    explicit Form2(QWidget *owner);

    // Label2(0) is the heading, 1 to 5 the result lines.
    QLabel *label2(int index) const { return m_label2.at(index); }
    QPushButton *command2() const { return m_command2; }
    // "Review", shown beside "Ok" when the game had a wrong answer.
    QPushButton *reviewButton() const { return m_review; }

signals:
    // The player chose, in the review, to practise the misses; the window closes.
    void practiceRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showReview();

    std::array<QLabel *, 6> m_label2{};
    QPushButton *m_command2 = nullptr;
    QPushButton *m_review = nullptr;
};
