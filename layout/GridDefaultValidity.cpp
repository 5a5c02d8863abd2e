/*
 * Supplies the built-in column list and the settings each column starts with. Two separate
 * constants hold them: the pieces of names give the order, and a table of rows gives a Valid and
 * ValidAll pair by name and kind, so a new column has to be entered in both. Default looks a pair
 * up in the table, and RestrictUserModeColumn then lowers a value through two sets of names. The
 * functions share only constant data built at program start, so they need no order among
 * themselves, but static initialisers in other source files must not rely on them.
 */
#include "layout/GridDefaultValidity.h"

#include "services/cFastAddStringEx.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Pieces of the master list; the list is their concatenation, joined by ",".
constexpr const char16_t* kMasterPieces[] = {
    u"物件分類,物件番号,物件コード,種別,沿線番号,沿線,駅番号,駅名,バス,徒歩,タイプ,賃料,坪賃料,共益費_管理費,"
    u"坪管理費,向き,面積㎡,間取番号,部屋数,間取",
    u"間取詳細,物件名,物件名フリガナ,号室,郵便番号,住所1,住所2,現況,引渡時期,引渡年月,礼金,礼金単位,敷金,"
    u"敷金単位,保証金,保証金単位,敷引_償却,敷引_償却単位,入居費用,建物構造",
    u"和暦築年月,階建,階,階迄,元付業者No,客付業者No,取引態様,火災保険,火災保険料,保険期間,HP公開,登録日,"
    u"レインズ番号,確認日,特色,種目コード,特選コード,特色コード,駐車場料金,駐車場在否",
    u"客付,客付単位,広告料,広告単位,メモ,バス停種別,バス停名,バス停手段,バス停時間,沿線番号2,沿線2,駅番号2,"
    u"駅名2,バス2,徒歩2,沿線番号3,沿線3,駅番号3,駅名3,バス3",
    u"徒歩3,西暦築年月,物件情報更新,Webコメント,仲介手数料,仲介手数料単位,沿線表示番号,駅表示番号,"
    u"沿線表示番号2,駅表示番号2,沿線表示番号3,駅表示番号3,総戸数,広告可,公開オプション,区分,契約期間,更新,"
    u"更新料,距離",
    u"距離2,距離3,携帯Webコメント,小学校区,中学校区,オーナーNo,自社,契約タイプ,更新料金,更新料金単位,"
    u"更新期間,契約更新期間,契約更新期間ヶ月,フリーレント,めやす賃料,編集日,評価点,物件担当者,成約日,"
    u"調整費用",
    u"調整費用単位,めやす表示,フリーレント単位,保証会社利用,保証会社名,保証会社利用料,確認予定日,"
    u"最寄施設距離,小学校距離,中学校距離,車長,車幅,車高,重量,消費税,間取予備,担当者,画像有無コード,"
    u"画像公開方式,YoutubeID",
    u"ポータル公開,フリー1,フリー2,フリー3,フリーテキスト,諸費用名1,諸費用額1,諸費用名2,諸費用額2,諸費用名3,"
    u"諸費用額3,諸費用名4,諸費用額4,元付業者名,元付業者Tel,元付業者Fax,元付業者Email,元付業者URL,"
    u"元付業者携帯電話,客付業者名",
    u"客付業者Tel,客付業者Fax,客付業者Email,客付業者URL,客付業者携帯電話,オーナー名,オーナーTel,オーナーFax,"
    u"オーナーEmail,オーナーURL,オーナー携帯電話",
};

