#include "settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSettings>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// One INI file per application in the user's configuration folder. Names are
// folded to lower case because the INI keys themselves are case-sensitive.
QString entryKey(const QString &section, const QString &key)
{
    return section.toLower() + QLatin1Char('/') + key.toLower();
}

QSettings storeFor(const QString &application)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarvolo"), application);
}

// A few options take a few hundred bytes; anything far larger is not ours.
constexpr qint64 MaximumFileSize = 1024 * 1024;

// When a file was last changed, and how large it was then.
using FileStamp = std::pair<qint64, QDateTime>;

FileStamp stampOf(const QFileInfo &file)
{
    return {file.size(), file.lastModified()};
}

// QSettings parses a file once and shares it between its instances, so only
// the first instance learns that the file does not parse: remembered here
// until the file changes.
QHash<QString, FileStamp> &unparsableFiles()
{
    static QHash<QString, FileStamp> files;
    return files;
}

// Whether the application's file may be read at all. QSettings reads its file
// as soon as it is made, so this is decided from the file's name alone: a file
// far too large, or something that is not a plain file (a pipe, a device),
// would stall the start while it is read. The game then runs on its defaults
// and leaves the file alone; so it does with a file that did not parse.
bool fileIsSane(const QString &application)
{
    // The folder QSettings uses (it may have been moved with setPath), learnt
    // from an entry that is never stored.
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarvolo"),
                          QStringLiteral("tarvolo-folder-probe"));
    const QFileInfo file(QFileInfo(probe.fileName()).dir().filePath(application + QStringLiteral(".ini")));
    if (!file.exists())
        return true;
    if (!file.isFile() || file.size() > MaximumFileSize)
        return false;
    const auto unparsable = unparsableFiles().constFind(file.filePath());
    return unparsable == unparsableFiles().constEnd() || *unparsable != stampOf(file);
}

bool parsed(const QSettings &store)
{
    if (store.status() != QSettings::FormatError)
        return true;
    const QFileInfo file(store.fileName());
    unparsableFiles().insert(file.filePath(), stampOf(file));
    return false;
}

// The texts stored under these keys of a section, none for a key not stored
// or a file the game does not read.
QList<std::optional<QString>> readTexts(const QString &application, const QString &section, const QStringList &keys)
{
    QList<std::optional<QString>> texts(keys.size());
    if (!fileIsSane(application))
        return texts;
    const QSettings store = storeFor(application);
    if (!parsed(store))
        return texts;
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (const QVariant value = store.value(entryKey(section, keys[i])); value.isValid())
            texts[i] = value.toString();
    return texts;
}

bool flagFrom(const std::optional<QString> &stored, bool defaultValue)
{
    const QString text = stored.value_or(QString()).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

namespace SettingsStore {

QString read(const QString &application, const QString &section, const QString &key, const QString &defaultText)
{
    return readTexts(application, section, {key}).constFirst().value_or(defaultText);
}

void write(const QString &application, const QString &section, const QString &key, const QString &text)
{
    // A file the game cannot read is never overwritten: nothing in it is lost.
    if (!fileIsSane(application))
        return;
    QSettings store = storeFor(application);
    if (!parsed(store))
        return;
    store.setValue(entryKey(section, key), text);
    store.sync();
}

bool readFlag(const QString &application, const QString &section, const QString &key, bool defaultValue)
{
    return flagFrom(readTexts(application, section, {key}).constFirst(), defaultValue);
}

QList<bool> readFlags(const QString &application, const QString &section,
                      const QList<std::pair<QString, bool>> &keysAndDefaults)
{
    QStringList keys;
    for (const auto &[key, defaultValue] : keysAndDefaults)
        keys << key;
    const QList<std::optional<QString>> texts = readTexts(application, section, keys);
    QList<bool> flags;
    for (qsizetype i = 0; i < keys.size(); ++i)
        flags << flagFrom(texts[i], keysAndDefaults[i].second);
    return flags;
}

void writeFlag(const QString &application, const QString &section, const QString &key, bool value)
{
    write(application, section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

double readNumber(const QString &application, const QString &section, const QString &key, double defaultValue)
{
    const QString text = read(application, section, key, QString()).trimmed();
    bool ok = false;
    double value = numberLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok); // written under another locale
    return ok && std::isfinite(value) ? value : defaultValue;
}

void writeNumber(const QString &application, const QString &section, const QString &key, double value)
{
    write(application, section, key, numberText(value));
}

QString numberText(double value)
{
    return numberLocale().toString(value, 'g', 15);
}

} // namespace SettingsStore
