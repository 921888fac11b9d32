#pragma once

#include <QWidget>

class PictureBox;

// One control made of the two faces of a pair (raised and pressed button,
// empty and crossed box), of which one shows at a time. The pair holds the
// keyboard focus for both faces and hands its keys to the face shown, so the
// focus stays on the control when its faces swap; a screen reader meets the
// pair alone, as the face shown, and hears its checked state change rather
// than the focus move. It draws nothing and lets the mouse through.
class FacePair : public QWidget
{
    Q_OBJECT

public:
    FacePair(PictureBox *first, PictureBox *second);

    PictureBox *shownFace() const;
    PictureBox *face(int member) const { return member == 0 ? m_first : m_second; }

    // The pair a face belongs to; null for a face of none.
    static FacePair *of(const QWidget *face);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    PictureBox *m_first;
    PictureBox *m_second;
};
