#pragma once

#include <QString>

// The folder that holds the asset tree and the high-score database.
// It is the executable's folder; tests point it at a tree of their own.
namespace ProgramFolder {

QString path();
void setPath(const QString &folder);

} // namespace ProgramFolder
