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

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::array<QLabel *, 6> m_label2{};
    QPushButton *m_command2 = nullptr;
};
