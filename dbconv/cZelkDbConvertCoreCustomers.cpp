#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "platform/jet/EngineError.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"

#include <QStringList>
#include <span>

namespace {

const QString kSource = QStringLiteral("cZelkDbConvertCore");

// How an old column's value becomes the new column's.
enum class Rule {
    Raw,           // the value itself, Null included; the engine converts it
    Text,          // the value's text, Null giving ""
    Trimmed,       // the text without blanks at both ends
    OneLine,       // the text without CR and LF, then trimmed
    Number,        // the numeric reading of the text, as a double
    Flag200,       // the text padded with "0" and cut to 200
    TrimmedFlag2,  // the trimmed text padded with "0" and cut to 2
    TrimmedFlag200,
};

struct Column {
    const char* name;
    Rule rule;
};

QString flagText(const QString& text, int width) {
    return (text + QString(width, QLatin1Char('0'))).left(width);
}

QString oneLine(const QString& text) {
    QString result = text;
    result.remove(QChar(13));
    result.remove(QChar(10));
    return vb::Trim(result);
}

QVariant convertValue(const QVariant& value, Rule rule) {
    switch (rule) {
        case Rule::Raw:
            return value;
        case Rule::Text:
            return vb::Text(value);
        case Rule::Trimmed:
            return vb::Trim(vb::Text(value));
        case Rule::OneLine:
            return oneLine(vb::Text(value));
        case Rule::Number:
            return vb::Val(vb::Text(value));
        case Rule::Flag200:
            return flagText(vb::Text(value), 200);
        case Rule::TrimmedFlag2:
            return flagText(vb::Trim(vb::Text(value)), 2);
        case Rule::TrimmedFlag200:
            return flagText(vb::Trim(vb::Text(value)), 200);
    }
    return value;
}

void writeColumns(const jet::Recordset& source, jet::Recordset& target, std::span<const Column> columns) {
    for (const Column& column : columns) {
        const QString name = QString::fromUtf8(column.name);
        target.setValue(name, convertValue(source.value(name), column.rule));
    }
}

constexpr Column kCustomerColumns[] = {
    {"顧客種別", Rule::Number},
    {"顧客番号", Rule::Raw},
    {"顧客コード", Rule::Trimmed},
    {"即入居", Rule::Raw},
    {"入居年月", Rule::Trimmed},
    {"登録日", Rule::Trimmed},
    {"氏名", Rule::OneLine},
    {"性別", Rule::Trimmed},
    {"年齢", Rule::Number},
    {"人員", Rule::Number},
    {"ランク", Rule::Trimmed},
    {"氏名フリガナ", Rule::Trimmed},
    {"Email", Rule::OneLine},
    {"Email2", Rule::OneLine},
    {"Email3", Rule::OneLine},
    {"Tel", Rule::Trimmed},
    {"Fax", Rule::Trimmed},
    {"携帯電話", Rule::Trimmed},
    {"携帯送信", Rule::Raw},
    {"携帯Email", Rule::OneLine},
    {"契約形態", Rule::Trimmed},
    {"職業", Rule::Trimmed},
    {"業種", Rule::Trimmed},
    {"会社_学校名", Rule::Trimmed},
    {"部署名", Rule::Trimmed},
    {"役職", Rule::Trimmed},
    {"来店", Rule::Trimmed},
    {"理由", Rule::Trimmed},
    {"郵便番号", Rule::Trimmed},
    {"住所", Rule::Trimmed},
    {"早期入居", Rule::Trimmed},
    {"早期可能日", Rule::Trimmed},
    {"相場可", Rule::Raw},
    {"メモ", Rule::Trimmed},
    {"接客履歴", Rule::Trimmed},
    {"最終メール送信日", Rule::Trimmed},
    {"最終帯送信日", Rule::Trimmed},
    {"最終図面送信日", Rule::Trimmed},
    {"最終原紙送信日", Rule::Trimmed},
    {"最終間取送信日", Rule::Trimmed},
    {"最終写真送信日", Rule::Trimmed},
    {"最終地図送信日", Rule::Trimmed},
    {"最終FAX送信日", Rule::Trimmed},
    {"担当者", Rule::Trimmed},
    {"成約日", Rule::Trimmed},
    {"Email送信", Rule::Raw},
    {"Email送信2", Rule::Raw},
    {"Email送信3", Rule::Raw},
    {"成約物件番号", Rule::Raw},
    {"生年月日", Rule::Trimmed},
    {"編集日", Rule::Raw},
    {"接客状況コード", Rule::Flag200},
    {"接客状況", Rule::Raw},
    {"フリー1", Rule::Trimmed},
    {"フリー2", Rule::Trimmed},
    {"フリー3", Rule::Trimmed},
    {"旧住所", Rule::Trimmed},
    {"入居日", Rule::Trimmed},
    {"携帯Email2", Rule::Trimmed},
    {"携帯Email3", Rule::Trimmed},
    {"携帯送信2", Rule::Raw},
    {"携帯送信3", Rule::Raw},
    {"URL", Rule::Trimmed},
};

constexpr Column kWishColumns[] = {
    {"顧客番号", Rule::Number},
    {"希望番号", Rule::Number},
    {"物件種別", Rule::Number},
    {"沿線", Rule::Text},
    {"沿線番号", Rule::Number},
    {"駅名min", Rule::Text},
    {"駅番号min", Rule::Number},
    {"駅名max", Rule::Text},
    {"駅番号max", Rule::Number},
    {"バス", Rule::Text},
    {"徒歩min", Rule::Number},
    {"徒歩max", Rule::Number},
    {"賃料min", Rule::Number},
    {"賃料max", Rule::Number},
    {"坪賃料min", Rule::Number},
    {"坪賃料max", Rule::Number},
    {"タイプ", Rule::Text},
    {"間取min", Rule::Raw},
    {"間取max", Rule::Raw},
    {"築年月min", Rule::Trimmed},
    {"築年月max", Rule::Trimmed},
    {"面積min", Rule::Number},
    {"面積max", Rule::Number},
    {"面積単位", Rule::Text},
    {"階数min", Rule::Number},
    {"階数max", Rule::Number},
    {"郵便番号", Rule::Trimmed},
    {"住所", Rule::Trimmed},
    {"種目コード", Rule::TrimmedFlag2},
    {"特選コード", Rule::TrimmedFlag200},
    {"特色コード", Rule::TrimmedFlag200},
    {"駐車場料金込み", Rule::Raw},
    {"共益費_管理費込み", Rule::Raw},
    {"区分", Rule::Text},
    {"距離", Rule::Number},
    {"小学校区", Rule::Text},
    {"中学校区", Rule::Text},
    {"評価点min", Rule::Raw},
    {"評価点max", Rule::Raw},
};

// 築年数 is new in Ver.7; a converted wish leaves the building age open.
constexpr qint16 kAnyBuildingAge = -1;

constexpr Column kSentColumns[] = {
    {"顧客番号", Rule::Number},  {"顧客コード", Rule::Text},
    {"氏名", Rule::Text},        {"物件番号", Rule::Number},
    {"希望番号", Rule::Number},  {"物件種別", Rule::Number},
    {"物件名", Rule::Text},      {"住所1", Rule::Text},
    {"面積", Rule::Text},        {"賃料", Rule::Text},
    {"業者名", Rule::Text},      {"業者Tel", Rule::Text},
    {"特色", Rule::Raw},         {"ランク", Rule::Text},
    {"案内", Rule::Raw},         {"再送", Rule::Raw},
    {"帯送信", Rule::Text},      {"図面送信", Rule::Text},
    {"原紙送信", Rule::Text},    {"間取送信", Rule::Text},
    {"写真送信", Rule::Text},    {"地図送信", Rule::Text},
    {"FAX送信", Rule::Text},     {"物件コード", Rule::Text},
    {"部屋止め送信", Rule::Raw}, {"成約済送信", Rule::Raw},
    {"商談中送信", Rule::Raw},   {"賃料変更送信回数", Rule::Number},
    {"賃料変更Flg", Rule::Raw},  {"小学校区", Rule::Text},
    {"中学校区", Rule::Text},    {"和暦築年月", Rule::Text},
    {"西暦築年月", Rule::Text},  {"オーナー名", Rule::Text},
    {"オーナーTel", Rule::Text}, {"評価点", Rule::Number},
};

// The pieces that all hold when a wish sets no criterion; 徒歩min takes no part.
constexpr const char* kEmptyWishPieces[] = {
    "(種目コード='00'",
    "賃料min<0",
    "賃料max<0",
    "(坪賃料min<0 OR (物件種別=0 AND 坪賃料min=0))",
    "(坪賃料max<0 OR (物件種別=0 AND 坪賃料max=0))",
    "間取min<0",
    "間取max<0",
    "面積min<=0",
    "面積max<=0",
    "沿線番号<0",
    "駅番号min<0",
    "駅番号max<0",
    "(バス='' OR バス IS NULL)",
    "徒歩max<0",
    "距離<0",
    "(郵便番号='' OR 郵便番号 IS NULL)",
    "(住所='' OR 住所 IS NULL)",
    "(区分='' OR 区分 IS NULL)",
    "階数min=0",
    "階数max=0",
    "(築年月min='' OR 築年月min IS NULL)",
    "(築年月max='' OR 築年月max IS NULL)",
    "(小学校区='' OR 小学校区 IS NULL)",
    "(中学校区='' OR 中学校区 IS NULL)",
    "評価点min=-1",
    "評価点max=-1",
};

QString bracketed(const QString& table) {
    return QLatin1Char('[') + table + QLatin1Char(']');
}

}  // namespace

