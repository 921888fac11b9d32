#include "picturebox.h"

#include "pictureboxaccessible.h"
#include "picturereader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent, int index)
    : QWidget(parent), m_index(index), m_backColor(palette().color(QPalette::Window))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    PictureBoxAccessible::install();
}

// Bright on the blue of every picture and on the menu's blue around them.
const QColor PictureBox::FocusMarkColour(255, 214, 0);

QRect PictureBox::focusFrame() const
{
    return rect();
}

void PictureBox::setPressKeys(PressKeys keys)
{
    m_pressKeys = keys;
    setFocusPolicy(keys == PressKeys::None ? Qt::NoFocus : Qt::StrongFocus);
}

void PictureBox::showInstead(PictureBox *shown, PictureBox *hidden)
{
    // The window's focus widget, also while a modal window over it is active.
    const bool hadFocus = hidden->window()->focusWidget() == hidden;
    shown->show();
    hidden->hide();
    if (hadFocus)
        shown->setFocus(Qt::OtherFocusReason);
}

void PictureBox::setBorder(Border border)
{
    m_border = border;
    update();
}

int PictureBox::borderWidth() const
{
    switch (m_border) {
    case Border::None:
        return 0;
    case Border::Flat:
        return 1;
    case Border::Sunken:
        return 2;
    }
    return 0;
}

void PictureBox::setBackColor(const QColor &colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    update();
}

void PictureBox::setPicture(const QPixmap &picture, const QPoint &offset)
{
    m_pictureDue = false;
    m_picture = picture;
    m_pictureOffset = offset;
    m_pictureFile.clear();
    update();
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_pictureDue = false;
    m_picture = picture;
    m_pictureOffset = QPoint();
    m_pictureFile.clear();
    if (m_autoSize && !picture.isNull()) {
        // The size the picture is shown at: a picture drawn for a finer screen
        // has more pixels, not more room.
        const QSize sized = picture.deviceIndependentSize().toSize() + QSize(2 * borderWidth(), 2 * borderWidth());
        // Even a resize to the same size makes Qt work out again which parts of
        // the window are covered by opaque boxes, on the next paint of the window.
        if (sized != size() || !testAttribute(Qt::WA_Resized))
            resize(sized);
    }
    update();
}

void PictureBox::loadPicture(const QString &file)
{
    const QString path = file; // a copy: the box's own file is replaced below
    // Not on the screen yet, be it hidden by hide() or in a window not shown
    // yet: the box takes the picture when it is shown, for the screen it is
    // then on. A box sized to its picture needs it now.
    if (!isVisible() && !m_autoSize) {
        m_picture = QPixmap();
        m_pictureOffset = QPoint();
        m_pictureDue = true;
        m_pictureFile = path;
        update();
        return;
    }
    const qreal ratio = devicePixelRatio();
    setPicture(PictureReader::pixmap(path, ratio));
    m_pictureFile = path;
    m_pictureRatio = ratio;
}

void PictureBox::readDuePicture() const
{
    if (!m_pictureDue)
        return;
    m_pictureDue = false;
    m_pictureRatio = devicePixelRatio();
    m_picture = PictureReader::pixmap(m_pictureFile, m_pictureRatio);
}

const QPixmap &PictureBox::picture() const
{
    readDuePicture();
    return m_picture;
}

void PictureBox::setFineShape(const QRegion &shape, int ratio)
{
    m_fineShape = shape;
    m_fineShapeRatio = ratio;
    m_screenShapeRatio = 0;
    update();
}

namespace {

// A region of one pixel ratio in the pixels of another: every edge is moved
// to the nearest pixel edge, so rows stay rows and nothing overlaps.
QRegion scaledRegion(const QRegion &region, qreal factor)
{
    QList<QRect> rects;
    for (const QRect &r : region) {
        const QRect scaled(QPoint(qRound(r.left() * factor), qRound(r.top() * factor)),
                           QPoint(qRound((r.right() + 1) * factor) - 1, qRound((r.bottom() + 1) * factor) - 1));
        if (!scaled.isEmpty())
            rects << scaled;
    }
    QRegion scaled;
    scaled.setRects(rects.constData(), int(rects.size()));
    return scaled;
}

} // namespace

