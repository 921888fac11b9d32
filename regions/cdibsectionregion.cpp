#include "cdibsectionregion.h"

#include "cdibsection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSaveFile>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

constexpr quint32 HeaderSize = 32;
constexpr quint32 RectanglesType = 1;
constexpr quint32 RectangleSize = 16;
// Windows keeps region coordinates within 28 signed bits; outside that range
// data forms no region (and no width or height below can overflow).
constexpr qint32 CoordinateLimit = 1 << 27;
// Larger files cannot hold region data worth reading whole.
constexpr qint64 MaxRegionFileBytes = qint64(1) << 28;

QString errorSource()
{
    const QString program = QCoreApplication::instance()
                                ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                : QStringLiteral("tarvolo");
    return program + QStringLiteral(".cDIBSectionRegion");
}

[[noreturn]] void raise(int number, const QString &description)
{
    throw RegionError(number, errorSource(), description);
}

// The runtime's file errors, by what went wrong.
[[noreturn]] void raiseFileMissing(const QString &path)
{
    if (QFileInfo(path).absoluteDir().exists())
        raise(53, QStringLiteral("File not found"));
    raise(76, QStringLiteral("Path not found"));
}

[[noreturn]] void raiseFileAccess(const QString &path)
{
    if (!QFileInfo(path).absoluteDir().exists())
        raise(76, QStringLiteral("Path not found"));
    raise(75, QStringLiteral("Path/File access error"));
}

qint32 readLong(const char *bytes)
{
    return qFromLittleEndian<qint32>(bytes);
}

void writeLong(char *bytes, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes);
}

bool sameSpans(const QRect *a, const QRect *b, qsizetype count)
{
    return std::equal(a, a + count, b, [](const QRect &l, const QRect &r) {
        return l.left() == r.left() && l.right() == r.right();
    });
}

// True when the rectangles are banded the way QRegion keeps them: bands from
// top to bottom without overlap, each band of one height, its rectangles sorted
// left to right without touching. Such a list can be handed to QRegion as it is.
bool isBanded(const std::vector<QRect> &rects)
{
    for (size_t i = 1; i < rects.size(); ++i) {
        const QRect &previous = rects[i - 1];
        const QRect &rect = rects[i];
        const bool sameBand = rect.top() == previous.top();
        if (sameBand ? rect.bottom() != previous.bottom() || rect.left() <= previous.right() + 1
                     : rect.top() <= previous.bottom())
            return false;
    }
    return true;
}

// Union of rectangles: directly when they are banded already (every file
// Save writes), otherwise pairwise so that no single region grows by one
// rectangle at a time.
QRegion regionOfRects(std::vector<QRect> rects)
{
    QRegion region;
    if (isBanded(rects)) {
        region.setRects(rects.data(), int(rects.size()));
        return region;
    }
    std::vector<QRegion> parts(rects.begin(), rects.end());
    while (parts.size() > 1) {
        const size_t half = (parts.size() + 1) / 2;
        for (size_t i = 0; i < parts.size() / 2; ++i)
            parts[i] = parts[2 * i].united(parts[2 * i + 1]);
        if (parts.size() % 2)
            parts[half - 1] = std::move(parts.back());
        parts.resize(half);
    }
    return parts.empty() ? QRegion() : parts.front();
}

// The name of raw-data resource vID: "#<number>" for a number, else its text.
QString resourceName(const QVariant &vID)
{
    switch (vID.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return QLatin1Char('#') + vID.toString();
    default:
        break;
    }
    const QString text = vID.toString();
    bool isNumber = false;
    const qlonglong number = text.trimmed().toLongLong(&isNumber);
    return isNumber ? QLatin1Char('#') + QString::number(number) : text;
}

} // namespace

cDIBSectionRegion::~cDIBSectionRegion()
{
    Destroy();
}

bool cDIBSectionRegion::Applied(QWidget *hWnd) const
{
    return hWnd && IndexOfWindow(hWnd) > 0;
}

void cDIBSectionRegion::Applied(QWidget *hWnd, bool bState)
{
    if (!hWnd)
        return;
    const int position = IndexOfWindow(hWnd);
    if (bState) {
        if (position == 0) {
            m_windows.resize(m_windowCount + 1);
            m_windows[m_windowCount] = hWnd;
            ++m_windowCount;
        }
        giveShape(hWnd);
        return;
    }
    hWnd->clearMask();
    if (position == 0)
        return;
    if (m_windowCount < 2) {
        QVector<QPointer<QWidget>>().swap(m_windows);
        m_windowCount = 0;
    } else {
        m_windows.remove(position - 1);
        --m_windowCount;
    }
}

