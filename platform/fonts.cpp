#include "fonts.h"

#include "rounding.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <future>
#include <sys/resource.h>
#include <unistd.h>

namespace Fonts {

namespace {

const char *const interfaceFamily = "Liberation Sans";
// The bundled copies come from Liberation 2; the 1.x fonts of the same name
// draw some letters differently.
constexpr int firstBundledVersion = 0x20000; // 2.0 as a 16.16 number
const char *const bundledFiles[] = {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"};

bool &bundledCopiesRegistered()
{
    static bool registered = false;
    return registered;
}

QString &family()
{
    static QString name = QString::fromLatin1(interfaceFamily);
    return name;
}

bool systemHasFace(const char *style)
{
    FcPattern *wanted = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, interfaceFamily, FC_STYLE, FcTypeString,
                                       style, nullptr);
    FcObjectSet *objects = FcObjectSetBuild(FC_FONTVERSION, nullptr);
    FcFontSet *found = FcFontList(nullptr, wanted, objects);
    bool has = false;
    for (int i = 0; found && i < found->nfont && !has; ++i) {
        int version = 0;
        has = FcPatternGetInteger(found->fonts[i], FC_FONTVERSION, 0, &version) == FcResultMatch
            && version >= firstBundledVersion;
    }
    if (found)
        FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(wanted);
    return has;
}

// Reads the system's font configuration; whether it already holds the
// interface fonts, which then need not be registered again.
bool readConfiguration()
{
    // Second to the main thread and the window system, which connect in the
    // meantime; it still has the time they spend waiting for each other.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    if (!FcInit())
        return false;
    return systemHasFace("Regular") && systemHasFace("Bold");
}

std::future<bool> &configurationRead()
{
    static std::future<bool> reading;
    return reading;
}

} // namespace

void prepare()
{
    std::future<bool> &reading = configurationRead();
    if (!reading.valid())
        reading = std::async(std::launch::async, readConfiguration);
}

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    prepare();
    if (configurationRead().get())
        return;
    bundledCopiesRegistered() = true;
    for (const char *file : bundledFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            family() = QFontDatabase::applicationFontFamilies(id).constFirst();
    }
}

bool usesBundledCopies()
{
    install();
    return bundledCopiesRegistered();
}

int pixelSize(double points)
{
    return static_cast<int>(nearestEven(points * 96.0 / 72.0));
}

QFont dialogFont(double points, bool bold)
{
    install();
    return dialogFontNoWait(points, bold);
}

QFont dialogFontNoWait(double points, bool bold)
{
    QFont font(family());
    font.setPixelSize(pixelSize(points));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont textFont(double points, bool bold)
{
    return dialogFont(points, bold);
}

} // namespace Fonts
