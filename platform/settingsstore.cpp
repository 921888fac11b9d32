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

QString entryKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

// The value text of a line: as written, unless the whole of it is one quoted
// text, in which \\ \" \n \r and \t stand for what they escape. QSettings'
// own INI reading would take unquoted commas as a list and a semicolon as the
// start of a comment, and so lose what a hand-written value says.
QString valueFromLine(QStringView text)
{
    if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return text.toString();
    QString value;
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('"'))
            return text.toString(); // not one quoted text
        if (c == QLatin1Char('\\')) {
            if (++i == text.size() - 1)
                return text.toString(); // the closing quote is escaped
            c = text[i];
            if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
            else if (c == QLatin1Char('r'))
                c = QLatin1Char('\r');
            else if (c == QLatin1Char('t'))
                c = QLatin1Char('\t');
        }
        value += c;
    }
    return value;
}

// A value is written plain when it reads back so, and quoted otherwise.
QString lineFromValue(const QString &value)
{
    const bool plain = value == value.trimmed() && !value.startsWith(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// "[section]" lines (a comment may follow), "key=value" lines, and comment
// lines starting with ";" or "#". Names keep the case the file gives them;
// any other line makes the file one the game does not read.
bool readIni(QIODevice &device, QSettings::SettingsMap &entries)
{
    QString section;
    const QString text = QString::fromUtf8(device.readAll());
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QStringView after = close < 0 ? QStringView() : line.mid(close + 1).trimmed();
            if (close < 0 || !(after.isEmpty() || after.startsWith(QLatin1Char(';')) || after.startsWith(QLatin1Char('#'))))
                return false;
            section = line.mid(1, close - 1).trimmed().toString();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return false;
        const QString key = line.left(equals).trimmed().toString();
        if (!key.isEmpty())
            entries.insert(section.isEmpty() ? key : entryKey(section, key),
                           valueFromLine(line.mid(equals + 1).trimmed()));
    }
    return true;
}

// Sections that differ only in case are written as one, under the first
// spelling met.
bool writeIni(QIODevice &device, const QSettings::SettingsMap &entries)
{
    QStringList sections;
    QHash<QString, QStringList> lines;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const qsizetype slash = entry.key().lastIndexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : entry.key().left(slash);
        const QString folded = section.toLower();
        if (!lines.contains(folded))
            sections << section;
        lines[folded] << entry.key().mid(slash + 1) + QLatin1Char('=') + lineFromValue(entry.value().toString());
    }
    QString text;
    for (const QString &section : sections) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        if (!section.isEmpty())
            text += QLatin1Char('[') + section + QStringLiteral("]\n");
        for (const QString &line : lines.value(section.toLower()))
            text += line + QLatin1Char('\n');
    }
    return device.write(text.toUtf8()) >= 0;
}

QSettings storeFor(const QString &application)
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
    return QSettings(format, QSettings::UserScope, QStringLiteral("Tarvolo"), application);
}

// The stored names that match section and key without regard to case; the
// spelling the game writes first.
QStringList storedKeys(const QStringList &allKeys, const QString &section, const QString &key)
{
    const QString wanted = entryKey(section, key);
    const QString written = wanted.toLower();
    QStringList matches;
    for (const QString &stored : allKeys)
        if (stored.compare(wanted, Qt::CaseInsensitive) == 0)
            stored == written ? matches.prepend(stored) : matches.append(stored);
    return matches;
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
    const QStringList allKeys = store.allKeys();
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (const QStringList stored = storedKeys(allKeys, section, keys[i]); !stored.isEmpty())
            texts[i] = store.value(stored.first()).toString();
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
    // One entry, whatever case earlier writes or a hand-written file used.
    const QStringList stored = storedKeys(store.allKeys(), section, key);
    for (const QString &earlier : stored)
        store.remove(earlier);
    store.setValue(stored.isEmpty() ? entryKey(section, key).toLower() : stored.first(), text);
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
