#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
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

#include <variant>
#include <vector>

namespace {

// The rules that need more of the row than the column's own value.
enum class Rule {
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
    std::variant<Reading, Rule> rule;
};

// Assigned in this order before the picture summary is computed.
const ColumnRule kBeforePictures[] = {
    {"物件分類", Reading::Number},
    {"物件番号", Reading::Raw},
    {"物件コード", Reading::Trimmed},
    {"種別", Reading::Number},
    {"沿線番号", Reading::LineNumber},
    {"沿線", Reading::Trimmed},
    {"駅番号", Reading::LineNumber},
    {"駅名", Reading::Trimmed},
    {"バス", Reading::Minutes},
    {"徒歩", Reading::Minutes},
    {"距離", Reading::Number},
    {"タイプ", Reading::Trimmed},
    {"賃料", Reading::Number},
    {"坪賃料", Reading::Number},
    {"共益費_管理費", Reading::Number},
    {"坪管理費", Reading::Number},
    {"向き", Reading::Trimmed},
    {"面積㎡", Reading::Number},
    {"間取番号", Reading::Number},
    {"部屋数", Reading::Number},
    {"間取", Reading::Trimmed},
    {"間取詳細", Reading::Trimmed},
    {"物件名", Reading::Trimmed},
    {"物件名フリガナ", Reading::Trimmed},
    {"号室", Reading::Trimmed},
    {"郵便番号", Reading::Trimmed},
    {"住所1", Reading::Trimmed},
    {"住所2", Reading::Trimmed},
    {"現況", Reading::Trimmed},
    {"引渡年月", Reading::Trimmed},
    {"引渡時期", Reading::Trimmed},
    {"礼金", Reading::Number},
    {"礼金単位", Reading::Trimmed},
    {"敷金", Reading::Number},
    {"敷金単位", Reading::Trimmed},
    {"保証金", Reading::Number},
    {"保証金単位", Reading::Trimmed},
    {"敷引_償却", Reading::Number},
    {"敷引_償却単位", Reading::Trimmed},
    {"入居費用", Reading::Number},
    {"建物構造", Reading::Trimmed},
    {"和暦築年月", Rule::EraYearMonth},
    {"西暦築年月", Rule::WesternYearMonth},
    {"階建", Reading::Number},
    {"階", Reading::Number},
    {"階迄", Reading::Number},
    {"元付業者No", Reading::AgentNumber},
    {"客付業者No", Reading::AgentNumber},
    {"取引態様", Rule::Transaction},
    {"火災保険", Reading::Trimmed},
    {"火災保険料", Reading::Number},
    {"保険期間", Reading::Trimmed},
    {"HP公開", Reading::Raw},
    {"登録日", Reading::Trimmed},
    {"レインズ番号", Reading::Trimmed},
    {"確認日", Reading::Trimmed},
    {"特色", Reading::Trimmed},
    {"種目コード", Reading::Flag2},
    {"特選コード", Reading::Flag200},
    {"特色コード", Reading::Flag200},
    {"駐車場料金", Rule::ParkingFee},
    {"駐車場在否", Rule::ParkingPresence},
    {"客付", Reading::Text},
    {"客付単位", Reading::Trimmed},
    {"広告料", Reading::Text},
    {"広告単位", Reading::Trimmed},
    {"メモ", Reading::Trimmed},
    {"バス停種別", Reading::Trimmed},
    {"バス停名", Reading::Trimmed},
    {"バス停手段", Reading::Trimmed},
    {"バス停時間", Reading::Minutes},
    {"沿線番号2", Reading::LineNumber},
    {"沿線2", Reading::Trimmed},
    {"駅番号2", Reading::LineNumber},
    {"駅名2", Reading::Trimmed},
    {"バス2", Reading::Minutes},
    {"徒歩2", Reading::Minutes},
    {"距離2", Reading::Number},
    {"沿線番号3", Reading::LineNumber},
    {"沿線3", Reading::Trimmed},
    {"駅番号3", Reading::LineNumber},
    {"駅名3", Reading::Trimmed},
    {"バス3", Reading::Minutes},
    {"徒歩3", Reading::Minutes},
    {"距離3", Reading::Number},
    {"物件情報更新", Rule::One},
    {"Webコメント", Reading::Trimmed},
    {"仲介手数料", Reading::Number},
    {"仲介手数料単位", Reading::Trimmed},
    {"沿線表示番号", Reading::Number},
    {"駅表示番号", Reading::Number},
    {"沿線表示番号2", Reading::Number},
    {"駅表示番号2", Reading::Number},
    {"沿線表示番号3", Reading::Number},
    {"駅表示番号3", Reading::Number},
    {"総戸数", Reading::Number},
    {"広告可", Reading::Raw},
    {"公開オプション", Reading::Number},
    {"区分", Reading::Trimmed},
    {"契約期間", Reading::Trimmed},
    {"更新", Reading::Trimmed},
    {"更新料", Reading::Trimmed},
    {"携帯Webコメント", Reading::Trimmed},
    {"小学校区", Reading::Trimmed},
    {"中学校区", Reading::Trimmed},
    {"オーナーNo", Reading::AgentNumber},
    {"自社", Reading::Raw},
    {"契約タイプ", Reading::Number},
    {"更新料金", Reading::Number},
    {"更新料金単位", Reading::Trimmed},
    {"更新期間", Reading::Number},
    {"契約更新期間", Reading::Number},
    {"契約更新期間ヶ月", Reading::Number},
    {"フリーレント", Reading::Number},
    {"めやす賃料", Reading::Number},
    {"編集日", Rule::EditDate},
    {"評価点", Reading::Number},
    {"物件担当者", Reading::Trimmed},
    {"成約日", Reading::Trimmed},
    {"調整費用", Reading::Number},
    {"調整費用単位", Reading::Trimmed},
    {"めやす表示", Reading::Raw},
    {"フリーレント単位", Reading::Trimmed},
    {"保証会社利用", Reading::Number},
    {"保証会社名", Reading::Trimmed},
    {"保証会社利用料", Reading::Trimmed},
    {"確認予定日", Reading::Raw},
    {"最寄施設距離", Reading::Number},
    {"小学校距離", Reading::Number},
    {"中学校距離", Reading::Number},
    {"車長", Reading::Number},
    {"車幅", Reading::Number},
    {"車高", Reading::Number},
    {"重量", Reading::Number},
    {"消費税", Reading::Raw},
    {"間取予備", Reading::Text},
    {"担当者", Reading::Text},
};

// Assigned after the picture summary.
const ColumnRule kAfterPictures[] = {
    {"YoutubeID", Rule::Empty}, {"ポータル公開", Rule::Portal}, {"フリー1", Rule::Empty},
    {"フリー2", Rule::Empty},   {"フリー3", Rule::Empty},       {"フリーテキスト", Rule::Empty},
};

jet::Field fieldOrNone(const jet::Recordset& rs, const QString& name) {
    try {
        return rs.Fields(name);
    } catch (const vb::VbError&) {
        return {};
    }
}

// A source column a rule reads, its field found once before the rows are walked. A field the table
// lacks stays unfound: the row then looks it up by name and fails as it always did.
struct SourceColumn {
    QString name;
    jet::Field field;

