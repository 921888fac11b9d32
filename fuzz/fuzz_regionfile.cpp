// Feeds arbitrary bytes to the region file reader. Besides the sanitizers'
// checks it asserts that a region read back from its own file bytes is
// unchanged, and that a region covers exactly the pixels of the file's
// rectangles (compared as pixel sets: QRegion's == compares how the bands are
// stored, and its own unions do not always merge equal bands).
#include "cdibsectionregion.h"
#include "fileunion.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QRegion region;
    if (!cDIBSectionRegion::regionFromData(bytes, region)) {
        check(region.isEmpty());
        return 0;
    }
    QRegion reread;
    check(cDIBSectionRegion::regionFromData(cDIBSectionRegion::regionData(region), reread));
    check(reread == region);

    // A valid input holds 32 + 16 N bytes, so N is small here; the slow
    // one-by-one union is the reference.
    check(unionOfFileRects(bytes).xored(region).isEmpty());
    return 0;
}
