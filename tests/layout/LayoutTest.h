#pragma once

#include "platform/profile/PrivateProfile.h"
#include "platform/text/Cp932.h"
#include "platform/vb/VbError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// A temporary folder whose INI fixtures are written and read through the profile layer (CP932).
class LayoutTest : public ::testing::Test {
protected:
    using Sections = std::vector<std::pair<QString, QStringList>>;

    QString win(const QString& relative) const { return dir_.windows() + relative; }
    void writeIni(const QString& relative, const Sections& sections) {
        for (const auto& [name, lines] : sections) profile::writeSection(win(relative), name, lines);
    }
    QStringList section(const QString& relative, const QString& name) const {
        return profile::getSection(win(relative), name);
    }
    // The file's section headers, in file order.
    QStringList sectionNames(const QString& relative) const {
        QFile file(dir_.nativeFile(relative));
        if (!file.open(QIODevice::ReadOnly)) return {"<missing>"};
        QStringList names;
        for (const QString& line : text::decodeCp932(file.readAll()).split("\r\n"))
            if (line.startsWith('[')) names.append(line.mid(1, line.size() - 2));
        return names;
    }
    bool exists(const QString& relative) const { return QFile::exists(dir_.nativeFile(relative)); }
    void remove(const QString& relative) { QFile::remove(dir_.nativeFile(relative)); }

    TempDir dir_;
};

// Texts in assertion messages and failures.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

// The error number that the call raises, 0 when it raises none.
inline long errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}