// Every built-in column stands in exactly one row.
const GridValidityTable kDefaults{
    GridValidityTable::same(
        u"物件分類,物件番号,沿線,駅名,バス,徒歩,タイプ,賃料,共益費_管理費,面積㎡,物件名,物件名フリガナ,号室,"
        u"郵便番号,住所1,住所2,現況,引渡時期,引渡年月,礼金,礼金単位,敷金,敷金単位,保証金,保証金単位,敷引_"
        u"償却,敷引_償却単位,入居費用,建物構造,階建,階,取引態様,HP公開,登録日,レインズ番号,確認日,特色,客付,"
        u"客付単位,広告料,広告単位,メモ,バス停種別,バス停名,バス停手段,バス停時間,Webコメント,仲介手数料,"
        u"仲介手数料単位,広告可,公開オプション,区分,契約期間,更新,更新料,距離,成約日,調整費用,調整費用単位,"
        u"保証会社利用,保証会社名,保証会社利用料,確認予定日,最寄施設距離,担当者,フリー1,フリー2,フリー3,"
        u"フリーテキスト,諸費用名1,諸費用額1,諸費用名2,諸費用額2,元付業者名,元付業者Tel,客付業者名,"
        u"客付業者Tel,オーナー名,オーナーTel",
        kGridShown),
    GridValidityTable::same(
        u"物件コード,沿線番号,駅番号,沿線番号2,駅番号2,沿線番号3,駅番号3,沿線表示番号,駅表示番号,"
        u"沿線表示番号2,駅表示番号2,沿線表示番号3,駅表示番号3,元付業者URL,客付業者URL,オーナーURL",
        kGridOffered),
    GridValidityTable::same(u"元付業者No,客付業者No,種目コード,特選コード,特色コード,物件情報更新,オーナーNo,"
                            u"画像有無コード,画像公開方式",
                            kGridNotOffered),
    {u"種別", {kGridOffered, kGridOffered, kGridOffered, kGridShown}, kGridOffered},
    {u"坪賃料,坪管理費,階迄", {kGridNotOffered, kGridShown, kGridShown, kGridShown}, kGridShown},
    {u"総戸数,小学校区,中学校区,小学校距離,中学校距離",
     {kGridShown, kGridNotOffered, kGridShown, kGridShown},
     kGridShown},
    {u"和暦築年月,火災保険,火災保険料,保険期間,駐車場料金,駐車場在否,西暦築年月,契約タイプ,更新料金,"
     u"更新料金単位,更新期間,契約更新期間,契約更新期間ヶ月,フリーレント,めやす賃料,めやす表示,"
     u"フリーレント単位",
     {kGridShown, kGridShown, kGridNotOffered, kGridShown},
     kGridShown},
    {u"向き,部屋数,間取,間取詳細,間取予備",
     {kGridShown, kGridNotOffered, kGridNotOffered, kGridShown},
     kGridShown},
    {u"間取番号", {kGridOffered, kGridNotOffered, kGridNotOffered, kGridOffered}, kGridOffered},
    {u"車長,車幅,車高,重量,消費税", {kGridNotOffered, kGridNotOffered, kGridShown, kGridShown}, kGridShown},
    GridValidityTable::same(u"沿線2,駅名2,バス2,徒歩2,沿線3,駅名3,バス3,徒歩3,距離2,距離3,自社,編集日,評価点,"
                            u"物件担当者,YoutubeID,ポータル公開,諸費用名3,諸費用額3,諸費用名4,諸費用額4,"
                            u"元付業者Fax,元付業者Email,元付業者携帯電話,客付業者Fax,客付業者Email,"
                            u"客付業者携帯電話,オーナーFax,オーナーEmail,オーナー携帯電話",
                            kGridShownInOneClass),
    {u"携帯Webコメント", {kGridShown, kGridShown, kGridShown, kGridShownInOneClass}, kGridShown},
};

// A user's own layout never offers these, whatever the kind.
const QSet<QString> kNeverForUser = [] {
    // Adjacent literals form one string, so a line that ends with a complete name must end in a
    // comma; without it two names would fuse into one that matches no column.
    const QStringList names =
        QString::fromUtf16(
            u"沿線番号,駅番号,沿線番号2,駅番号2,沿線番号3,駅番号3,沿線表示番号,駅表示番号,沿線表示番号2,"
            u"駅表示番号2,沿線表示番号3,駅表示番号3,種別,間取番号,取引態様,登録日,レインズ番号,確認日,客付,"
            u"客付単位,広告料,広告単位,メモ,仲介手数料,仲介手数料単位,広告可,公開オプション,区分,編集日,"
            u"評価点,物件担当者,成約日,確認予定日,担当者,YoutubeID,ポータル公開,元付業者名,元付業者Tel,"
            u"元付業者Fax,元付業者Email,元付業者URL,元付業者携帯電話,客付業者名,客付業者Tel,客付業者Fax,"
            u"客付業者Email,客付業者URL,客付業者携帯電話,オーナー名,オーナーTel,オーナーFax,オーナーEmail,"
            u"オーナーURL,オーナー携帯電話")
            .split(u',');
    return QSet<QString>(names.begin(), names.end());
}();

// A user's own layout offers these but does not show them by default.
const QSet<QString> kOfferedOnlyForUser{u"物件名"_s, u"物件名フリガナ"_s, u"号室"_s, u"住所2"_s};

}  // namespace

QString GridDefaultValidity::InnerMasterColumns() {
    cFastAddStringEx text;
    for (const char16_t* piece : kMasterPieces) {
        // Pieces carry no comma at their ends. The first ends in 間取 and the second begins with
        // 間取詳細; without this comma they would merge into the single name 間取間取詳細.
        if (text.length() > 0) text.Append(u","_s);
        text.Append(QString::fromUtf16(piece));
    }
    return text.Text();
}

// A kind outside 0 to 3 takes the row's setting for other kinds: 坪賃料 gives -1 for kind 0, but 1
// for kind 1 and also for kind 7.
qint32 GridDefaultValidity::Default(const QString& name, qint32 kind, bool ClassAll) {
    const GridSetting s = kDefaults.Find(name, kind).value_or(kGridOffered);
    // The two values can differ: 沿線2 gives 1 for the list of one class and 0 for the list of all
    // classes.
    return ClassAll ? s.ValidAll : s.Valid;
}

// For values from -1 to 1 the result is never higher than the input, so a column the defaults
// withhold is not brought back here.
qint32 GridDefaultValidity::RestrictUserModeColumn(const QString& name, qint32 value) {
    if (kNeverForUser.contains(name)) return -1;
    // The test for 0 or more keeps a withheld column out: 物件名 goes from 1 to 0, while -1 falls
    // through unchanged.
    if (kOfferedOnlyForUser.contains(name) && value >= 0) return 0;
    return value;
}

// Hands out the table itself, not a copy.
const GridValidityTable& GridDefaultValidity::Table() {
    return kDefaults;
}