QWidget *cDIBSectionRegion::hWndForIndex(qint32 lIndex) const
{
    if (lIndex < 1 || lIndex > m_windows.size())
        raise(9, QStringLiteral("Subscript out of range"));
    return m_windows[lIndex - 1].data();
}

void cDIBSectionRegion::Destroy()
{
    ClearAllWindows();
    m_region = QRegion();
    m_hasRegion = false;
}

void cDIBSectionRegion::Create(const cDIBSection &cDib, qint32 lTransColor)
{
    Destroy();
    // The starting rectangle always exists, so a region is made even when it ends up empty.
    m_hasRegion = true;
    const uchar *bits = cDib.DIBSectionBitsPtr();
    const qint32 width = cDib.Width();
    const qint32 height = cDib.Height();
    if (!bits || width <= 0 || height <= 0)
        return;
    const uchar red = uchar(lTransColor & 0xFF);
    const uchar green = uchar((lTransColor >> 8) & 0xFF);
    const uchar blue = uchar((lTransColor >> 16) & 0xFF);
    const qsizetype bytesPerLine = cDib.BytesPerScanLine();

    // Removing every column run of transparent pixels from the full rectangle
    // leaves exactly the non-transparent pixels; they are collected row by row
    // instead, and rows with the same spans are joined into one band.
    std::vector<QRect> rects;
    std::vector<QRect> band, row;
    for (qint32 y = 0; y < height; ++y) {
        const uchar *pixels = bits + qsizetype(height - 1 - y) * bytesPerLine; // top row is stored last
        auto isTransparent = [&](qint32 x) {
            const uchar *pixel = pixels + qsizetype(x) * 3;
            return pixel[0] == blue && pixel[1] == green && pixel[2] == red;
        };
        row.clear();
        for (qint32 x = 0; x < width;) {
            while (x < width && isTransparent(x))
                ++x;
            const qint32 start = x;
            while (x < width && !isTransparent(x))
                ++x;
            if (x > start)
                row.emplace_back(start, y, x - start, 1);
        }
        if (!band.empty() && band.size() == row.size() && sameSpans(band.data(), row.data(), qsizetype(row.size()))) {
            for (QRect &rect : band)
                rect.setBottom(y);
            continue;
        }
        rects.insert(rects.end(), band.begin(), band.end());
        band.swap(row);
    }
    rects.insert(rects.end(), band.begin(), band.end());
    m_region.setRects(rects.data(), int(rects.size()));
}

bool cDIBSectionRegion::Save(const QString &sPath) const
{
    if (!m_hasRegion)
        raise(26010, QStringLiteral("No region to save"));
    const QByteArray data = regionData(m_region);
    // The old file is replaced only by a complete new one.
    QSaveFile file(sPath);
    if (!file.open(QIODevice::WriteOnly))
        raiseFileAccess(sPath);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        raise(57, QStringLiteral("Device I/O error"));
    }
    if (!file.commit())
        raiseFileAccess(sPath);
    return true;
}

bool cDIBSectionRegion::LoadFromFile(const QString &sFileName)
{
    // Whatever happens, no region of an earlier load stays in the object.
    Destroy();
    const QFileInfo info(sFileName);
    if (!info.exists())
        raiseFileMissing(sFileName);
    QFile file(sFileName);
    if (!info.isDir() && !info.isReadable())
        raise(70, QStringLiteral("Permission denied"));
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        raiseFileAccess(sFileName);
    const qint64 size = file.size();
    if (size == 0)
        raise(62, QStringLiteral("Input past end of file"));
    if (size > MaxRegionFileBytes)
        raise(7, QStringLiteral("Out of memory"));
    const QByteArray buffer = file.readAll();
    if (buffer.size() != size)
        raise(57, QStringLiteral("Device I/O error"));
    file.close();
    return CreateFromData(buffer);
}