    SourceColumn(const jet::Recordset& source, const QString& column)
        : name(column), field(fieldOrNone(source, column)) {}
};

// The current source row as the rules read it: the columns they read besides their own.
struct SourceRow {
    const jet::Recordset& row;
    SourceColumn era;        // 和暦築年月
    SourceColumn western;    // 西暦築年月
    SourceColumn kind;       // 種別
    SourceColumn published;  // HP公開

    explicit SourceRow(const jet::Recordset& source)
        : row(source),
          era(source, QStringLiteral("和暦築年月")),
          western(source, QStringLiteral("西暦築年月")),
          kind(source, QStringLiteral("種別")),
          published(source, QStringLiteral("HP公開")) {}

    QVariant value(const SourceColumn& column) const { return value(column.field, column.name); }
    QVariant value(const jet::Field& field, const QString& name) const {
        return field.isValid() ? field.Value() : row.value(name);
    }
};

bool hasEraLetter(const QString& text) {
    return text.contains(QLatin1Char('H')) || text.contains(QLatin1Char('S'));
}

// The era column takes the Western column's era text when it has none of its own.
QString eraYearMonth(const SourceRow& row) {
    const QString era = ColumnReader::trimmed(row.value(row.era));
    const QString western = ColumnReader::trimmed(row.value(row.western));
    return era.isEmpty() && hasEraLetter(western) ? western : era;
}

// An era column that is no date falls back to the Western column's own era text; when neither reads,
// the old Western text stays rather than the column being emptied.
QString westernYearMonth(const SourceRow& row) {
    const QString western = ColumnReader::trimmed(row.value(row.western));
    if (!hasEraLetter(western)) return western;
    const QString fromEra = cZelkDbConvertCore::FormatYearMonth(eraYearMonth(row));
    if (!fromEra.isEmpty()) return fromEra;
    const QString fromWestern = cZelkDbConvertCore::FormatYearMonth(western);
    return fromWestern.isEmpty() ? western : fromWestern;
}

bool isParkingLess(const SourceRow& row) {
    return ColumnReader::number(row.value(row.kind)) == 2;
}

QString nowText() {
    return vb::Format(vb::Now(), QStringLiteral("yyyy/mm/dd hh:mm:ss"));
}

// Whether the value's text is empty, without writing a date out for it: a valid date always has one.
bool hasNoText(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid()) return false;
    return ColumnReader::text(value).isEmpty();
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
QVariant valueFor(Rule rule, const SourceRow& row, const SourceColumn& column, bool& rewritten) {
    const auto own = [&] { return row.value(column); };
    switch (rule) {
        case Rule::One:
            return qint16(1);
        case Rule::Empty:
            return QString();
        case Rule::EraYearMonth:
            return eraYearMonth(row);
        case Rule::WesternYearMonth:
            return westernYearMonth(row);
        case Rule::Transaction:
            return ColumnReader::transactionType(own(), rewritten);
        case Rule::ParkingFee:
            return isParkingLess(row) ? QVariant(qint16(-1)) : QVariant(ColumnReader::number(own()));
        case Rule::ParkingPresence:
            return isParkingLess(row) ? QString() : ColumnReader::trimmed(own());
        case Rule::EditDate: {
            const QVariant edited = own();
            if (rewritten || hasNoText(edited)) return nowText();
            return edited;
        }
        case Rule::Portal:
            return qint16(isPublished(row.value(row.published)) ? 1 : 0);
    }
    return {};
}

// One column of the new row with its fields found once, before the rows are walked.
struct PlannedColumn {
    const ColumnRule* rule;
    SourceColumn source;
    jet::Field target;
};

template <std::size_t N>
std::vector<PlannedColumn> planColumns(const ColumnRule (&rules)[N], const jet::Recordset& source,
                                       const jet::Recordset& target) {
    std::vector<PlannedColumn> plan;
    plan.reserve(N);
    for (const ColumnRule& r : rules) {
        const QString name = ColumnReader::columnName(r.column);
        plan.push_back({&r, SourceColumn(source, name), fieldOrNone(target, name)});
    }
    return plan;
}

void assignColumns(const std::vector<PlannedColumn>& plan, const SourceRow& source, jet::Recordset& target,
                   bool& rewritten) {
    for (const PlannedColumn& c : plan) {
        const Reading* reading = std::get_if<Reading>(&c.rule->rule);
        if (reading && c.source.field.isValid() && c.target.isValid()) {
            ColumnReader::store(*reading, c.source.field, c.target);
            continue;
        }
        const QVariant value = reading ? ColumnReader::read(*reading, source.value(c.source))
                                       : valueFor(std::get<Rule>(c.rule->rule), source, c.source, rewritten);
        if (c.target.isValid()) {
            c.target.setValue(value);
        } else {
            target.setValue(c.source.name, value);
        }
    }
}

}  // namespace

