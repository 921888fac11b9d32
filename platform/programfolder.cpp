#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString &overridden()
{
    static QString folder;
    return folder;
}

// A folder holds the tree when it has the state outlines, which every board needs.
bool hasTree(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("StatesUp"))).isDir();
}

} // namespace

namespace ProgramFolder {

QStringList searchedFolders()
{
    if (!overridden().isEmpty())
        return {overridden()};
    const QString executableFolder = QCoreApplication::applicationDirPath();
    return {executableFolder, QDir::cleanPath(executableFolder + QStringLiteral("/../share/tarvolo"))};
}

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    // Decided once: the board asks for every one of its files' paths.
    static const QString found = [] {
        const QStringList candidates = searchedFolders();
        for (const QString &folder : candidates)
            if (hasTree(folder))
                return folder;
        // No tree anywhere: the executable's folder, where a missing file is then reported.
        return candidates.first();
    }();
    return found;
}

void setPath(const QString &folder)
{
    overridden() = folder;
}

bool holdsAssetTree()
{
    return hasTree(path());
}

bool isInstalledDataFolder()
{
    return overridden().isEmpty() && path() != searchedFolders().constFirst();
}

} // namespace ProgramFolder
