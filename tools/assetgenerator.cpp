#include "assetgenerator.h"

#include "assetpaths.h"
#include "fonts.h"
#include "boardart.h"
#include "clockart.h"
#include "gifwriter.h"
#include "mappainter.h"
#include "menuart.h"
#include "menubackdrop.h"
#include "menuwords.h"
#include "namebuttonpainter.h"
#include "pictureratio.h"
#include "pngwriter.h"
#include "pressedstatepainter.h"
#include "regionwriter.h"
#include "statecatalogue.h"
#include "statelabeller.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct ButtonFolder
{
    AssetKind kind;
    NameButtonPainter::Look look;
};
const ButtonFolder ButtonFolders[] = {
    {AssetKind::PlainButton, NameButtonPainter::Look::Plain},
    {AssetKind::RightButton, NameButtonPainter::Look::Right},
    {AssetKind::WrongButton, NameButtonPainter::Look::Wrong},
};

struct MenuButton
{
    const char *file;
    const char *text;
};
const MenuButton MenuButtons[] = {
    {"menu_pickstates", "Pick States"}, {"menu_findall", "Find All States"}, {"menu_picknames", "Pick Names"},
    {"menu_highscores", "High Scores"}, {"menu_exit", "Exit"}, {"menu_progress", "Progress"},
};
const MenuButton EraseButtons[] = {
    {"erase_pickstates", "Erase Pick States"}, {"erase_picknames", "Erase Pick Names"}, {"erase_findall", "Erase Find All"},
};

bool makeFolderFor(const QString &file, QString *error)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (QDir().mkpath(folder))
        return true;
    if (error)
        *error = QStringLiteral("cannot make the folder %1").arg(folder);
    return false;
}

// The 1x pictures keep the bytes they always had. The finer ones are many,
// large and read as windows open: their rows are stored unfiltered, which
// decodes about 1.6 times as fast.
bool savePng(const QImage &image, const QString &path, QString *error)
{
    if (!makeFolderFor(path, error))
        return false;
    if (image.devicePixelRatio() > 1)
        return PngWriter::write(image, path, error); // the ratio is in the file's name, not in the file
    if (image.save(path, "PNG"))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// A picture's copies for the fractional ratios of scaled screens: its
// 2x file as the program reads it, fitted to each such screen as the program
// would fit it at every start there.
bool savePrescaled(const QString &onexFile, QString *error)
{
    QImage drawn(PictureRatio::fileAt(onexFile, 2));
    drawn.setDevicePixelRatio(2);
    for (const qreal ratio : PictureRatio::PrescaledRatios) {
        QImage shown = drawn;
        PictureRatio::fitToScreen(shown, ratio);
        if (!savePng(shown, PictureRatio::fileAt(onexFile, ratio), error))
            return false;
    }
    return true;
}

} // namespace

AssetGenerator::AssetGenerator(BoardGeometry board)
    : m_board(snapped(std::move(board)))
    , m_raster(m_board)
{
}

BoardGeometry AssetGenerator::snapped(BoardGeometry board)
{
    const MapRaster unsnapped(board);
    std::array<QPoint, StateCount> firstInteriorPixels;
    // Small islands and exclaves outside the main parts' box do not count.
    for (int n = 0; n < StateCount; ++n)
        firstInteriorPixels[n] = unsnapped.interiorBounds(n, board.state(n).mainBox.toAlignedRect().adjusted(-1, -1, 1, 1)).topLeft();
    board.snapOntoCorners(firstInteriorPixels);
    return board;
}

const MapRaster &AssetGenerator::rasterAt(int ratio) const
{
    if (ratio == 1)
        return m_raster;
    auto it = m_finerRasters.find(ratio);
    if (it == m_finerRasters.end())
        it = m_finerRasters.try_emplace(ratio, m_board, ratio).first;
    return it->second;
}

// The name buttons, the pressed state and the outline of state n at a ratio:
// GIF and the region the windows are cut to at 1x, PNG and the finer outline above.
bool AssetGenerator::writeStateFiles(const QString &programFolder, int n, int ratio, QString *error) const
{
    auto target = [&](AssetKind kind, bool capital = false) {
        return PictureRatio::fileAt(AssetPaths::pathBelow(programFolder, kind, n, capital), ratio);
    };
    auto writePicture = [&](QImage image, const QString &path) {
        if (ratio == 1)
            return makeFolderFor(path, error) && GifWriter::write(image, path, error);
        image.setDevicePixelRatio(ratio);
        return savePng(image, path, error);
    };
    for (const ButtonFolder &folder : ButtonFolders)
        for (const bool capital : {false, true}) {
            const QString text = capital ? StateCatalogue::capitalName(n) : StateCatalogue::stateName(n);
            if (!writePicture(NameButtonPainter::paint(text, folder.look, ratio), target(folder.kind, capital)))
                return false;
        }

    const QImage interior = rasterAt(ratio).interiorMask(n);
    if (!writePicture(PressedStatePainter::paint(interior, ratio), target(AssetKind::PressedState)))
        return false;
    QString outline = AssetPaths::pathBelow(programFolder, AssetKind::StateOutline, n);
    if (ratio > 1)
        outline.replace(QStringLiteral(".rgn"), QStringLiteral("@%1x.rgn").arg(ratio));
    return makeFolderFor(outline, error) && RegionWriter::write(interior, qRgb(0, 0, 0), outline, error);
}

