/*
 * Holds the frame that the conversion procedures run in, together with the core's construction and
 * its small progress and path helpers. A procedure passes its body to runProcedure, which checks
 * the edition, logs the entry, runs the body and turns its exit or exception into a
 * ProcedureResult. The list of vanished sources and the file in hand are shared by nested
 * procedures, so they are set aside on entry and put back at the end. The edition must be set
 * before a procedure runs.
 */
#include "fileconv/cZelkFileConvertCore.h"

#include "convert/common/cZelkConvertCommon.h"
#include "platform/fs/DisplayPath.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/ProgramFolder.h"
#include "services/cFastAddStringEx.h"
#include "services/cFileTimeStamp.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/cPrivateProfile.h"
#include "services/cProcessProgress.h"
#include "services/mShlwVB.h"

#include <QScopeGuard>

#include <exception>
#include <iterator>
#include <new>
#include <utility>

namespace {

constexpr long kInvalidProcedureCall = 17;
constexpr long kOutOfMemory = 7;
constexpr long kInternalError = 51;
const QString kSource = QStringLiteral("cZelkFileConvertCore");
const QString kInternalErrorText = QStringLiteral("内部エラーです。");

// As QString::number writes it, without a string of its own.
void appendNumber(QString& text, qint32 number) {
    // The digit loop below needs a non-negative number, as the remainder of a negative one is
    // negative too.
    if (number < 0) {
        text += QString::number(number);
        return;
    }
    // Ten digits hold the largest qint32, 2147483647.
    char16_t digits[10];
    qsizetype at = std::size(digits);
    // Digits are filled in from the end: 305 writes 5, 0, 3 and leaves at on 7, so three
    // characters are appended. Testing after the step lets 0 still write one digit.
    do {
        digits[--at] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    text.append(reinterpret_cast<const QChar*>(digits + at), qsizetype(std::size(digits)) - at);
}

}  // namespace

// The engine keeps references to the two list pointers, so lists set later are seen by it. It also
// refers to the utilities and the time stamp, which must therefore be declared before it in the
// class.
cZelkFileConvertCore::cZelkFileConvertCore()
    : profile_(std::make_shared<cPrivateProfile>()),
      common_(std::make_unique<cZelkConvertCommon>()),
      utilities_(std::make_unique<cFileUtilities>()),
      timeStamp_(std::make_unique<cFileTimeStamp>()),
      copyEngine_(processedSourceFiles_, processedTargetFiles_, *utilities_, *timeStamp_,
                  [this](const QString& source, const QString& target, const std::function<void()>& then) {
                      // The mark is taken before the flyer is written, so its writes count as part
                      // of this conversion.
                      const std::optional<quint64> outer =
                          std::exchange(conversionSince_, fs::deferredMark());
                      // Puts the outer conversion's mark back even when the flyer fails.
                      const auto restore = qScopeGuard([&] { conversionSince_ = outer; });
                      convertFlyer(source, target);
                      // Not reached when the conversion throws, so a failed flyer is not
                      // registered.
                      then();
                  }) {}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
cZelkFileConvertCore::~cZelkFileConvertCore() = default;

void cZelkFileConvertCore::setConvertEdition(qint32 edition) {
    common_->setConvertEdition(edition);
}

qint32 cZelkFileConvertCore::ConvertEdition() const {
    return common_->ConvertEdition();
}

void cZelkFileConvertCore::setVersionMark(const QString& mark) {
    utilities_->setVersionMark(mark);
}

QString cZelkFileConvertCore::ProgressCountText(qint32 total, qint32 done) {
    // Made for every file a folder copy passes: one string, filled in place.
    QString text;
    // Two ten-digit numbers and the fixed text come to 35 characters, so the string does not grow
    // again.
    text.reserve(40);
    text += u'[';
    appendNumber(text, total);
    text += u" 個中 ";
    appendNumber(text, done);
    text += u" 個まで処理完了] ";
    return text;
}

QString cZelkFileConvertCore::label(const QString& procedure) {
    return QStringLiteral("[cZelkFileConvertCore.") + procedure + QLatin1Char(']');
}

// Edition 0 counts as not set.
void cZelkFileConvertCore::checkEdition() const {
    if (ConvertEdition() == 0) vb::raise(kInvalidProcedureCall, kSource);
}

ProcedureResult cZelkFileConvertCore::runProcedure(
    const QString& procedure, const Work& work, const std::function<void(long errorNumber)>& afterFailure) {
    return runProcedure(procedure, label(procedure), work, afterFailure);
}

ProcedureResult cZelkFileConvertCore::runProcedure(
    const QString& procedure, const QString& entryLabel, const Work& work,
    const std::function<void(long errorNumber)>& afterFailure) {
    // Stands outside the try block: a missing edition is raised to the caller instead of becoming
    // a False result, and before any shared state is changed.
    checkEdition();
    Logger().InfoOut(entryLabel);
    // Each procedure reports the sources it found gone and the file it failed on; one called inside
    // another reports its own, and the outer one's file is in hand again after it.
    QStringList vanishedBefore = copyEngine_.exchangeVanished({});
    // Reports while this procedure's own list is still in the engine, then gives the outer list
    // back. The saved list is moved out, so it can be handed back only once.
    const auto endVanished = [&] {
        copyEngine_.reportVanished(label(procedure));
        copyEngine_.exchangeVanished(std::move(vanishedBefore));
    };
    // Restores the outer file when the function is left, which is after fail has read the current
    // one, and also when afterFailure throws.
    struct KeptFile {
        QString& file;
        QString before;
        ~KeptFile() { file = before; }
    } keptFile{convertingFile_, std::exchange(convertingFile_, QString())};
    const auto fail = [&](const vb::VbError& error) {
        ReportError(label(procedure), error);
        // Empty when the body failed before a loop took up a file; then only the error itself is
        // reported.
        if (!convertingFile_.isEmpty()) {
            ResultText().AppendLine(QStringLiteral("【Err.File】") + fs::displayPath(convertingFile_));
            Logger().WarnOut(label(procedure) + QStringLiteral(" 処理中のファイル: ") + convertingFile_);
        }
        // Runs last, with the error already recorded. What it throws leaves runProcedure, since
        // the handlers lie outside the try block.
        if (afterFailure) afterFailure(error.number());
    };
    try {
        const Exit exit = work();
        endVanished();
        // Having nothing to do answers True, so a sequence that stops at the first other answer
        // goes on; an abort stops it.
        switch (exit) {
            case Exit::NothingToDo:
                return ProcedureResult::True;
            case Exit::Aborted:
                return ProcedureResult::False;
            case Exit::Finished:
                endSecondary();
                return ProcedureResult::True;
        }
    } catch (const vb::VbError& error) {
        endVanished();
        fail(error);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first to report 7 and
        // not 51.
        endVanished();
        fail(vb::VbError(kOutOfMemory, QStringLiteral("メモリが不足しています。"), kSource));
    } catch (const std::exception& error) {
        // What a library raises in its own way is still this procedure's failure, never the end of the run.
        endVanished();
        fail(vb::VbError(kInternalError,
                         kInternalErrorText + QStringLiteral(" (") + QString::fromUtf8(error.what()) + u')',
                         kSource));
    } catch (...) {
        endVanished();
        fail(vb::VbError(kInternalError, kInternalErrorText, kSource));
    }
    // Only a failed body gets here, as the three exits return above.
    endSecondary();
    return ProcedureResult::False;
}

// Escaped so that backslashes, dots and parentheses in the folder's name match literally inside a
// larger pattern.
QString cZelkFileConvertCore::oldFolderPattern() const {
    return cFileUtilities::EscapeRegExp(oldApplicationPath_);
}

// The entry's tag is taken as the path below the program folder, so a tag of "agent\1.jpg" lands
// in its agent folder.
QString cZelkFileConvertCore::targetOf(const cSubItem& entry) const {
    return AddBackslash(ProgramFolder()) + entry.Tag();
}

// Progress display is optional: without a progress object this helper and the three below do
// nothing.
void cZelkFileConvertCore::beginSecondary(const QString& caption) {
    if (progress_) progress_->BeginSecondary(0, caption);
}

// Takes done before total, the reverse of ProgressCountText; both are qint32, so the compiler will
// not notice a swap.
void cZelkFileConvertCore::updateSecondary(qint32 done, qint32 total) {
    if (progress_) progress_->UpdateSecondary(cProcessProgress::Percent(done, total), QString());
}

void cZelkFileConvertCore::describe(const QString& text) {
    if (progress_) progress_->SetSecondaryDescription(text);
}

void cZelkFileConvertCore::endSecondary() {
    if (progress_) progress_->EndSecondary();
}
