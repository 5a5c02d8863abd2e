#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "db/cImageObject.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SoleWriter.h"
#include "platform/fs/TrustedListings.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

constexpr long kInvalidArgument = 5;
constexpr long kTypeMismatch = 13;
const QString kSource = QStringLiteral("cZelkDbConvertCore");
constexpr int kSlotCount = 29;

qint32 numberOf(const jet::Recordset& row, const QString& column) {
    return vb::CLng(vb::Val(vb::Text(row.value(column))));
}

// Kinds whose publication counts for 画像公開方式: floor plans, photographs and movies.
bool countsForPublication(qint16 kind) {
    return kind == 1 || kind == 2 || kind == 5;
}

qint16 publicationMode(bool published, bool unpublished) {
    if (published && unpublished) return 3;
    if (unpublished) return 1;
    return published ? 2 : 0;
}

// Where one movie row's file may lie: the image folder, the public and the members' web folder.
struct MovieFolder {
    bool up;
    qint32 member;
};
const MovieFolder kMovieFolders[] = {{false, 0}, {true, 0}, {true, 1}};

// The property rows whose summaries are computed, in the order of their numbers.
QString summaryQuery(const QString& table, const QString& condition) {
    return QStringLiteral("SELECT 物件番号,画像有無コード,画像公開方式 FROM [") + table + QLatin1Char(']') +
           condition + QStringLiteral(" ORDER BY 物件番号");
}

// The rows of the given property numbers, written out as numbers.
QString keyCondition(std::span<const qint64> keys) {
    QStringList numbers;
    numbers.reserve(qsizetype(keys.size()));
    for (const qint64 key : keys) numbers << QString::number(key);
    return QStringLiteral(" WHERE 物件番号 IN (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')');
}

const QString kCodeColumn = QStringLiteral("画像有無コード");
const QString kModeColumn = QStringLiteral("画像公開方式");

// A value the edit would store over the very same one: same kind, same nullness, equal.
bool sameStored(const QVariant& before, const QVariant& after) {
    return before.typeId() == after.typeId() && before.isNull() == after.isNull() && before == after;
}

}  // namespace

void cZelkDbConvertCore::PhotoCodeMake(const QString& number, jet::Recordset& target, PictureRows& pictures) {
    try {
        QString code(kSlotCount, QLatin1Char('0'));
        bool published = false;
        bool unpublished = false;
        // The number goes into the statement only as a number; a row without one has no pictures.
        bool isNumber = false;
        const qint64 property = number.toLongLong(&isNumber);
        if (isNumber) {
            for (const PictureRows::Picture& picture : pictures.of(property)) {
                const qint16 kind = picture.kind();
                const qint32 order = picture.order();
                const QString slot = cImageObject::PictureFolder(kind, order);
                if (slot.isEmpty()) vb::raise(kTypeMismatch, kSource);
                if (countsForPublication(kind)) (picture.published() == 1 ? published : unpublished) = true;
                const qint64 position = qMin<qint64>(qint64(slot.toInt()) + 1, kSlotCount);
                if (position < 1) vb::raise(kInvalidArgument, kSource);
                code[int(position - 1)] = QLatin1Char('1');
            }
        }
        target.setValue(kCodeColumn, code);
        target.setValue(kModeColumn, publicationMode(published, unpublished));
    } catch (const vb::VbError& error) {
        // Named, so that the user can find the property whose summary kept its old values.
        ReportError(label(QStringLiteral("PhotoCodeMake")), error, QStringLiteral("物件番号=") + number);
    }
}

bool cZelkDbConvertCore::movieExists(qint32 number) const {
    for (const MovieFolder& folder : kMovieFolders) {
        const QString candidate = movieImages_->MoviePath(number, 0, folder.up, folder.member);
        if (!candidate.isEmpty() && fs::fileExists(candidate)) return true;
    }
    return false;
}

