#pragma once

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

// A folder of its own for a progress file, and a look into the file behind
// the history's back.
class HistoryFixture
{
public:
    QString folder() const { return m_folder.path(); }
    QString file() const { return QDir(folder()).filePath(QStringLiteral("progress.sqlite")); }

    QByteArray fileBytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // The rows of a query, each row's columns joined by spaces.
    QStringList sql(const QString &statement) const
    {
        QStringList rows;
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            database.setDatabaseName(file());
            if (database.open()) {
                QSqlQuery query(database);
                if (query.exec(statement)) {
                    while (query.next()) {
                        QStringList columns;
                        for (int i = 0; i < query.record().count(); ++i)
                            columns << query.value(i).toString();
                        rows << columns.join(QLatin1Char(' '));
                    }
                }
            }
            database.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        return rows;
    }

private:
    QTemporaryDir m_folder;
};