// The entry record names the table; the warning record does not, so support reads one label for
// both tables' failures.
ProcedureResult cZelkDbConvertCore::Do物件(const QString& table) {
    return runTable({.procedure = QStringLiteral("Do物件(") + table + QLatin1Char(')'),
                     .caption = tableCaption(QStringLiteral("物件")),
                     .errorLabel = QStringLiteral("Do物件")},
                    [&](bool& result) {
                        convertProperties(table);
                        result = true;
                    });
}

void cZelkDbConvertCore::convertProperties(const QString& table) {
    const qint32 total = utilities_->GetRecordCount(oldDb_, table);
    utilities_->ClearTable(newDb_, table, QString());
    const QString bracketed = QLatin1Char('[') + table + QLatin1Char(']');
    jet::Recordset source = oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed +
                                                 QStringLiteral(" ORDER BY 物件番号"));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed);
    oldPictures_.begin(oldDb_);
    const std::vector<PlannedColumn> before = planColumns(kBeforePictures, source, target);
    const std::vector<PlannedColumn> after = planColumns(kAfterPictures, source, target);
    const SourceRow row(source);
    const jet::Field number = fieldOrNone(target, QStringLiteral("物件番号"));
    qint32 done = 0;
    while (!source.Eof()) {
        target.AddNew();
        bool rewritten = false;
        assignColumns(before, row, target, rewritten);
        PhotoCodeMake(vb::Text(number.isValid() ? number.Value() : target.value(QStringLiteral("物件番号"))),
                      target, oldPictures_);
        assignColumns(after, row, target, rewritten);
        target.Update();
        source.MoveNext();
        reportRowProgress(total, ++done, RowBar::FullCapped);
    }
    Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
    source.Close();
    target.Close();
}

