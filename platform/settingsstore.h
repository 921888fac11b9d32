#pragma once

#include <QList>
#include <QString>
#include <utility>

// The user's settings store: texts addressed by application, section and key.
// Section and key names match without regard to letter case, a write lasts at
// once, and a missing entry reads as the given default. A file written by hand
// reads as written: names in any case, and a value either the whole rest of
// its line (commas and semicolons included) or the text inside double quotes.
namespace SettingsStore {

QString read(const QString &application, const QString &section, const QString &key, const QString &defaultText);
void write(const QString &application, const QString &section, const QString &key, const QString &text);

// Flags are stored as "True" or "False"; numbers as decimal text in the locale's
// format. A stored text that does not convert reads as the default.
bool readFlag(const QString &application, const QString &section, const QString &key, bool defaultValue);
// Several flags of one section with one look at the file: each key with its
// default, the values in the same order.
QList<bool> readFlags(const QString &application, const QString &section,
                      const QList<std::pair<QString, bool>> &keysAndDefaults);
void writeFlag(const QString &application, const QString &section, const QString &key, bool value);
double readNumber(const QString &application, const QString &section, const QString &key, double defaultValue);
void writeNumber(const QString &application, const QString &section, const QString &key, double value);

// The text a number is stored as: up to 15 significant digits, e.g. "0.95".
QString numberText(double value);

} // namespace SettingsStore
