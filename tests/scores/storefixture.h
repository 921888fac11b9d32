#pragma once

#include "failure.h"
#include "gamestate.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

// What fatalError() throws in these tests instead of ending the program.
struct FatalError
{
    QString description;
};

// A program folder of its own for each test, and fatal errors as exceptions.
class StoreFixture
{
public:
    StoreFixture()
        : m_folder(std::make_unique<QTemporaryDir>())
    {
        ProgramFolder::setPath(m_folder->path());
        setFatalErrorHandler([](const QString &description) { throw FatalError{description}; });
        game() = GameState{};
    }
    ~StoreFixture()
    {
        setFatalErrorHandler({});
        ProgramFolder::setPath(QString());
    }

    QString folder() const { return m_folder->path(); }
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
};
