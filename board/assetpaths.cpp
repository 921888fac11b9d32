#include "assetpaths.h"

#include "programfolder.h"

#include <QDir>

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
    return {};
}

QString relativePath(AssetKind kind, int stateNumber, bool capital)
{
    QString file = QString::number(stateNumber);
    switch (kind) {
    case AssetKind::PlainButton:
    case AssetKind::RightButton:
    case AssetKind::WrongButton:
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

QString databasePath()
{
    return QDir::toNativeSeparators(ProgramFolder::path() + QStringLiteral("/highscores.mdb"));
}

} // namespace AssetPaths