bool AssetGenerator::writeAssetTree(const QString &programFolder, QString *error) const
{
    // The states' files are independent of each other: they are written on
    // every core, from rasters made beforehand (the build waits for this step).
    for (const int ratio : {2, 3})
        rasterAt(ratio);
    const int jobs = 3 * StateCount;
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    std::mutex firstError;
    auto work = [&] {
        for (int job = next++; job < jobs && !failed; job = next++) {
            QString jobError;
            if (!writeStateFiles(programFolder, job % StateCount, 1 + job / StateCount, &jobError)) {
                const std::lock_guard lock(firstError);
                if (!failed.exchange(true) && error)
                    *error = jobError;
            }
        }
    };
    std::vector<std::thread> workers(std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (std::thread &worker : workers)
        worker = std::thread(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    if (failed)
        return false;
    // The star's black is its transparent colour: the star window shows only the star.
    return RegionWriter::write(BoardArt::star(), qRgb(0, 0, 0),
                               QDir(programFolder).filePath(AssetPaths::starOutlineRelativePath()), error);
}

bool AssetGenerator::writeDesignPictures(const QString &artFolder, QString *error) const
{
    const QDir folder(artFolder);
    const StateLabeller labels(m_raster);
    bool saved = true;
    for (const int ratio : {1, 2, 3}) {
        auto save = [&](const QImage &image, const QString &name) {
            return savePng(image, PictureRatio::fileAt(folder.filePath(name), ratio), error);
        };
        // The menu's pictures, which every start reads, also prescaled.
        auto saveMenu = [&](const QImage &image, const QString &name) {
            return save(image, name) && (ratio != 2 || savePrescaled(folder.filePath(name), error));
        };
        const MapPainter maps(m_board, rasterAt(ratio), m_raster);
        saved = saved && save(maps.plainMap(), "map.png") && save(maps.labelledMap(labels), "labelledmap.png")
            && save(BoardArt::star(ratio), "star.png") && save(BoardArt::namePlate(ratio), "nameplate.png")
            && save(ClockArt::face(ratio), "clockface.png") && save(BoardArt::icon(m_board, ratio), "icon.png")
            && save(BoardArt::crossIcon(ratio), "crossicon.png")
            && saveMenu(MenuArt::checkBox(false, ratio), "check_empty.png")
            && saveMenu(MenuArt::checkBox(true, ratio), "check_crossed.png");
        // The whole background, and the pieces of it the menu reads.
        const QImage background = MenuArt::background(m_board, ratio);
        saved = saved && save(background, QStringLiteral("menu_background.png"));
        for (const MenuBackdrop::Piece &piece : MenuBackdrop::Pieces)
            saved = saved && saveMenu(MenuBackdrop::cut(background, piece), QLatin1String(piece.name) + QLatin1String(".png"));
        const QFont dialogFont = Fonts::dialogFont(MenuWords::Points);
        for (const MenuWords::Words *words : MenuWords::All)
            saved = saved && saveMenu(MenuWords::draw(*words, dialogFont, ratio), QLatin1String(words->name) + QLatin1String(".png"));
        for (int d = 0; saved && d <= 9; ++d)
            saved = save(ClockArt::digit(d, ratio), QStringLiteral("digit%1.png").arg(d));
        for (const MenuButton &button : MenuButtons)
            saved = saved && saveMenu(MenuArt::button(button.text, false, ratio), QStringLiteral("%1_up.png").arg(button.file))
                && saveMenu(MenuArt::button(button.text, true, ratio), QStringLiteral("%1_down.png").arg(button.file));
        for (const MenuButton &button : EraseButtons)
            saved = saved
                && save(MenuArt::eraseButton(button.text, false, ratio), QStringLiteral("%1_up.png").arg(button.file))
                && save(MenuArt::eraseButton(button.text, true, ratio), QStringLiteral("%1_down.png").arg(button.file));
    }
    return saved;
}

bool AssetGenerator::writePreview(const QString &path, QString *error) const
{
    return savePng(MapPainter(m_board, m_raster).boardPreview(BoardArt::star()), path, error);
}
