#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An INI file built in order, section by section, and written in the system code page with CR LF,
// as the application's own settings files are.
class IniText {
public:
    IniText& section(const QString& name);
    IniText& set(const QString& key, const QString& value);
    IniText& set(const QString& key, long long value);
    IniText& comment(const QString& text);

    QByteArray bytes() const;
    // Writes the file through the file layer (Windows-form path; the folder must exist).
    void write(const QString& path) const;

private:
    QStringList lines_;
};
