#pragma once

#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Cp932.h"
#include "tests/fileconv/FileCoreFixture.h"

#include <QByteArray>
#include <QString>

// Settings files for the conversion tests: INI text written as the application writes it, read back
// through the profile layer.
namespace settings {

inline const QString kMissing = QStringLiteral("<missing>");

// Lines separated by "\n" in the text become CR LF, in the system code page.
inline QByteArray ini(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text::encodeCp932(lines);
}

inline QString value(const QString& file, const QString& section, const QString& key) {
    return profile::getString(file, section, key, kMissing);
}

inline QStringList lines(const QString& file, const QString& section) {
    return profile::getSection(file, section);
}

inline bool stamped(const QString& file) {
    return value(file, QStringLiteral("Edition"), QStringLiteral("Version_C7Vmr")) == QStringLiteral("OK");
}

// The installation's own system settings file, whose stamp the driver writes once a whole run has
// ended done, not the file core.
inline bool stampedAtRunEnd(const QString& newFolder, const QString& file) {
    return file.compare(newFolder + QStringLiteral("\\system\\syscfg.ini"), Qt::CaseInsensitive) == 0;
}

// What the driver does after a run that ended done: the installation is marked converted.
inline void markRunDone(const QString& newFolder) {
    profile::writeString(newFolder + QStringLiteral("\\system\\syscfg.ini"), QStringLiteral("Edition"),
                         QStringLiteral("Version_C7Vmr"), QStringLiteral("OK"));
}

// The section headers of the file, in order.
inline QStringList sections(const QString& file) {
    QStringList names;
    for (const QString& line : text::decodeCp932(fs::readFile(file)).split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1Char('['))) names.append(line.mid(1, line.indexOf(QLatin1Char(']')) - 1));
    return names;
}

}  // namespace settings
