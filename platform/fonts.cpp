#include "fonts.h"

#include "rounding.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <future>

namespace Fonts {

namespace {
QString &family()
{
    static QString name = QStringLiteral("Liberation Sans");
    return name;
}
std::future<void> &configurationRead()
{
    static std::future<void> reading;
    return reading;
}
} // namespace

void prepare()
{
    std::future<void> &reading = configurationRead();
    if (!reading.valid())
        reading = std::async(std::launch::async, [] { FcInit(); });
}

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Qt reads the configuration itself when it was not read ahead.
    if (std::future<void> &reading = configurationRead(); reading.valid())
        reading.get();
    for (const char *file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            family() = QFontDatabase::applicationFontFamilies(id).constFirst();
    }
}

int pixelSize(double points)
{
    return static_cast<int>(nearestEven(points * 96.0 / 72.0));
}

QFont dialogFont(double points, bool bold)
{
    install();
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
