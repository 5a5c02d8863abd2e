/*
 * Supplies the SQL whose column order tells what each position of a CSV output preset means, in
 * the old database and in the new one. Kind 0 has a query of its own on each side; the kinds from
 * 1 up share one table, so their positions mean the same in both. The new kind-0 text is assembled
 * by PropertySql and handed back in through NewQuery. Column order is the contract here: moving,
 * adding or dropping a name in a list shifts the meaning of the positions after it.
 */
#include "fileconv/CsvPresetQueries.h"

#include "services/cFastAddStringEx.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The new property list's columns, positions 0 to 170.
const QString kSelectList =
    u"物件分類,物件番号,物件コード,種別,沿線番号,沿線,駅番号,駅名,"
    u"バス,徒歩,タイプ,賃料,坪賃料,共益費_管理費,坪管理費,向き,"
    u"面積㎡,間取番号,部屋数,間取,間取詳細,物件名,物件名フリガナ,号室,"
    u"郵便番号,住所1,住所2,現況,引渡時期,引渡年月,礼金,礼金単位,"
    u"敷金,敷金単位,保証金,保証金単位,敷引_償却,敷引_償却単位,入居費用,建物構造,"
    u"和暦築年月,階建,階,階迄,元付業者No,客付業者No,取引態様,火災保険,"
    u"火災保険料,保険期間,HP公開,登録日,レインズ番号,確認日,特色,種目コード,"
    u"特選コード,特色コード,駐車場料金,駐車場在否,客付,客付単位,広告料,広告単位,"
    u"メモ,バス停種別,バス停名,バス停手段,バス停時間,沿線番号2,沿線2,駅番号2,"
    u"駅名2,バス2,徒歩2,沿線番号3,沿線3,駅番号3,駅名3,バス3,"
    u"徒歩3,西暦築年月,物件情報更新,Webコメント,仲介手数料,仲介手数料単位,沿線表示番号,駅表示番号,"
    u"沿線表示番号2,駅表示番号2,沿線表示番号3,駅表示番号3,総戸数,広告可,公開オプション,区分,"
    u"契約期間,更新,更新料,距離,距離2,距離3,携帯Webコメント,小学校区,"
    u"中学校区,オーナーNo,自社,契約タイプ,更新料金,更新料金単位,更新期間,契約更新期間,"
    u"契約更新期間ヶ月,フリーレント,めやす賃料,編集日,評価点,物件担当者,成約日,調整費用,"
    u"調整費用単位,めやす表示,フリーレント単位,Q_取扱物件諸費用1.諸費用名1,Q_取扱物件諸費用1.諸費用額1,Q_"
    u"取扱物件諸費用2.諸費用名2,Q_取扱物件諸費用2.諸費用額2,Q_取扱物件諸費用3.諸費用名3,"
    u"Q_取扱物件諸費用3.諸費用額3,Q_取扱物件諸費用4.諸費用名4,Q_取扱物件諸費用4.諸費用額4,Q_元付業者."
    u"元付業者名,Q_元付業者.元付業者Tel,Q_元付業者.元付業者Fax,Q_元付業者.元付業者Email,Q_元付業者."
    u"元付業者URL,"
    u"Q_元付業者.元付業者携帯電話,Q_客付業者.客付業者名,Q_客付業者.客付業者Tel,Q_客付業者.客付業者Fax,Q_"
    u"客付業者.客付業者Email,Q_客付業者.客付業者URL,Q_客付業者.客付業者携帯電話,Q_オーナー.オーナー名,"
    u"Q_オーナー.オーナーTel,Q_オーナー.オーナーFax,Q_オーナー.オーナーEmail,Q_オーナー.オーナーURL,Q_"
    u"オーナー.オーナー携帯電話,保証会社利用,保証会社名,保証会社利用料,"
    u"確認予定日,最寄施設距離,小学校距離,中学校距離,間取予備,担当者,車長,車幅,"
    u"車高,重量,消費税,画像有無コード,画像公開方式,YoutubeID,ポータル公開,フリー1,"
    u"フリー2,フリー3,フリーテキスト"_s;

