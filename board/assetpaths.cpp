/*
 * Builds the paths of the asset files in the program folder and chooses which high-score database
 * to use. relativePath joins a kind's folder with the state number and a suffix. pathBelow and
 * path put a root in front of that, the program folder by default. databasePath picks between the
 * shared file and the player's own by checking for an installed data folder and for write access.
 */
#include "assetpaths.h"

#include "programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AssetPaths {

QString folderName(AssetKind kind)
{
    switch (kind) {
    case AssetKind::PlainButton:
        return QStringLiteral("plain");
    case AssetKind::RightButton:
        return QStringLiteral("right");
    case AssetKind::WrongButton:
        return QStringLiteral("wrong");
    case AssetKind::PressedState:
        return QStringLiteral("StatesDown");
    case AssetKind::StateOutline:
        return QStringLiteral("StatesUp");
    }
    // Reached only for a value outside the enum, and gives an empty folder name.
    return {};
}

QString relativePath(AssetKind kind, int stateNumber, bool capital)
{
    QString file = QString::number(stateNumber);
    switch (kind) {
    case AssetKind::PlainButton:
    case AssetKind::RightButton:
    case AssetKind::WrongButton:
        // Capital buttons add a b, so state 7 gives 7b.gif and otherwise 7.gif.
        file += capital ? QStringLiteral("b.gif") : QStringLiteral(".gif");
        break;
    case AssetKind::PressedState:
        file += QStringLiteral(".gif");
        break;
    case AssetKind::StateOutline:
        file += QStringLiteral(".rgn");
        break;
    }
    return QDir::toNativeSeparators(folderName(kind) + QLatin1Char('/') + file);
}

QString pathBelow(const QString &root, AssetKind kind, int stateNumber, bool capital)
{
    // Only the root and its slash are converted here, because relativePath has already converted
    // its own part.
    return QDir::toNativeSeparators(root + QLatin1Char('/')) + relativePath(kind, stateNumber, capital);
}

QString path(AssetKind kind, int stateNumber, bool capital)
{
    return pathBelow(ProgramFolder::path(), kind, stateNumber, capital);
}

QString starOutlineRelativePath()
{
    return QDir::toNativeSeparators(QStringLiteral("StatesUp/star.rgn"));
}

QString starOutlinePath()
{
    return QDir::toNativeSeparators(ProgramFolder::path() + QLatin1Char('/')) + starOutlineRelativePath();
}

QString programDatabasePath()
{
    return QDir::toNativeSeparators(ProgramFolder::path() + QStringLiteral("/highscores.mdb"));
}

QString userDatabasePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return {};
    return QDir::toNativeSeparators(folder + QStringLiteral("/highscores.mdb"));
}

QString databasePath()
{
    if (ProgramFolder::isInstalledDataFolder())
        return userDatabasePath();
    // The database writes a journal beside the file, so its folder must be
    // writable as well as the file itself.
    const QString shared = programDatabasePath();
    const QFileInfo file(shared);
    const QFileInfo folder(file.absolutePath());
    // A missing file counts as writable when its folder is, since the file can be created there.
    const bool usable = folder.isWritable() && (!file.exists() || file.isWritable());
    if (usable)
        return shared;
    const QString own = userDatabasePath();
    // With no data folder, the shared path is returned even though it failed the check.
    return own.isEmpty() ? shared : own;
}

} // namespace AssetPaths
