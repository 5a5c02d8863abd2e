#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/fs/AppendHandle.h"

namespace vb {
class VbError;
}

// The conversion log: one dated, levelled record per call, appended in CP932. The file stays open
// from its first record until the path changes, each record one write; a record that cannot be
// written is dropped without a word, so that a failure path can always log the error it is handling.
class cLogger2 {
public:
    enum Level { Debug = 0, Info = 1, Warn = 2, Error = 3 };

    cLogger2();

    void setOutputLevel(qint32 level) { outputLevel_ = level; }
    void setAllowOutput(bool allow) { allowOutput_ = allow; }
    void setAllowConsole(bool allow) { allowConsole_ = allow; }
    void setOutputPath(const QString& path);
    const QString& OutputPath() const { return outputPath_; }

    // Each of these first settles work still out (vb::settlePendingWork), so that no record comes
    // before the failure of a row written earlier: raised here, as its write would have raised it.
    void DebugOut(const QString& msg, qint32 exnum = 0, const QString& exdesc = {},
                  const QString& exsrc = {});
    void InfoOut(const QString& msg, qint32 exnum = 0, const QString& exdesc = {}, const QString& exsrc = {});
    void WarnOut(const QString& msg, qint32 exnum = 0, const QString& exdesc = {}, const QString& exsrc = {});
    void ErrorOut(const QString& msg, qint32 exnum = 0, const QString& exdesc = {},
                  const QString& exsrc = {});
    // A record carrying the error being handled.
    void WarnOut(const QString& msg, const vb::VbError& error);
    void Out(qint32 lv, const QString& msg, qint32 exnum = 0, const QString& exdesc = {},
             const QString& exsrc = {}) noexcept;

    // Records kept back behind work still to report its own: while a batch is held, records made
    // outside a Direct scope go into the newest batch instead of the file, until it is released (written)
    // or dropped with every batch held.
    using Held = std::shared_ptr<QByteArray>;
    Held HoldBack();
    void Release(const Held& batch) noexcept;
    void DropHeld() noexcept;
    // While alive, records go to the file even while a batch is held.
    class Direct {
    public:
        Direct();
        ~Direct();
        Direct(const Direct&) = delete;
        Direct& operator=(const Direct&) = delete;
    };

    // The record as it goes to the file, without its final line end; empty for a level out of range.
    static QString FormatRecord(const QString& stamp, qint32 lv, const QString& msg, qint32 exnum,
                                const QString& exdesc, const QString& exsrc);

private:
    void Record(qint32 lv, const QString& msg, qint32 exnum, const QString& exdesc, const QString& exsrc);

    qint32 outputLevel_ = Error;
    bool allowOutput_ = false;
    bool allowConsole_ = false;
    QString outputPath_;
    fs::AppendHandle file_;
    Held held_;
    int direct_ = 0;
};

// The process-wide logger, created on first use.
cLogger2& Logger();
