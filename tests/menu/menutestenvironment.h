#pragma once

#include "gamestate.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>

// A program folder and a settings store of the test's own, so that a test
// never touches the player's options nor the build's high scores. The asset
// tree generated in the build folder is linked in; the database starts
// missing, and the store creates it empty on first use.
class MenuTestEnvironment
{
public:
    static inline const QStringList assetFolders = {
        QStringLiteral("plain"), QStringLiteral("right"), QStringLiteral("wrong"),
        QStringLiteral("StatesDown"), QStringLiteral("StatesUp"),
    };

    MenuTestEnvironment()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        ProgramFolder::setPath(m_folder.path());
    }

    bool isValid() const { return m_folder.isValid() && m_settings.isValid(); }
    QString programFolder() const { return m_folder.path(); }
    QString settingsFolder() const { return m_settings.path(); }

    // Links the generated asset tree in, leaving out the named files (paths
    // relative to the program folder, e.g. "StatesUp/7.rgn").
    bool linkAssetTree(const QStringList &leftOut = {}) const { return linkAssetTree(m_folder.path(), leftOut); }

    static bool linkAssetTree(const QString &programFolder, const QStringList &leftOut)
    {
        const QDir source(QStringLiteral(TARVOLO_PROGRAM_FOLDER));
        const QDir target(programFolder);
        for (const QString &folder : assetFolders) {
            const QDir from(source.filePath(folder));
            if (!from.exists())
                return false;
            const bool whole = std::none_of(leftOut.begin(), leftOut.end(),
                                            [&](const QString &file) { return file.startsWith(folder + QLatin1Char('/')); });
            if (whole) {
                if (!QFile::link(from.path(), target.filePath(folder)))
                    return false;
                continue;
            }
            target.mkdir(folder);
            for (const QString &file : from.entryList(QDir::Files)) {
                const QString relative = folder + QLatin1Char('/') + file;
                if (!leftOut.contains(relative) && !QFile::link(from.filePath(file), target.filePath(relative)))
                    return false;
            }
        }
        return true;
    }

    // Forgets every stored option and the game state of earlier tests.
    void reset() const
    {
        QDir(m_settings.path()).removeRecursively();
        QDir().mkpath(m_settings.path());
        game() = {};
    }

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_settings;
};
