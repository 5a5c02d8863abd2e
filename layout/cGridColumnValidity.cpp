/*
 * Decides the Valid and ValidAll values of the columns in a converted layout file and writes them
 * into it. ReadColumnSettings fetches four settings of the old installation into members;
 * SetGridColumnValidity calls it first, loads the layout through a cGridManager, sets each column
 * and saves. Each lookup tries the steered rows, whose result hangs on those members, before the
 * fixed table of the layout type. Calling GetColumnValidity or GetUserColumnValidity directly
 * therefore uses whatever settings the object holds at that moment, 0 at first.
 */
#include "layout/cGridColumnValidity.h"

#include "layout/GridFileSetup.h"
#include "layout/GridValidityTable.h"
#include "layout/cGridManager.h"
#include "platform/vb/Conversion.h"
#include "services/cPrivateProfile.h"
#include "services/mShlwVB.h"

#include <QHash>
#include <QStringList>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr GridSetting kShown = kGridShown;
constexpr GridSetting kOffered = kGridOffered;
constexpr GridSetting kNone = kGridNotOffered;
constexpr GridSetting kOneClass = kGridShownInOneClass;

// Standard layouts (Bukken, TouBukken and GyoBukken sections), apart from the steered rows below.
const GridValidityTable kStandard{
    GridValidityTable::same(
        u"物件分類,物件番号,沿線,駅名,タイプ,賃料,共益費_管理費,面積㎡,物件名,物件名フリガナ,号室,郵便番号,"
        u"住所1,住所2,現況,引渡時期,引渡年月,礼金,礼金単位,敷金,敷金単位,保証金,保証金単位,敷引_償却,敷引_"
        u"償却単位,入居費用,建物構造,階建,階,取引態様,HP公開,登録日,レインズ番号,確認日,特色,客付,客付単位,"
        u"広告料,広告単位,メモ,バス停種別,バス停名,バス停手段,バス停時間,Webコメント,仲介手数料,"
        u"仲介手数料単位,広告可,公開オプション,区分,契約期間,更新,更新料,成約日,調整費用,調整費用単位,"
        u"保証会社利用,保証会社名,保証会社利用料,確認予定日,最寄施設距離,担当者,フリー1,フリー2,フリー3,"
        u"フリーテキスト,諸費用名1,諸費用額1,諸費用名2,諸費用額2,元付業者名,元付業者Tel,客付業者名,"
        u"客付業者Tel,オーナー名,オーナーTel",
        kShown),
    GridValidityTable::same(
        u"沿線2,駅名2,沿線3,駅名3,自社,編集日,物件担当者,YoutubeID,ポータル公開,諸費用名3,諸費用額3,"
        u"諸費用名4,諸費用額4,元付業者Fax,元付業者Email,元付業者携帯電話,客付業者Fax,客付業者Email,"
        u"客付業者携帯電話,オーナーFax,オーナーEmail,オーナー携帯電話",
        kOneClass),
    GridValidityTable::same(
        u"沿線番号,駅番号,沿線番号2,駅番号2,沿線番号3,駅番号3,沿線表示番号,駅表示番号,沿線表示番号2,"
        u"駅表示番号2,沿線表示番号3,駅表示番号3,元付業者URL,客付業者URL,オーナーURL",
        kOffered),
    GridValidityTable::same(u"元付業者No,客付業者No,種目コード,特選コード,特色コード,物件情報更新,オーナーNo,"
                            u"画像有無コード,画像公開方式",
                            kNone),
    {u"坪賃料,坪管理費,階迄", {kNone, kShown, kShown, kShown}, kOffered},
    {u"総戸数,小学校区,中学校区,小学校距離,中学校距離", {kShown, kNone, kShown, kShown}, kOffered},
    {u"和暦築年月,火災保険,火災保険料,保険期間,駐車場料金,駐車場在否,西暦築年月,契約タイプ,更新料金,"
     u"更新料金単位,更新期間,契約更新期間,契約更新期間ヶ月,フリーレント,めやす賃料,めやす表示,"
     u"フリーレント単位",
     {kShown, kShown, kNone, kShown},
     kOffered},
    {u"向き,部屋数,間取,間取詳細,間取予備", {kShown, kNone, kNone, kShown}, kOffered},
    {u"車長,車幅,車高,重量,消費税", {kNone, kNone, kShown, kShown}, kOffered},
    {u"間取番号", {kOffered, kNone, kNone, kOffered}, kOffered},
    {u"種別", {kOffered, kOffered, kOffered, kShown}, kOffered},
    {u"携帯Webコメント", {kShown, kShown, kShown, kOneClass}, kOffered},
};

