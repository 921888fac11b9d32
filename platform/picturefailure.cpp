/*
 * Words a failed read for the player, opening the file itself when the reader's not-found error
 * may hide another cause.
 */
#include "picturefailure.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

QString pictureReadFailure(const QImageReader &reader)
{
    if (reader.error() == QImageReader::FileNotFoundError && QFileInfo::exists(reader.fileName())) {
        QFile file(reader.fileName());
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
    }
    return reader.errorString();
}
