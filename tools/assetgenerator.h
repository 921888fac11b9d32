#pragma once

#include "boardgeometry.h"
#include "mapraster.h"

#include <QString>
#include <map>

// The generator's pipeline: from the projected map data (BoardGeometry) it
// rasterises the board (MapRaster), then writes the region files and GIF
// pictures of the asset tree and the design pictures that the windows embed.
// Every picture is also drawn at 2x and 3x, beside its 1x file under Qt's
// "@2x" suffix as PNG, with the outline of each state at those ratios
// ("StatesUp/n@2x.rgn") for the edge the state windows paint. The menu's
// pictures, which every start reads, also get their 2x drawing prescaled for
// the fractional ratios ("menu_title@1.5x.png"), which the program would
// otherwise scale at every start on such a screen.
class AssetGenerator
{
public:
    // Rasterises the board once to find where each state's interior begins,
    // snaps the states onto their window corners, and rasterises it again.
    explicit AssetGenerator(BoardGeometry board);

    // plain/, right/, wrong/, StatesDown/ and StatesUp/ below the program folder.
    bool writeAssetTree(const QString &programFolder, QString *error) const;
    // The embedded PNG pictures (map.png, digit0.png, ...) into one folder.
    bool writeDesignPictures(const QString &artFolder, QString *error) const;
    // The board with every state window coloured, for a person to look at.
    bool writePreview(const QString &path, QString *error) const;

    const BoardGeometry &board() const { return m_board; }
    const MapRaster &raster() const { return m_raster; }
    // The board rasterised at a pixel ratio; made when first asked for.
    const MapRaster &rasterAt(int ratio) const;

private:
    static BoardGeometry snapped(BoardGeometry board);
    bool writeStateFiles(const QString &programFolder, int n, int ratio, QString *error) const;

    BoardGeometry m_board;
    MapRaster m_raster;
    mutable std::map<int, MapRaster> m_finerRasters;
};
