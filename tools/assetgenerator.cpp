#include "assetgenerator.h"

#include "assetpaths.h"
#include "boardart.h"
#include "clockart.h"
#include "gifwriter.h"
#include "mappainter.h"
#include "menuart.h"
#include "namebuttonpainter.h"
#include "pressedstatepainter.h"
#include "regionwriter.h"
#include "statecatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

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
    {"menu_highscores", "High Scores"}, {"menu_exit", "Exit"},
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

bool savePng(const QImage &image, const QString &path, QString *error)
{
    if (!makeFolderFor(path, error))
        return false;
    if (image.save(path, "PNG"))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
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

bool AssetGenerator::writeAssetTree(const QString &programFolder, QString *error) const
{
    auto target = [&](AssetKind kind, int n, bool capital = false) {
        return AssetPaths::pathBelow(programFolder, kind, n, capital);
    };
    for (int n = 0; n < StateCount; ++n) {
        for (const ButtonFolder &folder : ButtonFolders)
            for (const bool capital : {false, true}) {
                const QString path = target(folder.kind, n, capital);
                const QString text = capital ? StateCatalogue::capitalName(n) : StateCatalogue::stateName(n);
                if (!makeFolderFor(path, error) || !GifWriter::write(NameButtonPainter::paint(text, folder.look), path, error))
                    return false;
            }

        const QImage interior = m_raster.interiorMask(n);
        const QString pressed = target(AssetKind::PressedState, n);
        if (!makeFolderFor(pressed, error) || !GifWriter::write(PressedStatePainter::paint(interior), pressed, error))
            return false;
        const QString outline = target(AssetKind::StateOutline, n);
        if (!makeFolderFor(outline, error) || !RegionWriter::write(interior, qRgb(0, 0, 0), outline, error))
            return false;
    }
    // The star's black is its transparent colour: the star window shows only the star.
    return RegionWriter::write(BoardArt::star(), qRgb(0, 0, 0),
                               QDir(programFolder).filePath(AssetPaths::starOutlineRelativePath()), error);
}

bool AssetGenerator::writeDesignPictures(const QString &artFolder, QString *error) const
{
    const QDir folder(artFolder);
    auto save = [&](const QImage &image, const QString &name) { return savePng(image, folder.filePath(name), error); };

    const MapPainter maps(m_board, m_raster);
    bool saved = save(maps.plainMap(), "map.png") && save(maps.labelledMap(), "labelledmap.png")
        && save(BoardArt::star(), "star.png") && save(BoardArt::namePlate(), "nameplate.png")
        && save(ClockArt::face(), "clockface.png") && save(BoardArt::icon(m_board), "icon.png")
        && save(BoardArt::crossIcon(), "crossicon.png") && save(MenuArt::background(m_board), "menu_background.png")
        && save(MenuArt::checkBox(false), "check_empty.png") && save(MenuArt::checkBox(true), "check_crossed.png");
    for (int d = 0; saved && d <= 9; ++d)
        saved = save(ClockArt::digit(d), QStringLiteral("digit%1.png").arg(d));
    for (const MenuButton &button : MenuButtons)
        saved = saved && save(MenuArt::button(button.text, false), QStringLiteral("%1_up.png").arg(button.file))
            && save(MenuArt::button(button.text, true), QStringLiteral("%1_down.png").arg(button.file));
    for (const MenuButton &button : EraseButtons)
        saved = saved && save(MenuArt::eraseButton(button.text, false), QStringLiteral("%1_up.png").arg(button.file))
            && save(MenuArt::eraseButton(button.text, true), QStringLiteral("%1_down.png").arg(button.file));
    return saved;
}

bool AssetGenerator::writePreview(const QString &path, QString *error) const
{
    return savePng(MapPainter(m_board, m_raster).boardPreview(BoardArt::star()), path, error);
}