bool PictureBox::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        readDuePicture();
    // Moved to a screen of another ratio: the picture read for the old one is
    // read again for the new one.
    if (event->type() == QEvent::ScreenChangeInternal && !m_pictureFile.isEmpty()
        && devicePixelRatio() != m_pictureRatio)
        loadPicture(m_pictureFile);
    return QWidget::event(event);
}

void PictureBox::clearPicture()
{
    const bool due = m_pictureDue;
    m_pictureDue = false;
    if (m_picture.isNull() && !due)
        return;
    m_picture = QPixmap();
    m_pictureFile.clear();
    update();
}

void PictureBox::copyPictureFrom(const PictureBox &source, const QPoint &destination)
{
    readDuePicture();
    source.readDuePicture();
    if (m_picture.isNull() || source.m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(destination, source.m_picture);
    painter.end();
    update();
}

void PictureBox::placeChild(QWidget *child, const QPoint &position) const
{
    child->move(position + QPoint(borderWidth(), borderWidth()));
}

void PictureBox::copyAppearanceFrom(const PictureBox &templateBox)
{
    setParent(templateBox.parentWidget());
    m_border = templateBox.m_border;
    m_backColor = templateBox.m_backColor;
    m_picture = templateBox.m_picture;
    m_pictureOffset = templateBox.m_pictureOffset;
    m_pictureFile = templateBox.m_pictureFile;
    m_pictureRatio = templateBox.m_pictureRatio;
    m_pictureDue = templateBox.m_pictureDue;
    m_autoSize = templateBox.m_autoSize;
    m_role = templateBox.m_role;
    setPressKeys(templateBox.m_pressKeys);
    resize(templateBox.size());
    move(templateBox.pos());
    setCursor(templateBox.cursor());
    setAttribute(Qt::WA_OpaquePaintEvent, templateBox.testAttribute(Qt::WA_OpaquePaintEvent));
    hide();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    readDuePicture();
    QPainter painter(this);
    const int edge = borderWidth();
    if (const qreal ratio = devicePixelRatio(); !m_fineShape.isEmpty() && ratio > 1) {
        // The clip is set in the screen's own pixels: a plain list of rectangles.
        if (ratio != m_fineShapeRatio && ratio != m_screenShapeRatio) {
            m_screenShape = scaledRegion(m_fineShape, ratio / m_fineShapeRatio);
            m_screenShapeRatio = ratio;
        }
        painter.scale(1.0 / ratio, 1.0 / ratio);
        painter.setClipRegion(ratio == m_fineShapeRatio ? m_fineShape : m_screenShape);
        painter.resetTransform();
    }
    painter.fillRect(rect(), m_backColor);
    if (!m_picture.isNull())
        painter.drawPixmap(QPoint(edge, edge) + m_pictureOffset, m_picture);
    if (m_border == Border::Flat) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else if (m_border == Border::Sunken) {
        // Two-pixel sunken edge: dark above and left, light below and right.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(QColor(64, 64, 64));
        painter.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
        painter.setPen(Qt::white);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(QColor(212, 208, 200));
        painter.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
        painter.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
    }
    if (hasFocus()) {
        // The focus mark: a solid band over the bevel at the edge, where no
        // picture has lettering, wide enough to see at a glance.
        const QRect frame = focusFrame();
        const int band = FocusMarkWidth;
        painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), band), FocusMarkColour);
        painter.fillRect(QRect(frame.left(), frame.bottom() - band + 1, frame.width(), band), FocusMarkColour);
        painter.fillRect(QRect(frame.left(), frame.top(), band, frame.height()), FocusMarkColour);
        painter.fillRect(QRect(frame.right() - band + 1, frame.top(), band, frame.height()), FocusMarkColour);
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button on the same box.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked(m_index);
}

void PictureBox::mouseMoveEvent(QMouseEvent *)
{
    emit mouseMoved(m_index);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click: the click it belongs to was already
    // counted, so its release must not count another.
    m_pressed = false;
    event->accept();
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const bool space = event->key() == Qt::Key_Space;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool presses = space || (enter && m_pressKeys == PressKeys::SpaceOrEnter);
    if (m_pressKeys == PressKeys::None || !presses || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Holding the key down presses once.
    if (!event->isAutoRepeat())
        click();
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