// The runs of digits of a date text are its year, month and day, in that order. A month of zeros, or
// none at all ("H03"), is the unset month "00"; a day of zeros ("H10/04/00") is no day and leaves the
// month as it is. Zeros read as the first month or day, so that the year still reads.
QString cZelkDbConvertCore::FormatYearMonth(const QString& text) {
    if (text.isEmpty()) return QString();
    struct Run {
        qsizetype start;
        qsizetype length;
        bool zeros;
    };
    const auto isDigit = [&text](qsizetype i) {
        return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9';
    };
    QList<Run> runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDigit(i)) continue;
        const qsizetype start = i;
        bool zeros = true;
        for (; isDigit(i); ++i) zeros = zeros && text.at(i) == u'0';
        runs.append({start, i - start, zeros});
    }
    const bool monthUnset = runs.size() < 2 || runs.at(1).zeros;
    QString readable = text;
    for (qsizetype i = runs.size() - 1; i >= 1; --i)
        if (runs.at(i).zeros) readable.replace(runs.at(i).start, runs.at(i).length, QStringLiteral("01"));
    const std::optional<QDateTime> date = vb::ReadDate(readable);
    // A text that is no date gives no year-month rather than stopping the conversion.
    if (!date) return QString();
    const QString year = QStringLiteral("%1").arg(date->date().year(), 4, 10, QLatin1Char('0'));
    const QString month = monthUnset
                              ? QStringLiteral("00")
                              : QStringLiteral("%1").arg(date->date().month(), 2, 10, QLatin1Char('0'));
    return year + QLatin1Char('/') + month;
}