// A user's own layouts (UserBukken sections), apart from the steered rows below; 面積㎡ is not listed.
const GridValidityTable kUser{
    GridValidityTable::same(
        u"物件分類,物件番号,沿線,駅名,バス,徒歩,タイプ,賃料,共益費_管理費,郵便番号,住所1,現況,引渡時期,"
        u"引渡年月,礼金,礼金単位,敷金,敷金単位,保証金,保証金単位,敷引_償却,敷引_償却単位,入居費用,建物構造,"
        u"階建,階,HP公開,特色,バス停種別,バス停名,バス停手段,バス停時間,沿線2,駅名2,バス2,徒歩2,沿線3,駅名3,"
        u"バス3,徒歩3,Webコメント,契約期間,更新,更新料,距離,距離2,距離3,携帯Webコメント,自社,調整費用,"
        u"調整費用単位,保証会社利用,保証会社名,保証会社利用料,最寄施設距離,フリー1,フリー2,フリー3,"
        u"フリーテキスト,諸費用名1,諸費用額1,諸費用名2,諸費用額2,諸費用名3,諸費用額3,諸費用名4,諸費用額4",
        kShown),
    GridValidityTable::same(
        u"種別,沿線番号,駅番号,間取番号,元付業者No,客付業者No,取引態様,登録日,レインズ番号,確認日,種目コード,"
        u"特選コード,特色コード,客付,客付単位,広告料,広告単位,メモ,沿線番号2,駅番号2,沿線番号3,駅番号3,"
        u"物件情報更新,仲介手数料,仲介手数料単位,沿線表示番号,駅表示番号,沿線表示番号2,駅表示番号2,"
        u"沿線表示番号3,駅表示番号3,広告可,公開オプション,区分,オーナーNo,編集日,評価点,物件担当者,成約日,"
        u"確認予定日,担当者,画像有無コード,画像公開方式,YoutubeID,ポータル公開,元付業者名,元付業者Tel,"
        u"元付業者Fax,元付業者Email,元付業者URL,元付業者携帯電話,客付業者名,客付業者Tel,客付業者Fax,"
        u"客付業者Email,客付業者URL,客付業者携帯電話,オーナー名,オーナーTel,オーナーFax,オーナーEmail,"
        u"オーナーURL,オーナー携帯電話",
        kNone),
    {u"坪賃料,坪管理費,階迄", {kNone, kShown, kShown, kShown}, kOffered},
    {u"総戸数,小学校区,中学校区,小学校距離,中学校距離", {kShown, kNone, kShown, kShown}, kOffered},
    {u"和暦築年月,火災保険,火災保険料,保険期間,駐車場料金,駐車場在否,西暦築年月,契約タイプ,更新料金,"
     u"更新料金単位,更新期間,契約更新期間,契約更新期間ヶ月,フリーレント,めやす賃料,めやす表示,"
     u"フリーレント単位",
     {kShown, kShown, kNone, kShown},
     kOffered},
    {u"向き,部屋数,間取,間取詳細,間取予備", {kShown, kNone, kNone, kShown}, kOffered},
    {u"車長,車幅,車高,重量,消費税", {kNone, kNone, kShown, kShown}, kOffered},
};

