#pragma once

#include <QString>
#include <QStringList>

// The folder that holds the asset tree and the program's own high-score
// database. It is the executable's folder when the tree is there (a build
// folder, a portable copy); otherwise the installed data folder found
// relative to the executable, ../share/tarvolo, so an installation can be
// moved as a whole. Tests point it at a tree of their own.
namespace ProgramFolder {

QString path();
void setPath(const QString &folder);

// Whether path() holds an asset tree; when it does not, the folders that were
// searched, in order (for the message that tells the player).
bool holdsAssetTree();
QStringList searchedFolders();

// Whether path() is an installed data folder (../share/tarvolo beside the
// executable's folder) rather than the executable's own folder or one set
// with setPath(). An installed folder belongs to every user of the machine
// and never holds one user's files, whoever runs the program.
bool isInstalledDataFolder();

} // namespace ProgramFolder
