#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Era.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"

namespace {

enum class Rule {
    Raw,
    Text,
    Trimmed,
    Number,
    LineNumber,
    AgentNumber,
    Minutes,
    Flag2,
    Flag200,
    One,
    Empty,
    EraYearMonth,
    WesternYearMonth,
    Transaction,
    ParkingFee,
    ParkingPresence,
    EditDate,
    Portal,
};

struct ColumnRule {
    const char* column;
    Rule rule;
};

// Assigned in this order before the picture summary is computed.
const ColumnRule kBeforePictures[] = {
    {"物件分類", Rule::Number},
    {"物件番号", Rule::Raw},
    {"物件コード", Rule::Trimmed},
    {"種別", Rule::Number},
    {"沿線番号", Rule::LineNumber},
    {"沿線", Rule::Trimmed},
    {"駅番号", Rule::LineNumber},
    {"駅名", Rule::Trimmed},
    {"バス", Rule::Minutes},
    {"徒歩", Rule::Minutes},
    {"距離", Rule::Number},
    {"タイプ", Rule::Trimmed},
    {"賃料", Rule::Number},
    {"坪賃料", Rule::Number},
    {"共益費_管理費", Rule::Number},
    {"坪管理費", Rule::Number},
    {"向き", Rule::Trimmed},
    {"面積㎡", Rule::Number},
    {"間取番号", Rule::Number},
    {"部屋数", Rule::Number},
    {"間取", Rule::Trimmed},
    {"間取詳細", Rule::Trimmed},
    {"物件名", Rule::Trimmed},
    {"物件名フリガナ", Rule::Trimmed},
    {"号室", Rule::Trimmed},
    {"郵便番号", Rule::Trimmed},
    {"住所1", Rule::Trimmed},
    {"住所2", Rule::Trimmed},
    {"現況", Rule::Trimmed},
    {"引渡年月", Rule::Trimmed},
    {"引渡時期", Rule::Trimmed},
    {"礼金", Rule::Number},
    {"礼金単位", Rule::Trimmed},
    {"敷金", Rule::Number},
    {"敷金単位", Rule::Trimmed},
    {"保証金", Rule::Number},
    {"保証金単位", Rule::Trimmed},
    {"敷引_償却", Rule::Number},
    {"敷引_償却単位", Rule::Trimmed},
    {"入居費用", Rule::Number},
    {"建物構造", Rule::Trimmed},
    {"和暦築年月", Rule::EraYearMonth},
    {"西暦築年月", Rule::WesternYearMonth},
    {"階建", Rule::Number},
    {"階", Rule::Number},
    {"階迄", Rule::Number},
    {"元付業者No", Rule::AgentNumber},
    {"客付業者No", Rule::AgentNumber},
    {"取引態様", Rule::Transaction},
    {"火災保険", Rule::Trimmed},
    {"火災保険料", Rule::Number},
    {"保険期間", Rule::Trimmed},
    {"HP公開", Rule::Raw},
    {"登録日", Rule::Trimmed},
    {"レインズ番号", Rule::Trimmed},
    {"確認日", Rule::Trimmed},
    {"特色", Rule::Trimmed},
    {"種目コード", Rule::Flag2},
    {"特選コード", Rule::Flag200},
    {"特色コード", Rule::Flag200},
    {"駐車場料金", Rule::ParkingFee},
    {"駐車場在否", Rule::ParkingPresence},
    {"客付", Rule::Text},
    {"客付単位", Rule::Trimmed},
    {"広告料", Rule::Text},
    {"広告単位", Rule::Trimmed},
    {"メモ", Rule::Trimmed},
    {"バス停種別", Rule::Trimmed},
    {"バス停名", Rule::Trimmed},
    {"バス停手段", Rule::Trimmed},
    {"バス停時間", Rule::Minutes},
    {"沿線番号2", Rule::LineNumber},
    {"沿線2", Rule::Trimmed},
    {"駅番号2", Rule::LineNumber},
    {"駅名2", Rule::Trimmed},
    {"バス2", Rule::Minutes},
    {"徒歩2", Rule::Minutes},
    {"距離2", Rule::Number},
    {"沿線番号3", Rule::LineNumber},
    {"沿線3", Rule::Trimmed},
    {"駅番号3", Rule::LineNumber},
    {"駅名3", Rule::Trimmed},
    {"バス3", Rule::Minutes},
    {"徒歩3", Rule::Minutes},
    {"距離3", Rule::Number},
    {"物件情報更新", Rule::One},
    {"Webコメント", Rule::Trimmed},
    {"仲介手数料", Rule::Number},
    {"仲介手数料単位", Rule::Trimmed},
    {"沿線表示番号", Rule::Number},
    {"駅表示番号", Rule::Number},
    {"沿線表示番号2", Rule::Number},
    {"駅表示番号2", Rule::Number},
    {"沿線表示番号3", Rule::Number},
    {"駅表示番号3", Rule::Number},
    {"総戸数", Rule::Number},
    {"広告可", Rule::Raw},
    {"公開オプション", Rule::Number},
    {"区分", Rule::Trimmed},
    {"契約期間", Rule::Trimmed},
    {"更新", Rule::Trimmed},
    {"更新料", Rule::Trimmed},
    {"携帯Webコメント", Rule::Trimmed},
    {"小学校区", Rule::Trimmed},
    {"中学校区", Rule::Trimmed},
    {"オーナーNo", Rule::AgentNumber},
    {"自社", Rule::Raw},
    {"契約タイプ", Rule::Number},
    {"更新料金", Rule::Number},
    {"更新料金単位", Rule::Trimmed},
    {"更新期間", Rule::Number},
    {"契約更新期間", Rule::Number},
    {"契約更新期間ヶ月", Rule::Number},
    {"フリーレント", Rule::Number},
    {"めやす賃料", Rule::Number},
    {"編集日", Rule::EditDate},
    {"評価点", Rule::Number},
    {"物件担当者", Rule::Trimmed},
    {"成約日", Rule::Trimmed},
    {"調整費用", Rule::Number},
    {"調整費用単位", Rule::Trimmed},
    {"めやす表示", Rule::Raw},
    {"フリーレント単位", Rule::Trimmed},
    {"保証会社利用", Rule::Number},
    {"保証会社名", Rule::Trimmed},
    {"保証会社利用料", Rule::Trimmed},
    {"確認予定日", Rule::Raw},
    {"最寄施設距離", Rule::Number},
    {"小学校距離", Rule::Number},
    {"中学校距離", Rule::Number},
    {"車長", Rule::Number},
    {"車幅", Rule::Number},
    {"車高", Rule::Number},
    {"重量", Rule::Number},
    {"消費税", Rule::Raw},
    {"間取予備", Rule::Text},
    {"担当者", Rule::Text},
};

// Assigned after the picture summary.
const ColumnRule kAfterPictures[] = {
    {"YoutubeID", Rule::Empty}, {"ポータル公開", Rule::Portal}, {"フリー1", Rule::Empty},
    {"フリー2", Rule::Empty},   {"フリー3", Rule::Empty},       {"フリーテキスト", Rule::Empty},
};

QString textOf(const jet::Recordset& row, const QString& column) {
    return vb::Text(row.value(column));
}

QString trimmedOf(const jet::Recordset& row, const QString& column) {
    return vb::Trim(textOf(row, column));
}

double numberOf(const jet::Recordset& row, const QString& column) {
    return vb::Val(textOf(row, column));
}

QString flagText(const QString& text, int width) {
    return vb::Left(text + vb::String(width, QLatin1Char('0')), width);
}

bool hasEraLetter(const QString& text) {
    return text.contains(QLatin1Char('H')) || text.contains(QLatin1Char('S'));
}

// The era column takes the Western column's era text when it has none of its own.
QString eraYearMonth(const jet::Recordset& row) {
    const QString era = trimmedOf(row, QStringLiteral("和暦築年月"));
    const QString western = trimmedOf(row, QStringLiteral("西暦築年月"));
    return era.isEmpty() && hasEraLetter(western) ? western : era;
}

QString westernYearMonth(const jet::Recordset& row) {
    const QString western = trimmedOf(row, QStringLiteral("西暦築年月"));
    return hasEraLetter(western) ? cZelkDbConvertCore::FormatYearMonth(eraYearMonth(row)) : western;
}

// The two short words of the old transaction type, with their full forms.
struct TransactionWord {
    const char* word;
    const char* full;
};
const TransactionWord kTransactionWords[] = {{"一般", "一般媒介"}, {"専任", "専任媒介"}};

const TransactionWord* transactionWord(const QString& trimmed) {
    for (const TransactionWord& t : kTransactionWords)
        if (trimmed == QString::fromUtf8(t.word)) return &t;
    return nullptr;
}

bool isParkingLess(const jet::Recordset& row) {
    return numberOf(row, QStringLiteral("種別")) == 2;
}

QString nowText() {
    return vb::Format(vb::Now(), QStringLiteral("yyyy/mm/dd hh:mm:ss"));
}

// The old HP公開 equals True (-1): a Yes/No True or the number -1.
bool isPublished(const QVariant& value) {
    if (vb::IsNull(value) || vb::IsEmpty(value)) return false;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == -1;
}

// The value of one column of the new row; rewritten is the transaction-type flag of the row.
QVariant valueFor(Rule rule, const jet::Recordset& row, const QString& column, bool& rewritten) {
    switch (rule) {
        case Rule::Raw:
            return row.value(column);
        case Rule::Text:
            return textOf(row, column);
        case Rule::Trimmed:
            return trimmedOf(row, column);
        case Rule::Number:
            return numberOf(row, column);
        case Rule::LineNumber: {
            const double n = numberOf(row, column);
            return n >= 0 ? QVariant(n) : QVariant(qint16(-1));
        }
        case Rule::AgentNumber: {
            const double n = numberOf(row, column);
            return n > 0 ? QVariant(n) : QVariant(qint16(0));
        }
        case Rule::Minutes: {
            const double n = numberOf(row, column);
            return n >= 0 ? QVariant(n) : vb::Null();
        }
        case Rule::Flag2:
            return flagText(textOf(row, column), 2);
        case Rule::Flag200:
            return flagText(textOf(row, column), 200);
        case Rule::One:
            return qint16(1);
        case Rule::Empty:
            return QString();
        case Rule::EraYearMonth:
            return eraYearMonth(row);
        case Rule::WesternYearMonth:
            return westernYearMonth(row);
        case Rule::Transaction: {
            const QString trimmed = trimmedOf(row, column);
            const TransactionWord* word = transactionWord(trimmed);
            rewritten = word != nullptr;
            return word ? QString::fromUtf8(word->full) : trimmed;
        }
        case Rule::ParkingFee:
            return isParkingLess(row) ? QVariant(qint16(-1)) : QVariant(numberOf(row, column));
        case Rule::ParkingPresence:
            return isParkingLess(row) ? QString() : trimmedOf(row, column);
        case Rule::EditDate:
            if (rewritten || textOf(row, column).isEmpty()) return nowText();
            return row.value(column);
        case Rule::Portal:
            return qint16(isPublished(row.value(QStringLiteral("HP公開"))) ? 1 : 0);
    }
    return {};
}

template <std::size_t N>
void assignColumns(const ColumnRule (&rules)[N], const jet::Recordset& source, jet::Recordset& target,
                   bool& rewritten) {
    for (const ColumnRule& r : rules) {
        const QString column = QString::fromUtf8(r.column);
        target.setValue(column, valueFor(r.rule, source, column, rewritten));
    }
}

}  // namespace

