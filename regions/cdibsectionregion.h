#pragma once

#include "regionerror.h"

#include <QRegion>
#include <QString>
#include <QVariant>
#include <QVector>

class QWidget;
class cDIBSection;

// Holds one region (a set of pixel rectangles) and gives it to windows as their
// shape: a shaped window is drawn and hit only inside the region. Windows are
// the widgets themselves; each receives its own copy of the region as its mask,
// so no region in use is ever released from under a window.
class cDIBSectionRegion
{
public:
    cDIBSectionRegion() = default;
    ~cDIBSectionRegion();
    cDIBSectionRegion(const cDIBSectionRegion &) = delete;
    cDIBSectionRegion &operator=(const cDIBSectionRegion &) = delete;

    bool Applied(QWidget *hWnd) const;
    void Applied(QWidget *hWnd, bool bState);
    qint32 AppliedToCount() const { return m_windowCount; }
    // Entry lIndex (from 1) of the window list; raises error 9 outside the list's storage.
    QWidget *hWndForIndex(qint32 lIndex) const;

    void Destroy();
    // Region of every pixel of the bitmap whose colour differs from lTransColor
    // (red + 256 * green + 65536 * blue).
    void Create(const cDIBSection &cDib, qint32 lTransColor);
    bool Save(const QString &sPath) const;
    bool LoadFromFile(const QString &sFileName);
    // vID: a number (looked up as "#<number>") or a name; sDLL: a Qt binary
    // resource file (.rcc) or empty for the program's own resources.
    bool LoadFromResource(const QVariant &vID, const QString &sDLL = QString());

    bool holdsRegion() const { return m_hasRegion; }
    const QRegion &region() const { return m_region; }

    // The region file bytes for a region, and the region for file bytes
    // (nullopt-like: false when the data forms no region).
    static QByteArray regionData(const QRegion &region);
    static bool regionFromData(const QByteArray &data, QRegion &region);

private:
    int IndexOfWindow(QWidget *hWnd) const;
    void ClearAllWindows();
    bool CreateFromData(const QByteArray &buffer);

    QRegion m_region;
    bool m_hasRegion = false;
    QVector<QWidget *> m_windows; // storage of the window list; positions 1..m_windowCount are used
    qint32 m_windowCount = 0;
};
