#include "settingsstore.h"

#include <QLocale>
#include <QSettings>
#include <cmath>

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
    const QSettings store = storeFor(application);
    const QVariant value = store.value(entryKey(section, key));
    return value.isValid() ? value.toString() : defaultText;
}

void write(const QString &application, const QString &section, const QString &key, const QString &text)
{
    QSettings store = storeFor(application);
    store.setValue(entryKey(section, key), text);
    store.sync();
}

bool readFlag(const QString &application, const QString &section, const QString &key, bool defaultValue)
{
    const QString text = read(application, section, key, QString()).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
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
