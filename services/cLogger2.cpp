/*
 * Filters, formats and appends log records. The level methods go through Record, which settles
 * pending work and may raise, then through Out, which lets no exception escape. Out picks the
 * destination: the newest held batch, or the file when nothing is held or a Direct scope is alive.
 */
#include "services/cLogger2.h"

#include "platform/text/Cp932.h"
#include "platform/vb/Clock.h"
#include "platform/vb/PendingWork.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/mShlwVB.h"

namespace {

// Indexed by Level, so the order must follow the enum.
const char* const kTags[] = {"【DEBUG】", "【INFO】", "【WARN】", "【ERROR】"};

QString defaultOutputPath() {
    try {
        return AddBackslash(ProgramFolder()) + QStringLiteral("logger.log");
    } catch (const vb::VbError&) {
        // The constructor must not fail for want of a folder; this path lies at the root of the
        // current drive.
        return QStringLiteral("\\logger.log");
    }
}

}  // namespace

cLogger2::cLogger2() : outputPath_(defaultOutputPath()) {}

void cLogger2::setOutputPath(const QString& path) {
    outputPath_ = path;
    file_.close();
}

void cLogger2::DebugOut(const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc) {
    Record(Debug, msg, exnum, exdesc, exsrc);
}

void cLogger2::InfoOut(const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc) {
    Record(Info, msg, exnum, exdesc, exsrc);
}

void cLogger2::WarnOut(const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc) {
    Record(Warn, msg, exnum, exdesc, exsrc);
}

void cLogger2::ErrorOut(const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc) {
    Record(Error, msg, exnum, exdesc, exsrc);
}

void cLogger2::WarnOut(const QString& msg, const vb::VbError& error) {
    Record(Warn, msg, qint32(error.number()), error.description(), error.source());
}

// No record comes before the failure of a row still being written: it is raised here instead.
void cLogger2::Record(qint32 lv, const QString& msg, qint32 exnum, const QString& exdesc,
                      const QString& exsrc) {
    // May raise, so it stays outside Out: an exception leaving a noexcept function would end the
    // program.
    vb::settlePendingWork();
    Out(lv, msg, exnum, exdesc, exsrc);
}

QString cLogger2::FormatRecord(const QString& stamp, qint32 lv, const QString& msg, qint32 exnum,
                               const QString& exdesc, const QString& exsrc) {
    // Guards the index into kTags; Out takes the empty result as nothing to write.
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
    // With the level at Warn (2), Info (1) is dropped and Error (3) passes.
    if (!allowOutput_ || lv < outputLevel_) return;
    try {
        const QString stamp = vb::clock().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        const QString record = FormatRecord(stamp, lv, msg, exnum, exdesc, exsrc);
        if (record.isEmpty()) return;
        const QByteArray bytes = text::encodeCp932(record + QStringLiteral("\r\n"));
        if (held_ && direct_ == 0)
            held_->append(bytes);
        else
            file_.append(outputPath_, bytes);
    } catch (...) {
        // A lost record must not disturb the caller, which may be handling an error of its own.
    }
}

cLogger2::Held cLogger2::HoldBack() {
    if (!allowOutput_) return held_ = nullptr;
    // Takes over from an older batch, which then lives on only through its caller's handle and can
    // still be released.
    held_ = std::make_shared<QByteArray>();
    return held_;
}

void cLogger2::Release(const Held& batch) noexcept {
    if (!batch) return;
    // Releasing an older batch leaves the newest one collecting.
    if (held_ == batch) held_.reset();
    if (batch->isEmpty()) return;
    try {
        file_.append(outputPath_, *batch);
    } catch (...) {
        // Lost as a record that cannot be written is lost.
    }
    // Emptied even after a failed write, so that a second Release of the same batch writes nothing
    // twice.
    batch->clear();
}

void cLogger2::DropHeld() noexcept {
    held_.reset();
}

cLogger2::Direct::Direct() {
    // A count rather than a flag: when an inner scope ends, the outer one still keeps records
    // going to the file.
    ++Logger().direct_;
}

cLogger2::Direct::~Direct() {
    --Logger().direct_;
}

cLogger2& Logger() {
    static cLogger2 logger;
    return logger;
}