// The leading space lets this follow the column list directly. Jet wants chained joins nested in
// parentheses, so six open before the table and one closes after each join but the last.
const QString kFrom =
    u""
    u" FROM((((((T_取扱物件"
    u" LEFT JOIN Q_取扱物件諸費用1 ON T_取扱物件.物件番号=Q_取扱物件諸費用1.諸費用物件番号1)"
    u" LEFT JOIN Q_取扱物件諸費用2 ON T_取扱物件.物件番号=Q_取扱物件諸費用2.諸費用物件番号2)"
    u" LEFT JOIN Q_取扱物件諸費用3 ON T_取扱物件.物件番号=Q_取扱物件諸費用3.諸費用物件番号3)"
    u" LEFT JOIN Q_取扱物件諸費用4 ON T_取扱物件.物件番号=Q_取扱物件諸費用4.諸費用物件番号4)"
    u" LEFT JOIN Q_元付業者 ON T_取扱物件.元付業者No=Q_元付業者.元付業者番号)"
    u" LEFT JOIN Q_客付業者 ON T_取扱物件.客付業者No=Q_客付業者.客付業者番号)"
    u" LEFT JOIN Q_オーナー ON T_取扱物件.オーナーNo=Q_オーナー.オーナー番号"_s;

// The table's own columns come first, in the table's order, through the asterisk; the 26 joined
// ones follow: four pairs of fee name and amount, then six columns for each of the three parties.
// Inner or left join makes no difference to the column names.
const QString kOldProperties =
    u"SELECT"
    u" T_取扱物件.*,Q_諸費用1.諸費用名1,Q_諸費用1.諸費用額1,Q_諸費用2.諸費用名2,Q_諸費用2.諸費用額2,Q_"
    u"諸費用3.諸費用名3,Q_諸費用3.諸費用額3,Q_諸費用4.諸費用名4,Q_諸費用4.諸費用額4,Q_元付業者.元付業者名, "
    u"Q_元付業者.元付業者Tel, Q_元付業者.元付業者Fax, Q_元付業者.元付業者Email, Q_元付業者.元付業者URL, "
    u"Q_元付業者.元付業者携帯電話,Q_客付業者.客付業者名, Q_客付業者.客付業者Tel, Q_客付業者.客付業者Fax, "
    u"Q_客付業者.客付業者Email, Q_客付業者.客付業者URL, Q_客付業者.客付業者携帯電話,Q_オーナー.オーナー名, "
    u"Q_オーナー.オーナーTel, Q_オーナー.オーナーFax, Q_オーナー.オーナーEmail, Q_オーナー.オーナーURL, "
    u"Q_オーナー.オーナー携帯電話"
    u" FROM ((((((T_取扱物件"
    u" INNER JOIN Q_諸費用1 ON T_取扱物件.物件番号 = Q_諸費用1.諸費用物件番号1)"
    u" INNER JOIN Q_諸費用2 ON T_取扱物件.物件番号 = Q_諸費用2.諸費用物件番号2)"
    u" INNER JOIN Q_諸費用3 ON T_取扱物件.物件番号 = Q_諸費用3.諸費用物件番号3)"
    u" INNER JOIN Q_諸費用4 ON T_取扱物件.物件番号 = Q_諸費用4.諸費用物件番号4)"
    u" LEFT JOIN Q_元付業者 ON T_取扱物件.元付業者No = Q_元付業者.元付業者番号)"
    u" LEFT JOIN Q_客付業者 ON T_取扱物件.客付業者No = Q_客付業者.客付業者番号)"
    u" LEFT JOIN Q_オーナー ON T_取扱物件.オーナーNo = Q_オーナー.オーナー番号"
    u" WHERE 物件番号=0"_s;