bool cDIBSectionRegion::LoadFromResource(const QVariant &vID, const QString &sDLL)
{
    Destroy();
    const QString idText = vID.toString();
    const QString name = QStringLiteral("/RCDATA/") + resourceName(vID);
    if (sDLL.isEmpty()) {
        QFile resource(QLatin1Char(':') + name);
        if (!resource.open(QIODevice::ReadOnly))
            raise(326, QStringLiteral("Resource with identifier '%1' not found").arg(idText));
        return CreateFromData(resource.readAll());
    }

    // A map root of its own keeps the library's resources apart from the
    // program's and from any other library loaded meanwhile.
    static int libraryCount = 0;
    const QString mapRoot = QStringLiteral("/tarvolo-library-%1").arg(++libraryCount);
    if (!QFileInfo(sDLL).isFile() || !QResource::registerResource(sDLL, mapRoot))
        raise(26013, QStringLiteral("Can't open DLL for Resource Access"));
    const auto release = qScopeGuard([&] { QResource::unregisterResource(sDLL, mapRoot); });

    QByteArray buffer;
    {
        QFile resource(QLatin1Char(':') + mapRoot + name);
        if (!resource.exists())
            raise(26014, QStringLiteral("Resource with ID %1 could not be found").arg(idText));
        if (!resource.open(QIODevice::ReadOnly) || (buffer = resource.readAll()).size() != resource.size())
            raise(26014, QStringLiteral("Cannot access data for resource with ID %1 could not be found").arg(idText));
    }
    return CreateFromData(buffer);
}

QByteArray cDIBSectionRegion::regionData(const QRegion &region)
{
    const qsizetype count = region.rectCount();
    QByteArray data(HeaderSize + RectangleSize * count, '\0');
    char *out = data.data();
    auto writeRect = [](char *at, const QRect &rect) {
        writeLong(at, rect.left());
        writeLong(at + 4, rect.top());
        writeLong(at + 8, rect.left() + rect.width());
        writeLong(at + 12, rect.top() + rect.height());
    };
    writeLong(out, HeaderSize);
    writeLong(out + 4, RectanglesType);
    writeLong(out + 8, qint32(count));
    writeLong(out + 12, qint32(RectangleSize * count));
    writeRect(out + 16, region.boundingRect()); // an empty region's is all zero
    out += HeaderSize;
    for (const QRect &rect : region) {
        writeRect(out, rect);
        out += RectangleSize;
    }
    return data;
}

bool cDIBSectionRegion::regionFromData(const QByteArray &data, QRegion &region)
{
    region = QRegion();
    if (data.size() < qsizetype(HeaderSize))
        return false;
    const char *bytes = data.constData();
    const quint32 headerSize = quint32(readLong(bytes));
    const quint32 type = quint32(readLong(bytes + 4));
    const quint32 count = quint32(readLong(bytes + 8));
    const quint32 rectangleBytes = quint32(readLong(bytes + 12));
    if (headerSize != HeaderSize || type != RectanglesType)
        return false;
    // Checked against the bytes present before anything is allocated.
    const quint64 needed = quint64(count) * RectangleSize;
    if (needed > quint64(data.size() - HeaderSize))
        return false;
    if (rectangleBytes != 0 && rectangleBytes != needed)
        return false;

    std::vector<QRect> rects;
    rects.reserve(count);
    for (const char *at = bytes + HeaderSize, *end = at + needed; at < end; at += RectangleSize) {
        const qint32 left = readLong(at), top = readLong(at + 4), right = readLong(at + 8), bottom = readLong(at + 12);
        for (qint32 coordinate : {left, top, right, bottom}) {
            if (coordinate < -CoordinateLimit || coordinate > CoordinateLimit)
                return false;
        }
        if (right > left && bottom > top)
            rects.emplace_back(left, top, right - left, bottom - top);
    }
    region = regionOfRects(std::move(rects));
    return true;
}

int cDIBSectionRegion::IndexOfWindow(QWidget *hWnd) const
{
    for (qint32 i = 0; i < m_windowCount; ++i) {
        if (m_windows[i].data() == hWnd)
            return i + 1;
    }
    return 0;
}

void cDIBSectionRegion::ClearAllWindows()
{
    for (qint32 i = 0; i < m_windowCount; ++i) {
        if (QWidget *window = m_windows[i].data())
            window->clearMask();
        m_windows[i] = nullptr;
    }
    m_windowCount = 0;
}

bool cDIBSectionRegion::CreateFromData(const QByteArray &buffer)
{
    Destroy();
    QRegion region;
    if (!regionFromData(buffer, region))
        return false;
    m_region = region;
    m_hasRegion = true;
    return true;
}

void cDIBSectionRegion::giveShape(QWidget *hWnd) const
{
    if (!m_hasRegion)
        hWnd->clearMask();
    else if (m_region.isEmpty())
        hWnd->setMask(QRegion(-1, -1, 1, 1)); // Qt takes an empty mask for none
    else
        hWnd->setMask(m_region);
}
