#pragma once

#include "regionerror.h"

#include <QPointer>
#include <QRegion>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

class cDIBSection;

// Holds one region (a set of pixel rectangles) and gives it to windows as their
// shape: a shaped window is drawn and hit only inside the region. Windows are
// the widgets themselves; each receives its own copy of the region as its mask,
// so no region in use is ever released from under a window. A widget that is
// destroyed while listed stays in the list as a null entry and is never touched.
//
// An empty region (a header-only region file, an all-transparent bitmap) still
// counts as a region. Qt reads an empty mask as "no mask", so a window given an
// empty region gets a one-pixel mask just outside its own area instead: it shows
// nothing and takes no clicks.
//
// Region data is the Windows RGNDATA layout, little-endian: header size (32),
// type (1 = rectangles), count N, rectangle bytes (0 or 16 N), bounding
// rectangle, then N rectangles left, top, right, bottom. Data forms a region
// when those header fields hold, the data holds at least 32 + 16 N bytes (more
// are ignored, as is the bounding rectangle), and every coordinate lies within
// the platform's range of +-2^27. A rectangle with right <= left or
// bottom <= top is empty and adds nothing.
//
// Raw-data resources live under ":/RCDATA/<name>", a number n as
// ":/RCDATA/#n". A library file is a Qt binary resource file (.rcc) with the
// same layout; it is registered only for the duration of the call.
//
// Errors raised (RegionError, source "<executable>.cDIBSectionRegion"):
// 26010 to 26014 as documented at Save and LoadFromResource, 9 "Subscript out of
// range" from hWndForIndex, and the runtime's file errors (53 "File not found",
// 62 "Input past end of file" for an empty file, 70 "Permission denied" for a
// file the user may not read, 75 "Path/File access error",
// 76 "Path not found", 57 "Device I/O error", 7 "Out of memory" for a file too
// large to be region data).
class cDIBSectionRegion
{
public:
    cDIBSectionRegion() = default;
    ~cDIBSectionRegion();
    cDIBSectionRegion(const cDIBSectionRegion &) = delete;
    cDIBSectionRegion &operator=(const cDIBSectionRegion &) = delete;

    bool Applied(QWidget *hWnd) const;
    // True: lists the window once and gives it the region (no region: clears its
    // shape). False: clears its shape and takes it off the list. A null window is ignored.
    void Applied(QWidget *hWnd, bool bState);
    qint32 AppliedToCount() const { return m_windowCount; }
    // Entry lIndex (from 1) of the window list; raises error 9 outside the list's
    // storage, which stays allocated after Destroy (its entries then give nullptr).
    QWidget *hWndForIndex(qint32 lIndex) const;

    // Clears the shape of every listed window, empties the list, drops the region.
    void Destroy();
    // Region of every pixel of the bitmap whose colour differs from lTransColor
    // (red + 256 * green + 65536 * blue). Always leaves a region, empty when every
    // pixel is transparent or there is no bitmap.
    void Create(const cDIBSection &cDib, qint32 lTransColor);
    // Writes the region file, replacing any file at sPath only once it is
    // complete. Raises 26010 "No region to save" when the object holds no region.
    bool Save(const QString &sPath) const;
    // Every load first takes the shape away from the listed windows and drops
    // the old region, so even a load that fails or raises leaves no region.
    // True when the file's data forms a region. Raises the file error when the
    // file cannot be read or is empty.
    bool LoadFromFile(const QString &sFileName);
    // vID: a number (or text of digits), looked up as "#<number>", or a name
    // used as it is; sDLL: a Qt binary resource file (.rcc) or empty for the
    // program's own resources. Raises 26013 "Can't open DLL for Resource Access"
    // when sDLL cannot be opened, 26014 "Resource with ID <vID> could not be
    // found" or "Cannot access data for resource with ID <vID> could not be
    // found" for the library's resource, and 326 "Resource with identifier
    // '<vID>' not found" for a resource the program lacks.
    bool LoadFromResource(const QVariant &vID, const QString &sDLL = QString());

    bool holdsRegion() const { return m_hasRegion; }
    const QRegion &region() const { return m_region; }

    // The region file bytes for a region (its rectangles in bands from top to
    // bottom, left to right within a band), and the region for file bytes
    // (false when the data forms no region; the region is then left empty).
    static QByteArray regionData(const QRegion &region);
    static bool regionFromData(const QByteArray &data, QRegion &region);

private:
    int IndexOfWindow(QWidget *hWnd) const;
    void ClearAllWindows();
    bool CreateFromData(const QByteArray &buffer);
    void giveShape(QWidget *hWnd) const;

    QRegion m_region;
    bool m_hasRegion = false;
    QVector<QPointer<QWidget>> m_windows; // storage of the window list; positions 1..m_windowCount are used
    qint32 m_windowCount = 0;
};