// The bracketed SELECTs ending in "]." are Jet's form of a derived table, one per count. Left
// joins keep an agent without properties, whose counts are then Null. The positions follow the
// SELECT list at the top, not the order of the joins.
const QString kAgentsWithCounts =
    u"SELECT 業者マスタ.*, T_通常.通常, T_部屋止.部屋止, T_商談中.商談中, T_成約済.成約済"
    u" FROM (((業者マスタ"
    u" LEFT JOIN [SELECT T_不要物件.元付業者No, Count(T_不要物件.元付業者No) AS 商談中"
    u" FROM T_不要物件"
    u" WHERE T_不要物件.物件分類 = 1 GROUP BY T_不要物件.元付業者No]. AS T_商談中 ON 業者マスタ.業者No = "
    u"T_商談中.元付業者No)"
    u" LEFT JOIN [SELECT T_不要物件.元付業者No, Count(T_不要物件.元付業者No) AS 成約済"
    u" FROM T_不要物件"
    u" WHERE T_不要物件.物件分類 = 2 GROUP BY T_不要物件.元付業者No]. AS T_成約済 ON 業者マスタ.業者No = "
    u"T_成約済.元付業者No)"
    u" LEFT JOIN [SELECT T_不要物件.元付業者No, Count(T_不要物件.元付業者No) AS 部屋止"
    u" FROM T_不要物件"
    u" WHERE T_不要物件.物件分類 = 3 GROUP BY T_不要物件.元付業者No]. AS T_部屋止 ON 業者マスタ.業者No = "
    u"T_部屋止.元付業者No)"
    u" LEFT JOIN [SELECT T_取扱物件.元付業者No, Count(T_取扱物件.元付業者No) AS 通常"
    u" FROM T_取扱物件"
    u" WHERE 物件分類 = 0 GROUP BY T_取扱物件.元付業者No ]. AS T_通常 ON 業者マスタ.業者No = "
    u"T_通常.元付業者No"
    u" WHERE (業者種別 = 1 Or 業者種別 = 3 Or 業者種別 = 6 Or 業者種別 = 7)"_s;

// Indexed by kind. Entry 0 only holds the place, since both callers answer kind 0 themselves. This
// must stay below kAgentsWithCounts, which it copies while the file's constants are initialised in
// order of definition.
const std::array<QString, 5> kBothDatabases = {
    QString(),
    u"SELECT * FROM 顧客マスタ WHERE 顧客番号=0"_s,
    u"SELECT * FROM 送信済みリスト WHERE 顧客番号=0 AND 物件番号=0"_s,
    kAgentsWithCounts,
    u"SELECT * FROM 業者マスタ WHERE 業者No=0"_s,
};

}  // namespace

// The pieces bring their own separating spaces, and the column list has no trailing comma, so they
// join without further punctuation.
QString CsvPresetQueries::PropertySql() {
    cFastAddStringEx sql;
    sql.Append(u"SELECT "_s);
    sql.Append(kSelectList);
    sql.Append(kFrom);
    sql.Append(u" WHERE 物件番号=0"_s);
    return sql.Text();
}

// A kind outside 0 to 4 makes at() throw std::out_of_range; a negative one does so too, because
// the cast turns it into a huge index.
QString CsvPresetQueries::OldQuery(qint32 kind) {
    return kind == 0 ? kOldProperties : kBothDatabases.at(size_t(kind));
}

// For kind 0 the caller's text comes back as given, so it has to be built beforehand. The range
// rule is that of OldQuery.
QString CsvPresetQueries::NewQuery(qint32 kind, const QString& propertySql) {
    return kind == 0 ? propertySql : kBothDatabases.at(size_t(kind));
}

// The names stand in the order they have in the new list, where they fill positions 149 to 162,
// right after the owner's mobile number. Moved to the end of the old list they follow that same
// column. The list is built at the first call and the reference stays valid afterwards.
const QStringList& CsvPresetQueries::LateColumns() {
    static const QStringList kLate = {
        u"保証会社利用"_s, u"保証会社名"_s, u"保証会社利用料"_s, u"確認予定日"_s, u"最寄施設距離"_s,
        u"小学校距離"_s,   u"中学校距離"_s, u"間取予備"_s,       u"担当者"_s,     u"車長"_s,
        u"車幅"_s,         u"車高"_s,       u"重量"_s,           u"消費税"_s};
    return kLate;
}

QString CsvPresetQueries::ImagePathName(qint32 value) {
    static const QStringList kFixed = {u"原紙"_s, u"間取1(パス)"_s, u"間取2(パス)"_s, u"図面"_s};
    // The four fixed names are indexed from 300, so 302 gives entry 2, the second floor plan.
    if (value >= 300 && value <= 303) return kFixed.at(value - 300);
    // Photos count from 1: 304 gives 写真1(パス) and 323 gives 写真20(パス).
    if (value >= 304 && value <= 323) return u"写真%1(パス)"_s.arg(value - 303);
    return QString();
}
