#pragma once

#include <QString>

class QImageReader;

// Why a picture file could not be read, in words for the player. Qt's reader
// says "File not found" for every file it cannot open; a file that is there
// but may not be read is reported with the system's own cause instead
// ("Permission denied").
QString pictureReadFailure(const QImageReader &reader);