// Columns whose validity one setting of the old installation decides, the same for every kind:
// `then` when the setting has the value `when`, else 0/0.
struct SteeredRow {
    const char16_t* names;
    // A pointer to the getter rather than a value: the rows are constant and shared by all
    // objects, and each lookup reads the setting from the object it works for.
    qint16 (cGridColumnValidity::*setting)() const;
    // A setting that is missing reads as 0, so a row with 0 here applies by default and a row with
    // 1 needs the setting to be present.
    qint16 when;
    GridSetting then;
};

// None of these columns stands in kStandard. With WalkMode 0, バス gets 1/1 and バス2 gets 1/0; with
// any other WalkMode both get 0/0.
const SteeredRow kStandardSteered[] = {
    {u"物件コード", &cGridColumnValidity::BCodeMode, 1, kShown},
    {u"バス,徒歩,距離", &cGridColumnValidity::WalkMode, 0, kShown},
    {u"バス2,徒歩2,距離2,バス3,徒歩3,距離3", &cGridColumnValidity::WalkMode, 0, kOneClass},
    {u"評価点", &cGridColumnValidity::EvaluationFunction, 1, kOneClass},
};

// The user table likewise leaves these columns out. With ForceDisp 1, 号室 gets 1/1, otherwise 0/0.
const SteeredRow kUserSteered[] = {
    {u"物件コード", &cGridColumnValidity::BCodeMode, 1, kShown},
    {u"物件名,物件名フリガナ,号室,住所2", &cGridColumnValidity::ForceDisp, 1, kShown},
};

// The steered rows by column name, the first row naming a column winning: built once per table rather
// than splitting every row's names at each column looked up.
template <size_t N>
const SteeredRow* findSteered(const SteeredRow (&rows)[N], const QString& name) {
    // Keyed by the array's address, because two arrays of equal length would share one
    // instantiation and so this one static hash. The stored row pointers stay valid since the
    // arrays passed in are static constants.
    static QHash<const SteeredRow*, QHash<QString, const SteeredRow*>> tables;
    auto table = tables.find(rows);
    if (table == tables.end()) {
        table = tables.insert(rows, {});
        for (const SteeredRow& row : rows)
            for (const QString& n : QString::fromUtf16(row.names).split(u','))
                if (!table->contains(n)) table->insert(n, &row);
    }
    // A null result tells lookUp that no setting steers the column and the fixed table decides.
    return table->value(name, nullptr);
}

// Gathers the names from both sources, since the fixed table alone lacks the steered columns;
// leaving them out would make TableColumns incomplete.
template <size_t N>
QStringList namesOf(const GridValidityTable& table, const SteeredRow (&steered)[N]) {
    QStringList names = table.Names();
    for (const SteeredRow& row : steered) names += QString::fromUtf16(row.names).split(u',');
    return names;
}

// The kind is checked before anything else, so the other-kinds setting of a table row is not
// reached from here: 賃料 with kind 5 gives 0/0 although its row says 1/1 throughout.
template <size_t N>
GridSetting lookUp(const cGridColumnValidity& settings, const GridValidityTable& table,
                   const SteeredRow (&steered)[N], const QString& name, qint16 kind) {
    // Layouts exist for kinds 0 to 3 only.
    if (kind < 0 || kind > 3) return kOffered;
    // A steered column is settled here even when its setting does not match; it does not go on to
    // the table. 評価点 gives 1/0 when EvaluationFunction is 1 and 0/0 for 0 or 2.
    if (const SteeredRow* row = findSteered(steered, name))
        return (settings.*(row->setting))() == row->when ? row->then : kOffered;
    return table.Find(name, kind).value_or(kOffered);
}

// The default of 0 makes a missing file or key read as 0. CInt narrows to 16 bits and raises an
// error for a larger number instead of cutting it off, so 40000 fails.
qint16 readSetting(const QString& file, const QString& section, const QString& key) {
    cPrivateProfile ini;
    ini.setFileName(file);
    ini.setSectionName(section);
    ini.setKeyName(key);
    ini.setDefault(0);
    return vb::CInt(ini.GetInteger());
}

}  // namespace

