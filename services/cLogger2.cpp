#include "services/cLogger2.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "platform/vb/Clock.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/mShlwVB.h"

namespace {

const char* const kTags[] = {"【DEBUG】", "【INFO】", "【WARN】", "【ERROR】"};

QString defaultOutputPath() {
    try {
        return AddBackslash(ProgramFolder()) + QStringLiteral("logger.log");
    } catch (const vb::VbError&) {
        return QStringLiteral("\\logger.log");
    }
}

}  // namespace

cLogger2::cLogger2() : outputPath_(defaultOutputPath()) {}

void cLogger2::DebugOut(const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc) {
    Out(Debug, msg, exnum, exdesc, exsrc);
}

void cLogger2::InfoOut(const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc) {
    Out(Info, msg, exnum, exdesc, exsrc);
}

void cLogger2::WarnOut(const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc) {
    Out(Warn, msg, exnum, exdesc, exsrc);
}

void cLogger2::ErrorOut(const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc) {
    Out(Error, msg, exnum, exdesc, exsrc);
}

void cLogger2::WarnOut(const QString& msg, const vb::VbError& error) {
    Out(Warn, msg, qint32(error.number()), error.description(), error.source());
}

QString cLogger2::FormatRecord(const QString& stamp, qint32 lv, const QString& msg, qint32 exnum,
                               const QString& exdesc, const QString& exsrc) {
    if (lv < Debug || lv > Error) return QString();
    QString record = stamp + QString::fromUtf8(kTags[lv]) + msg;
    if (exnum != 0) {
        record += QStringLiteral("\r\n【Err.Number】") + QString::number(exnum) +
                  QStringLiteral("\r\n【Err.Description】") + exdesc + QStringLiteral("\r\n【Err.Source】") +
                  exsrc;
    }
    return record;
}

void cLogger2::Out(qint32 lv, const QString& msg, qint32 exnum, const QString& exdesc,
                   const QString& exsrc) noexcept {
    if (!allowOutput_ || lv < outputLevel_) return;
    try {
        const QString stamp = vb::clock().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        const QString record = FormatRecord(stamp, lv, msg, exnum, exdesc, exsrc);
        if (record.isEmpty()) return;
        fs::appendFile(outputPath_, text::encodeCp932(record + QStringLiteral("\r\n")));
    } catch (...) {
        // A lost record must not disturb the caller, which may be handling an error of its own.
    }
}

cLogger2& Logger() {
    static cLogger2 logger;
    return logger;
}
