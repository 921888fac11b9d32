#pragma once

#include <QPixmap>
#include <QRegion>
#include <QWidget>

// A picture box: a background colour with a picture drawn from its top-left
// corner, an optional border, and click and mouse-move events that report the
// box's index in its control array. Its shape may be cut by a mask (a window
// region), which limits both drawing and mouse hits.
//
// A double-click is one click: the second press of a double-click is not
// reported. A box that acts as a button or a check box says so to screen
// readers (with a press or toggle action) and may take the keyboard focus,
// which it marks with a bright band along its edge; its keys then click it.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    enum class Border { None, Flat, Sunken };
    // What the box is to a screen reader.
    enum class Role { Picture, Button, CheckBox };
    // Which keys click a box that has the focus; None keeps it out of the focus.
    enum class PressKeys { None, Space, SpaceOrEnter };

    explicit PictureBox(QWidget *parent = nullptr, int index = 0);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    void setBorder(Border border);
    Border border() const { return m_border; }
    int borderWidth() const;

    void setBackColor(const QColor &colour);
    QColor backColor() const { return m_backColor; }

    // Sizing to the picture: the box takes the size every picture it is given
    // is shown at (its device-independent size), on a screen of any ratio.
    void setAutoSize(bool on) { m_autoSize = on; }

    void setPicture(const QPixmap &picture);
    // A picture that covers only part of the box, drawn with its top-left
    // corner at a point of the box's client area (no sizing to it).
    void setPicture(const QPixmap &picture, const QPoint &offset);
    // Loads a picture file, drawn for the ratio of the screen the box is on,
    // and loads it again when the box moves to a screen with another ratio; a
    // file that is missing or does not decode ends the program with a message
    // naming it. A box of a fixed size that is not on the screen (hidden, or
    // in a window not shown yet) reads the file when it is first shown or its
    // picture is asked for: a pressed face may never be seen.
    void loadPicture(const QString &path);
    void clearPicture();
    const QPixmap &picture() const;
    bool hasPicture() const { return !picture().isNull(); }

    // Copies the whole picture of another box into this box's picture, with its
    // top-left corner at the given pixel.
    void copyPictureFrom(const PictureBox &source, const QPoint &destination);

    // Places a child at a position inside the client area (inside the border).
    void placeChild(QWidget *child, const QPoint &position) const;

    // A run-time member of a control array starts as a hidden copy of member 0
    // (opaque painting included).
    void copyAppearanceFrom(const PictureBox &templateBox);

    // On a screen finer than 1x: the box shows its colour and picture only
    // inside this shape, given in pixels of the picture ratio, so its edge
    // can be finer than its mask. Empty: the whole box (within its mask).
    void setFineShape(const QRegion &shape, int ratio);

    // Repaint at once, not at the next turn of the event loop.
    void refresh() { repaint(); }

    void setRole(Role role) { m_role = role; }
    Role role() const { return m_role; }
    // The state a check box face reports: the crossed face is checked.
    void setChecked(bool checked) { m_checked = checked; }
    bool isChecked() const { return m_checked; }

    // Tab reaches a box that keys can press; the focus mark shows where it is.
    void setPressKeys(PressKeys keys);
    PressKeys pressKeys() const { return m_pressKeys; }
    // Where the focus mark is drawn: a band this wide inside the box's edge,
    // over the pictures' bevels and clear of their lettering.
    QRect focusFrame() const;
    static constexpr int FocusMarkWidth = 2;
    static const QColor FocusMarkColour;

    // A click as the mouse would give it: by key or by a screen reader.
    void click() { emit clicked(m_index); }

    // One face of a pair takes the place of the other, the keyboard focus with it.
    static void showInstead(PictureBox *shown, PictureBox *hidden);

signals:
    void clicked(int index);
    void mouseMoved(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void readDuePicture() const;

    int m_index;
    Border m_border = Border::None;
    QColor m_backColor;
    mutable QPixmap m_picture; // read on first use when its file is due
    QPoint m_pictureOffset;
    QString m_pictureFile;   // the file a loaded picture came from
    mutable qreal m_pictureRatio = 1; // the screen ratio it was read for
    mutable bool m_pictureDue = false; // the file is given but not read yet
    QRegion m_fineShape;
    int m_fineShapeRatio = 1;
    QRegion m_screenShape; // the fine shape in the screen's pixels, when its ratio is another
    qreal m_screenShapeRatio = 0;
    bool m_autoSize = false;
    bool m_pressed = false;
    Role m_role = Role::Picture;
    bool m_checked = false;
    PressKeys m_pressKeys = PressKeys::None;
};