QString cZelkDbConvertCore::MakeEmptyKiboCondition() {
    QStringList pieces;
    for (const char* piece : kEmptyWishPieces) pieces << QString::fromUtf8(piece);
    const QString zeros(200, QLatin1Char('0'));
    pieces << QStringLiteral("特選コード='") + zeros + QLatin1Char('\'');
    pieces << QStringLiteral("特色コード='") + zeros + QLatin1Char('\'');
    return pieces.join(QStringLiteral(" AND ")) + QStringLiteral(") OR 物件種別=-1");
}

ProcedureResult cZelkDbConvertCore::Do顧客() {
    return runTable(QStringLiteral("Do顧客"), tableCaption(QStringLiteral("顧客")), [&](bool& result) {
        walkBranchTables({QStringLiteral("顧客マスタ"), QStringLiteral(" ORDER BY 顧客番号"),
                          [](const jet::Recordset& source, jet::Recordset& target) {
                              writeColumns(source, target, kCustomerColumns);
                          },
                          true});
        result = true;
    });
}

ProcedureResult cZelkDbConvertCore::Do顧客希望() {
    return runTable(QStringLiteral("Do顧客希望"), tableCaption(QStringLiteral("顧客希望")),
                    [&](bool& result) {
                        const QString tail = QStringLiteral(" WHERE NOT (") + MakeEmptyKiboCondition() +
                                             QStringLiteral(") ORDER BY 顧客番号,希望番号");
                        walkBranchTables({QStringLiteral("顧客希望管理"), tail,
                                          [](const jet::Recordset& source, jet::Recordset& target) {
                                              writeColumns(source, target, kWishColumns);
                                              target.setValue(QStringLiteral("築年数"), kAnyBuildingAge);
                                          },
                                          false});
                        result = true;
                    });
}

