#pragma once

#include <QString>

// Every file the game opens in its program folder. State numbers are written
// without leading zeros: 7.rgn, 7b.gif, 12.gif.
enum class AssetKind {
    PlainButton,   // plain/n.gif, or plain/nb.gif for the capital
    RightButton,   // right/...
    WrongButton,   // wrong/...
    PressedState,  // StatesDown/n.gif
    StateOutline,  // StatesUp/n.rgn
};

namespace AssetPaths {

// The folder part of an asset kind, e.g. "StatesUp".
QString folderName(AssetKind kind);
// Path relative to the program folder, with the running system's separator.
QString relativePath(AssetKind kind, int stateNumber, bool capital = false);
// The same below the program folder (or below the given root).
QString path(AssetKind kind, int stateNumber, bool capital = false);
QString pathBelow(const QString &root, AssetKind kind, int stateNumber, bool capital = false);

QString starOutlineRelativePath(); // StatesUp/star.rgn
QString starOutlinePath();
// The high-score database the game uses: the program folder's
// highscores.mdb when it can be written there (a build folder, a portable
// copy); otherwise the player's own highscores.mdb in their data folder. An
// installed data folder is never written, not even by root: its players
// always have their own file. Empty when the player's own file is wanted
// and there is no data folder.
QString databasePath();
QString programDatabasePath();     // the program folder's highscores.mdb
QString userDatabasePath();        // the player's own; empty when there is no data folder

} // namespace AssetPaths
