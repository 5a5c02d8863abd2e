#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>
#include <optional>

// The process's local time zone (TZ), for one test: a zone whose clocks moved shows a date that went
// through local time. Qt reads TZ again at each local-time conversion once tzset has run, so set it
// before the test starts threads of its own. SeamGuard puts back a zone left set.
class LocalZone {
public:
    explicit LocalZone(const char* zone) : was_(current()) { set(QByteArray(zone)); }
    ~LocalZone() { set(was_); }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

    // TZ as it is now; none when unset.
    static std::optional<QByteArray> current() {
        if (!qEnvironmentVariableIsSet("TZ")) return std::nullopt;
        return qgetenv("TZ");
    }
    static void set(const std::optional<QByteArray>& zone) {
        if (zone)
            qputenv("TZ", *zone);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    std::optional<QByteArray> was_;
};