ProcedureResult cZelkDbConvertCore::Do物件(const QString& table) {
    checkEdition();
    Logger().InfoOut(label(QStringLiteral("Do物件(") + table + QLatin1Char(')')));
    bool result = false;
    try {
        beginSecondary(tableCaption(QStringLiteral("物件")));
        convertProperties(table);
        result = true;
    } catch (const vb::VbError& error) {
        ReportError(label(QStringLiteral("Do物件")), error);
    }
    endSecondary();
    return result ? ProcedureResult::True : ProcedureResult::False;
}

void cZelkDbConvertCore::convertProperties(const QString& table) {
    const qint32 total = utilities_->GetRecordCount(oldDb_, table);
    utilities_->ClearTable(newDb_, table, QString());
    const QString bracketed = QLatin1Char('[') + table + QLatin1Char(']');
    jet::Recordset source = oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed +
                                                 QStringLiteral(" ORDER BY 物件番号"));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed);
    qint32 done = 0;
    while (!source.Eof()) {
        target.AddNew();
        bool rewritten = false;
        assignColumns(kBeforePictures, source, target, rewritten);
        PhotoCodeMake(vb::Text(target.value(QStringLiteral("物件番号"))), target, oldDb_);
        assignColumns(kAfterPictures, source, target, rewritten);
        target.Update();
        source.MoveNext();
        propertyRowProgress(total, ++done);
    }
    Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
    source.Close();
    target.Close();
}

void cZelkDbConvertCore::propertyRowProgress(qint32 total, qint32 done) {
    // The total is read before the loop and may lag behind; the bar stops at full.
    const double percent = total > 0 ? double(done) / total * 100 : 100;
    updateSecondary(vb::CInt(qMin(percent, 100.0)));
    if (progress_) progress_->SetSecondaryDescription(ProgressCountText(total, done));
}

QString cZelkDbConvertCore::FormatYearMonth(const QString& text) {
    if (text.isEmpty()) return QString();
    const QString unset = QStringLiteral("00");
    const bool monthUnset = text.contains(unset);
    const std::optional<QDateTime> date =
        vb::ReadDate(monthUnset ? QString(text).replace(unset, QStringLiteral("01")) : text);
    // A text that is no date gives no year-month rather than stopping the conversion.
    if (!date) return QString();
    const QString year = QStringLiteral("%1").arg(date->date().year(), 4, 10, QLatin1Char('0'));
    const QString month =
        monthUnset ? unset : QStringLiteral("%1").arg(date->date().month(), 2, 10, QLatin1Char('0'));
    return year + QLatin1Char('/') + month;
}