ProcedureResult cZelkDbConvertCore::Do送信済み() {
    return runTable(
        QStringLiteral("Do送信済み"), tableCaption(QStringLiteral("送信済み")), [&](bool& result) {
            walkBranchTables({QStringLiteral("送信済みリスト"), QStringLiteral(" ORDER BY 顧客番号,物件番号"),
                              [this](const jet::Recordset& source, jet::Recordset& target) {
                                  writeColumns(source, target, kSentColumns);
                                  SetKinmu(target);
                              },
                              true});
            result = true;
        });
}

void cZelkDbConvertCore::walkBranchTables(const BranchWalk& walk) {
    for (const QString& table : oldBranchTables(walk.plainName)) {
        ensureNewBranchTable(walk.plainName, table);
        Logger().DebugOut(table);
        convertBranchTable(table, walk);
    }
}

// An old installation without the first branch's table is damaged: converting nothing would report
// success over a lost table.
QStringList cZelkDbConvertCore::oldBranchTables(const QString& plainName) {
    const QStringList tables = utilities_->GetNumberedTableNames(oldDb_, plainName);
    if (tables.isEmpty()) jet::error::raise(jet::error::TableNotFound, kSource, plainName);
    return tables;
}

void cZelkDbConvertCore::ensureNewBranchTable(const QString& plainName, const QString& table) {
    if (!utilities_->TableExists(newDb_, table))
        utilities_->CopyTableDefinition(newDb_, plainName, table, false);
}

void cZelkDbConvertCore::convertBranchTable(const QString& table, const BranchWalk& walk) {
    const qint32 total = utilities_->GetRecordCount(oldDb_, bracketed(table));
    if (!walk.countRecord) Logger().DebugOut(QStringLiteral("RecordCount:") + QString::number(total));
    utilities_->ClearTable(newDb_, table, QString());
    jet::Recordset source =
        oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table) + walk.sourceTail);
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table));
    qint32 done = 0;
    for (; !source.Eof(); source.MoveNext()) {
        target.AddNew();
        walk.writeRow(source, target);
        target.Update();
        reportRow(total, ++done);
    }
    if (walk.countRecord) Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
    source.Close();
    target.Close();
}

void cZelkDbConvertCore::reportRow(qint32 total, qint32 done) {
    // More rows than counted means the table grew meanwhile; the bar then stays full.
    const double ratio = total > done ? static_cast<double>(done) / total : 1.0;
    updateSecondary(vb::CInt(ratio * 100.0));
    if (progress_) progress_->SetSecondaryDescription(ProgressCountText(total, done));
}

// Company and department come from the first branch's customer table, for every branch's list.
void cZelkDbConvertCore::SetKinmu(jet::Recordset& target) {
    const QString customer = QString::number(vb::CLng(target.value(QStringLiteral("顧客番号"))));
    jet::Recordset lookup = oldDb_.OpenRecordset(
        QStringLiteral("SELECT 会社_学校名,部署名,顧客番号 FROM 顧客マスタ WHERE 顧客番号=") + customer);
    try {
        const bool found = !lookup.Eof();
        target.setValue(QStringLiteral("会社_学校名"),
                        found ? vb::Text(lookup.value(QStringLiteral("会社_学校名"))) : QString());
        target.setValue(QStringLiteral("部署名"),
                        found ? vb::Text(lookup.value(QStringLiteral("部署名"))) : QString());
    } catch (const vb::VbError& error) {
        ReportError(label(QStringLiteral("SetKinmu")), error);
    }
    lookup.Close();
}