// Public and called on a core whose edition may never have been set. Its answer is whether it
// deleted a movie row, also when it failed afterwards, so that the picture summaries are recomputed.
bool cZelkDbConvertCore::PhotoMastEggDataCheck() {
    qint32 deleted = 0;
    const Frame frame{.procedure = QStringLiteral("PhotoMastEggDataCheck"),
                      .caption = QStringLiteral("コンバート中 → 画像マスタデータチェック"),
                      .checksEdition = false};
    const ProcedureResult outcome = runTable(frame, [&](bool& result) {
        movieImages_ = std::make_shared<cImageObject>();
        movieImages_->setSymbolIndex(-1);
        movieImages_->setDRAWSourcePath(QStringLiteral("Draw\\"));
        movieImages_->setJPEGSourcePath(QStringLiteral("Jpeg\\"));
        movieImages_->setHTMLSourcePath(QStringLiteral("Html\\"));
        movieImages_->setICONSourcePath(QStringLiteral("Icon\\"));
        movieImages_->setTEMPSourcePath(QStringLiteral("Temp\\"));
        movieImages_->setPLANSourcePath(QStringLiteral("plan\\"));
        movieImages_->setMEMBERSourcePath(QStringLiteral("Html\\kaiin"));
        // Counted before the loop: a record set opened just now has reached its first row only.
        const QString movieRows = QStringLiteral("画像マスタ WHERE 物件番号>0 AND 種類=5");
        const qint32 total = utilities_->GetRecordCount(newDb_, movieRows);
        jet::Recordset movies = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + movieRows +
                                                     QStringLiteral(" ORDER BY 物件番号"));
        qint32 done = 0;
        // The check changes rows only: each movie folder is listed once, not once per row, and a
        // folder looked at once is not looked at again.
        fs::TrustedListings listings;
        fs::SoleWriter soleWriter;
        while (!movies.Eof()) {
            const qint32 property = numberOf(movies, QStringLiteral("物件番号"));
            if (!movieExists(property)) {
                movies.Delete();
                ++deleted;
                result = true;
                // Support finds each deleted movie row by its property; the result page counts them.
                Logger().InfoOut(QStringLiteral("画像マスタ 物件番号=") + QString::number(property) +
                                 QStringLiteral(" の動画データを削除しました"));
            }
            movies.MoveNext();
            reportRowProgress(total, ++done, RowBar::FullCapped);
        }
        movies.Close();
    });
    // The rows deleted so far are counted also after a stop, though the summaries are then not
    // recomputed.
    reportDeletedMovies(deleted);
    return outcome == ProcedureResult::True;
}

// Every movie row the check deletes is counted where the user and support look.
void cZelkDbConvertCore::reportDeletedMovies(qint32 deleted) {
    if (deleted == 0) return;
    const QString line = QStringLiteral("画像マスタ の動画データ ") + QString::number(deleted) +
                         QStringLiteral(" 件を、動画ファイルがないため削除しました。");
    Logger().InfoOut(line);
    ResultText().AppendLine(line);
}

// Public, without an edition check or a caption of its own. Its entry record has a blank after the
// parenthesis and its other records none, as support's searches for each expect.
void cZelkDbConvertCore::BukkenMastDataCheck(const QString& table) {
    const QString named = QStringLiteral("BukkenMastDataCheck(") + table + QLatin1Char(')');
    const Frame frame{.procedure = QStringLiteral("BukkenMastDataCheck( ") + table + QLatin1Char(')'),
                      .errorLabel = named,
                      .abortLabel = named,
                      .checksEdition = false};
    runTable(frame, [&](bool&) {
        const qint32 total = utilities_->GetRecordCount(newDb_, table);
        qint32 done = 0;
        writePictureSummaries(table, nullptr, [&] { reportRowProgress(total, ++done, RowBar::FullCapped); });
    });
}

void cZelkDbConvertCore::writePictureSummaries(const QString& table, const QSet<qint64>* properties,
                                               const std::function<void()>& afterRow) {
    newPictures_.begin(newDb_);
    if (!properties) {
        writePictureSummariesOf(summaryQuery(table, QString()), afterRow);
    } else {
        // Found through the key's index, a few hundred keys a query, in the order of the keys: the
        // rows of other properties are not read at all.
        std::vector<qint64> keys(properties->cbegin(), properties->cend());
        std::sort(keys.begin(), keys.end());
        for (std::size_t from = 0; from < keys.size(); from += kSummaryKeysPerQuery) {
            const std::size_t count = std::min(kSummaryKeysPerQuery, keys.size() - from);
            writePictureSummariesOf(summaryQuery(table, keyCondition({keys.data() + from, count})), afterRow);
        }
    }
    // The loop edits the property table only: the pictures stay true for the next table.
    newPictures_.keepThroughOwnWrites();
}

void cZelkDbConvertCore::writePictureSummariesOf(const QString& sql, const std::function<void()>& afterRow) {
    jet::Recordset rows = newDb_.OpenRecordset(sql);
    while (!rows.Eof()) {
        const QVariant number = rows.value(QStringLiteral("物件番号"));
        rows.Edit();
        const QVariant code = rows.value(kCodeColumn);
        const QVariant mode = rows.value(kModeColumn);
        PhotoCodeMake(vb::Text(number), rows, newPictures_);
        // Most properties keep what they had: their rows are not written again.
        if (sameStored(code, rows.value(kCodeColumn)) && sameStored(mode, rows.value(kModeColumn)))
            rows.CancelUpdate();
        else
            rows.Update();
        rows.MoveNext();
        if (afterRow) afterRow();
    }
    rows.Close();
}
