#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The name entry after a qualifying score. Enter in the text box or "Ok"
// puts the text, exactly as typed, into the shared playerName; the close box
// leaves playerName as it was. It deletes itself when closed.
class Form2b : public QDialog
{
    Q_OBJECT

public:
    explicit Form2b(QWidget *owner);

    QLabel *label1() const { return m_label1; }
    QLineEdit *text1() const { return m_text1; }
    QPushButton *command1() const { return m_command1; }

    void confirm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_command1 = nullptr;
};