void cGridColumnValidity::SetGridColumnValidity(const QString& prefix, const QString& symbol, qint16 kind,
                                                qint32 /*family*/, bool user) {
    // Must come before the column loop: the steered rows read these members, and values set
    // earlier through the setters are overwritten here.
    ReadColumnSettings();
    cGridManager manager;
    GridFileSetup::Prepare(manager, programFolder_, prefix);
    const QString key = GridFileSetup::Key(manager, symbol);
    manager.Readfile(key, GridFileSetup::kSectionBase, kind, false, false, QString());
    // Compare mode 1 finds the layout without regard to letter case. The loop changes the column
    // objects the manager itself holds, which is why SaveFile below writes the new values.
    for (const cGridColumnPtr& column : manager.Groups().Find(key, 1)->Columns()) {
        qint16 valid = 0;
        qint16 validAll = 0;
        if (user)
            GetUserColumnValidity(column->Key(), kind, valid, validAll);
        else
            GetColumnValidity(column->Key(), kind, valid, validAll);
        column->setValid(valid);
        column->setValidAll(validAll);
    }
    // Key, section base and kind are the same as in Readfile, so the result goes back to the
    // layout it was read from.
    manager.SaveFile(key, GridFileSetup::kSectionBase, kind, QString(), true, true, true, true);
}

void cGridColumnValidity::ReadColumnSettings() {
    const QString sysCfg = AddBackslash(oldApplicationPath_) + u"System\\SysCfg.ini"_s;
    const QString sysDat = AddBackslash(oldApplicationPath_) + u"System\\SysDat.ini"_s;
    // Without a predicate every file is read. A file the predicate refuses gives 0, just as a
    // missing key does, so WalkMode then still shows バス, 徒歩 and 距離.
    const auto read = [this](const QString& file, const QString& section, const QString& key) -> qint16 {
        return !isTaken_ || isTaken_(file) ? readSetting(file, section, key) : 0;
    };
    bCodeMode_ = read(sysCfg, u"Option"_s, u"BCodeMode"_s);
    evaluationFunction_ = read(sysCfg, u"Option"_s, u"EvaluationFunction"_s);
    walkMode_ = read(sysCfg, u"Area"_s, u"WalkMode"_s);
    // The only one of the four that comes from SysDat.ini. An error raised by an earlier read
    // leaves this member and the others not yet reached at their old values.
    forceDisp_ = read(sysDat, u"SrchSetting-0"_s, u"ForceDisp"_s);
}

void cGridColumnValidity::GetColumnValidity(const QString& name, qint16 kind, qint16& Valid,
                                            qint16& ValidAll) const {
    const GridSetting s = lookUp(*this, kStandard, kStandardSteered, name, kind);
    // The settings in both tables lie between -1 and 1, so narrowing to 16 bits loses nothing.
    Valid = qint16(s.Valid);
    ValidAll = qint16(s.ValidAll);
}

// Differs from GetColumnValidity only in its tables, yet results can be far apart: 取引態様 is 1/1 in
// a standard layout and -1/-1 here. 面積㎡ stands in neither user table and so gets 0/0.
void cGridColumnValidity::GetUserColumnValidity(const QString& name, qint16 kind, qint16& Valid,
                                                qint16& ValidAll) const {
    const GridSetting s = lookUp(*this, kUser, kUserSteered, name, kind);
    Valid = qint16(s.Valid);
    ValidAll = qint16(s.ValidAll);
}

// Needs no object, because which columns are listed does not depend on the settings, only their
// values do. Fixed names come first, steered ones last, so this is not the master order.
QStringList cGridColumnValidity::TableColumns(bool user) {
    return user ? namesOf(kUser, kUserSteered) : namesOf(kStandard, kStandardSteered);
}
