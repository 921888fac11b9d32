#include "stateshape.h"

#include "cdibsectionregion.h"
#include "failure.h"
#include "picturebox.h"
#include "regionerror.h"

#include <QDir>
#include <QMouseEvent>

namespace {

// Every 1x pixel of an area that holds part of a finer pixel of the shape.
// Marked on a picture and read back row by row: joining the rectangles one by
// one would take time with the square of their number.
QRegion coveringPixels(const QRegion &fine, int ratio, const QRect &area)
{
    QImage touched(area.size(), QImage::Format_Grayscale8);
    touched.fill(0);
    for (const QRect &r : fine) {
        const QRect pixels = QRect(QPoint(r.left() / ratio, r.top() / ratio), QPoint(r.right() / ratio, r.bottom() / ratio)) & area;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            std::fill_n(touched.scanLine(y) + pixels.left(), pixels.width(), uchar(1));
    }
    QList<QRect> rows;
    for (int y = 0; y < touched.height(); ++y) {
        const uchar *row = touched.constScanLine(y);
        for (int x = 0; x < touched.width();) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < touched.width() && row[x])
                ++x;
            rows << QRect(start, y, x - start, 1);
        }
    }
    QRegion covering;
    covering.setRects(rows.constData(), int(rows.size())); // one band per row, left to right
    return covering;
}

} // namespace

StateShape::StateShape(PictureBox *window, const QRegion &clickRegion)
    : QObject(window)
    , m_window(window)
    , m_clickRegion(clickRegion)
{
    window->installEventFilter(this);
}

void StateShape::showAt(int drawnRatio, const QString &oneXOutlineFile)
{
    m_ratio = drawnRatio;
    if (drawnRatio <= 1) {
        m_fineShape = QRegion();
        m_window->setFineShape(QRegion(), 1);
        m_window->setMask(m_clickRegion);
        return;
    }
    QString path = oneXOutlineFile;
    path.replace(QStringLiteral(".rgn"), QStringLiteral("@%1x.rgn").arg(drawnRatio));
    cDIBSectionRegion outline;
    try {
        if (!outline.LoadFromFile(path))
            fatalError(QStringLiteral("The region file \"%1\" holds no region.").arg(QDir::toNativeSeparators(path)));
    } catch (const RegionError &error) {
        fatalError(QStringLiteral("Cannot read the region file \"%1\": %2")
                       .arg(QDir::toNativeSeparators(path), error.description()));
    }
    // A finer pixel never reaches into the 1x region of another state: those
    // pixels are part of the outline between them at 1x, so they may show,
    // but the click region stays exactly the 1x one.
    m_fineShape = outline.region();
    m_window->setFineShape(m_fineShape, drawnRatio);
    m_window->setMask(m_clickRegion + coveringPixels(m_fineShape, drawnRatio, m_window->rect()));
}

QPixmap StateShape::cropped(const QPixmap &picture, QPoint *offset) const
{
    if (m_ratio <= 1 || m_fineShape.isEmpty()) {
        *offset = QPoint();
        return picture;
    }
    // Whole 1x pixels, so the part lies on the same pixel grid as the window.
    const QRect logical = coveringPixels(QRegion(m_fineShape.boundingRect()), m_ratio, m_window->rect()).boundingRect();
    const qreal scale = picture.devicePixelRatio();
    const QRect part(qRound(logical.x() * scale), qRound(logical.y() * scale), qRound(logical.width() * scale),
                     qRound(logical.height() * scale));
    *offset = logical.topLeft();
    QPixmap piece = picture.copy(part);
    piece.setDevicePixelRatio(scale);
    return piece;
}

bool StateShape::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() == mouse->button()) // the first button down starts a press
            m_pressIgnored = !m_clickRegion.contains(mouse->position().toPoint());
        return m_pressIgnored;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() != Qt::NoButton)
            return m_pressIgnored;
        return !m_clickRegion.contains(mouse->position().toPoint());
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool ignored = m_pressIgnored;
        if (mouse->buttons() == Qt::NoButton)
            m_pressIgnored = false;
        return ignored;
    }
    default:
        return false;
    }
}
