#pragma once

#include <QString>
#include <stdexcept>

// An error raised by the region class: a number, a source
// ("<executable>.cDIBSectionRegion") and a description.
class RegionError : public std::runtime_error
{
public:
    RegionError(int number, const QString &source, const QString &description);

    int number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};
