#pragma once

#include "failure.h"
#include "gamestate.h"
#include "notice.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSettings>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <utility>

// What fatalError() throws in these tests instead of ending the program.
struct FatalError
{
    QString description;
};

// A program folder and a settings store of its own for each test, fatal
// errors as exceptions, and the notices the player would see recorded.
class StoreFixture
{
public:
    StoreFixture()
        : m_folder(std::make_unique<QTemporaryDir>()), m_settings(std::make_unique<QTemporaryDir>())
    {
        ProgramFolder::setPath(m_folder->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings->path());
        setFatalErrorHandler([](const QString &description) { throw FatalError{description}; });
        setNoticeHandler([this](const QString &description) { m_notices << description; });
        game() = GameState{};
    }
    ~StoreFixture()
    {
        setNoticeHandler({});
        setFatalErrorHandler({});
        ProgramFolder::setPath(QString());
    }

    QString folder() const { return m_folder->path(); }
    QString settingsFolder() const { return m_settings->path(); }
    // What the player was told, oldest first; taking them empties the list.
    QStringList takeNotices() { return std::exchange(m_notices, {}); }
    QString databaseFile() const { return QDir(folder()).filePath(QStringLiteral("highscores.mdb")); }

    QByteArray fileBytes(const QString &path = QString()) const
    {
        QFile file(path.isEmpty() ? databaseFile() : path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs SQL on the file (by default the program folder's) behind the
    // store's back; returns the first column of the first row.
    QVariant sql(const QString &statement, const QString &file = QString()) const
    {
        QVariant result;
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            database.setDatabaseName(file.isEmpty() ? databaseFile() : file);
            if (database.open()) {
                QSqlQuery query(database);
                if (query.exec(statement) && query.next())
                    result = query.value(0);
            }
            database.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        return result;
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_settings;
    QStringList m_notices;
};
