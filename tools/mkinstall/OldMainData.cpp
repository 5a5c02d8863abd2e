/*
 * Fills the main database of an old installation with sample rows and collects the names of the
 * picture, movie and drawing files that belong to them. fill() sets the row counts from the scale,
 * runs the steps and commits; nearly all rows go through fillTable(), which hands a per-row
 * callback to TableFiller, while the step mails are written directly. The steps share state:
 * properties_, customers_ and agents_ bound the numbers rows refer to, currentBranch_ selects the
 * branch being written, pictures_ gathers rows for a later table, and done_ records the tables
 * handled. The order of the steps therefore matters, and fillTheRest() has to stay last.
 */
#include "tools/mkinstall/OldMainData.h"

#include "platform/vb/Variant.h"
#include "tools/mkinstall/SampleText.h"

#include <algorithm>

namespace {

// One draw is made per character, each with a 20 percent chance of a 1, so changing a length also
// changes what later columns of the same row draw.
QString flagString(Prng& rng, int length) {
    QString flags(length, u'0');
    for (QChar& c : flags)
        if (rng.percent(20)) c = u'1';
    return flags;
}

// The slot of a picture of a kind and display order, and the folder that holds slots 0, 3 and 9.
int slotOf(int kind, int order) {
    switch (kind) {
        case 0:
            return 0;
        case 1:
            // Orders 1 and 2 take slots 1 and 2, and orders 3 and 4 take slots 11 and 12, because
            // 3 to 10 belong to the other kinds.
            return order <= 2 ? order : order + 8;
        case 2:
            // Orders 1 to 5 take slots 4 to 8. Order 6 goes on at 13, past the last slot of kind
            // 1.
            return order <= 5 ? order + 3 : order + 7;
        case 3:
            return 3;
        case 4:
            return 9;
        default:
            return 10;
    }
}

}  // namespace

OldMainData::OldMainData(jet::Database& db, const SchemaBuilder& schema, int branches, int scale, Prng rng)
    : db_(db), schema_(schema), branches_(branches), scale_(scale), rng_(rng) {}

OldMainData::Login OldMainData::administrator() {
    return {QStringLiteral("admin"), QStringLiteral("velmor6"), 1};
}

int OldMainData::fillTable(const QString& name, int rows, const TableFiller::Customise& customise) {
    // The name is marked before the lookup, so a table the schema lacks counts as handled and
    // gives 0 rows without an error. The schema is asked for the plain name, while the rows go to
    // the table that branchTable() names for the current branch. The branch number is also part of
    // the fork salt, so each branch of a table draws from a generator of its own.
    done_.insert(name);
    const jet::DdlTable* table = schema_.table(name);
    if (!table) return 0;
    Prng rng = rng_.fork(Prng::salt(name) + currentBranch_);
    return TableFiller::fill(db_, *table, SchemaBuilder::branchTable(name, currentBranch_), rows, rng,
                             customise);
}

int OldMainData::fillBranches(const QString& name, int rowsPerBranch,
                              const TableFiller::Customise& customise) {
    int written = 0;
    // The member itself is the loop variable, since fillTable() and many callbacks read it. It has
    // to return to 0 afterwards, or the next table that is not per branch would be written for a
    // branch past the last one. The result is the sum over the branches.
    for (currentBranch_ = 0; currentBranch_ < branches_; ++currentBranch_)
        written += fillTable(name, rowsPerBranch, customise);
    currentBranch_ = 0;
    return written;
}

void OldMainData::fill() {
    // Scale 2 gives 1000 properties, 1000 customers and 60 agents. These are set before any step
    // because the callbacks draw references between 1 and these counts. fillCustomers() may still
    // change customers_, so fillNumbering() has to come after it.
    properties_ = 500 * scale_;
    customers_ = 500 * scale_;
    agents_ = std::max(20, 30 * scale_);
    fillKindsAndLayouts();
    fillStations();
    fillRanks();
    fillAgents();
    fillProperties();
    fillBuildings();
    fillCustomers();
    fillSearches();
    fillStepMail();
    fillBranchNetwork();
    fillLayouts();
    fillNumbering();
    fillTheRest();
    db_.Commit();
}

void OldMainData::fillNumbering() {
    // The single row holds the highest property, customer and building numbers handed out. 20 *
    // scale_ must stay equal to the number of buildings in fillBuildings().
    fillTable(QStringLiteral("共通定義マスタ"), 1, [this](int, RowWriter& w, Prng&) {
        w.set(QStringLiteral("物件番号"), properties_);
        w.set(QStringLiteral("顧客番号"), customers_);
        w.set(QStringLiteral("棟番号"), 20 * scale_);
        w.set(QStringLiteral("会社名"), QStringLiteral("株式会社サンプル不動産"));
    });
}

void OldMainData::fillKindsAndLayouts() {
    const QStringList& kinds = SampleText::kinds();
    fillTable(QStringLiteral("種目マスタ"), kinds.size(), [&](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("種目名"), kinds.at(row));
        w.set(QStringLiteral("表示順"), row + 1);
    });
    const QStringList& layouts = SampleText::layouts();
    fillTable(QStringLiteral("B_間取マスタ"), layouts.size(), [&](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("間取番号"), row + 1);
        w.set(QStringLiteral("間取"), layouts.at(row));
        // The room count is the leading digit, so 2LDK gives 2. A layout that does not begin with
        // a digit gives 0. fillPropertyRows() works it out the same way, which keeps both tables
        // in step.
        w.set(QStringLiteral("部屋数"), layouts.at(row).left(1).toInt());
    });
}

void OldMainData::fillStations() {
    const auto& lines = SampleText::lines();
    fillTable(QStringLiteral("沿線マスタ"), lines.size(), [&](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("沿線番号"), row + 1);
        w.set(QStringLiteral("沿線名"), lines.at(row).name);
        // Stations are numbered from 1 within their line, so the count is also the highest 駅番号 of
        // the line.
        w.set(QStringLiteral("オートNo"), lines.at(row).stations.size());
        w.set(QStringLiteral("表示順"), row + 1);
    });
    // A flat list of line and station indexes, both from 0, lets one row number address a station
    // of any line. Two lines with 3 and 2 stations give five entries, the fourth being {1, 0},
    // which is written as 沿線番号 2 and 駅番号 1.
    QList<std::pair<int, int>> stations;
    for (int line = 0; line < lines.size(); ++line)
        for (int s = 0; s < lines.at(line).stations.size(); ++s) stations.append({line, s});
    fillTable(QStringLiteral("駅名マスタ"), stations.size(), [&](int row, RowWriter& w, Prng&) {
        const auto [line, s] = stations.at(row);
        w.set(QStringLiteral("沿線番号"), line + 1);
        w.set(QStringLiteral("駅番号"), s + 1);
        w.set(QStringLiteral("駅名"), lines.at(line).stations.at(s));
        w.set(QStringLiteral("表示順"), s + 1);
    });
    fillTable(QStringLiteral("エリアマスタ"), 8, [](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("エリア番号"), row + 1);
        w.set(QStringLiteral("エリア名"), SampleText::prefectures().at(row));
        w.set(QStringLiteral("表示順"), row + 1);
    });
    // Area n receives every station of line n, so the 8 areas above serve the first 8 lines.
    fillTable(QStringLiteral("エリア駅"), stations.size(), [&](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("エリア番号"), stations.at(row).first + 1);
        w.set(QStringLiteral("沿線番号"), stations.at(row).first + 1);
        w.set(QStringLiteral("駅番号"), stations.at(row).second + 1);
    });
}

void OldMainData::fillRanks() {
    static const QStringList kRanks = {"Ａランク", "Ｂランク", "Ｃランク", "見込み", "成約済"};
    fillBranches(QStringLiteral("ランクマスタ"), 10, [](int row, RowWriter& w, Prng&) {
        // Five user ranks, then the ranks that ship with the installation (切替フラグ 32 and above).
        w.set(QStringLiteral("番号"), row + 1);
        // Rows 0 to 4 get 0, 1, 2, 0, 1. Rows 5 to 9 get 32 to 36 and the names 標準1 to 標準5.
        w.set(QStringLiteral("切替フラグ"), row < 5 ? row % 3 : 32 + row - 5);
        w.set(QStringLiteral("ランク名称"), row < 5 ? kRanks.at(row) : QStringLiteral("標準%1").arg(row - 4));
        w.set(QStringLiteral("表示順位"), row + 1);
    });
}

void OldMainData::fillAgents() {
    fillTable(QStringLiteral("業者マスタ"), agents_, [](int row, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("業者No"), row + 1);
        w.set(QStringLiteral("業者種別"), static_cast<int>(rng.below(3)));
    });
    // Half as many rows as there are agents, each with a drawn number, so an agent can appear
    // twice or not at all.
    fillTable(QStringLiteral("業者FAXリスト"), agents_ / 2, [this](int, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("業者No"), rng.between(1, agents_));
    });
}

void OldMainData::fillProperties() {
    // Two thirds of the numbers are on the market and the rest follow on without a gap. With 500
    // properties, 1 to 333 go to T_取扱物件 and 334 to 500 to T_不要物件. Both calls must precede 画像マスタ,
    // because they collect the pictures_ whose size is that table's row count.
    const int current = properties_ * 2 / 3;
    fillPropertyRows(QStringLiteral("T_取扱物件"), 1, current);
    fillPropertyRows(QStringLiteral("T_不要物件"), current + 1, properties_ - current);
    fillTable(QStringLiteral("画像マスタ"), pictures_.size(), [this](int row, RowWriter& w, Prng&) {
        const PictureRow& p = pictures_.at(row);
        w.set(QStringLiteral("物件番号"), p.number);
        w.set(QStringLiteral("種類"), p.kind);
        w.set(QStringLiteral("表示順"), p.order);
        w.set(QStringLiteral("ファイル名"), p.fileName);
        // A state of 2 leaves both columns Null. Otherwise 公開 holds the Visual Basic form of true,
        // -1, where 画像公開 holds 1, and both hold 0 for false.
        w.set(QStringLiteral("公開"), p.published == 2 ? vb::Null() : QVariant(p.published ? -1 : 0));
        w.set(QStringLiteral("画像公開"), p.published == 2 ? vb::Null() : QVariant(p.published));
        w.set(QStringLiteral("コメント"), SampleText::pictureComment(p.kind));
    });
    fillTable(QStringLiteral("諸費用マスタ"), properties_ / 3, [this](int row, RowWriter& w, Prng& rng) {
        static const QStringList kCosts = {"鍵交換代", "清掃費", "町会費", "24時間サポート", "保証会社初回"};
        // Stepping by 3 over a third of the count gives each property at most one cost row. With
        // 500 properties the 166 rows go to 1, 4, 7 and so on up to 496. The price history and the
        // coordinates do the same with steps of 5 and 2.
        w.set(QStringLiteral("物件番号"), row * 3 % properties_ + 1);
        w.set(QStringLiteral("表示順"), static_cast<int>(rng.between(1, 4)));
        w.set(QStringLiteral("諸費用名"), rng.pick(kCosts));
        w.set(QStringLiteral("諸費用額"), static_cast<int>(rng.between(5, 50)) * 1000);
    });
    fillTable(QStringLiteral("価格履歴マスタ"), properties_ / 5, [this](int row, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("物件No"), row * 5 % properties_ + 1);
        w.set(QStringLiteral("旧賃料"), 5.0 + rng.below(100) / 10.0);
    });
    fillTable(QStringLiteral("緯度経度マスタ"), properties_ / 2, [this](int row, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("物件ID"), row * 2 % properties_ + 1);
        w.set(QStringLiteral("緯度"), 35.0 + rng.below(100000) / 100000.0);
        w.set(QStringLiteral("経度"), 139.0 + rng.below(100000) / 100000.0);
        w.set(QStringLiteral("ズーム"), 16);
    });
    fillTable(QStringLiteral("物件分類変更履歴"), properties_ / 10, [this](int row, RowWriter& w, Prng& rng) {
        // Counting down from the highest number keeps to the off-market properties: with 500 the
        // 50 rows cover 500 to 451, all above 333. That fits a change from 0 to one of the other
        // classes.
        w.set(QStringLiteral("物件番号"), properties_ - row);
        w.set(QStringLiteral("旧物件分類"), 0);
        w.set(QStringLiteral("新物件分類"), static_cast<int>(rng.between(1, 3)));
    });
}

void OldMainData::fillPropertyRows(const QString& table, int first, int count) {
    const auto& lines = SampleText::lines();
    const QStringList& layouts = SampleText::layouts();
    // The table name alone decides whether rows are off the market, which gives them a class other
    // than 0 and keeps them unpublished.
    const bool offMarket = table != u"T_取扱物件";
    fillTable(table, count, [&](int row, RowWriter& w, Prng& rng) {
        const int number = first + row;
        // The line, station and layout are drawn as indexes, and number and name are both taken
        // from them, so they agree with the master tables, whose numbers start at 1.
        const int line = static_cast<int>(rng.below(lines.size()));
        const int station = static_cast<int>(rng.below(lines.at(line).stations.size()));
        const int layout = static_cast<int>(rng.below(layouts.size()));
        const int kind = rng.percent(80) ? 0 : static_cast<int>(rng.between(1, 2));
        w.set(QStringLiteral("物件分類"), offMarket ? static_cast<int>(rng.between(1, 3)) : 0);
        w.set(QStringLiteral("物件番号"), number);
        // Padded to six digits, so property 42 becomes K000042.
        w.set(QStringLiteral("物件コード"), QStringLiteral("K%1").arg(number, 6, 10, QChar(u'0')));
        w.set(QStringLiteral("種別"), kind);
        w.set(QStringLiteral("沿線番号"), line + 1);
        w.set(QStringLiteral("沿線"), lines.at(line).name);
        w.set(QStringLiteral("駅番号"), station + 1);
        w.set(QStringLiteral("駅名"), lines.at(line).stations.at(station));
        w.set(QStringLiteral("徒歩"), static_cast<int>(rng.between(1, 25)));
        w.set(QStringLiteral("賃料"), rng.between(30, 250) / 10.0);
        w.set(QStringLiteral("共益費_管理費"), static_cast<int>(rng.between(0, 15)) * 1000);
        w.set(QStringLiteral("面積㎡"), rng.between(1500, 9000) / 100.0);
        w.set(QStringLiteral("間取番号"), layout + 1);
        w.set(QStringLiteral("間取"), layouts.at(layout));
        w.set(QStringLiteral("部屋数"), layouts.at(layout).left(1).toInt());
        QString name = SampleText::buildingName(rng);
        if (rng.percent(20)) name += SampleText::fullWidthDigits(QString::number(rng.between(1, 9)));
        w.set(QStringLiteral("物件名"), name);
        // A floor times 100 plus a room, so 3 and 5 give 305.
        w.set(QStringLiteral("号室"), QString::number(rng.between(1, 9) * 100 + rng.between(1, 12)));
        w.set(QStringLiteral("住所1"), SampleText::address(rng));
        // Build years as offices type them: era forms in either column, Western forms, nothing.
        const QString era = SampleText::eraYearMonth(rng);
        // Forms 0, 2 and 3 fill both columns, era and Western, from separate draws, so the two
        // need not name the same month. Form 1 leaves 和暦築年月 empty and puts the era text in 西暦築年月,
        // and form 4 leaves both empty.
        const int form = static_cast<int>(rng.below(5));
        w.set(QStringLiteral("和暦築年月"), form == 1 || form == 4 ? QString() : era);
        w.set(QStringLiteral("西暦築年月"), form == 1   ? era
                                            : form == 4 ? QString()
                                                        : SampleText::westernYearMonth(rng));
        w.set(QStringLiteral("元付業者No"), rng.between(1, agents_));
        w.set(QStringLiteral("客付業者No"),
              rng.percent(30) ? QVariant(0) : QVariant(rng.between(1, agents_)));
        w.set(QStringLiteral("オーナーNo"), rng.between(1, agents_));
        const bool published = !offMarket && rng.percent(60);
        const int option = static_cast<int>(rng.below(3));
        // The Null affects this column only. The pictures below still follow published, so a
        // property with Null here can have pictures in the web folders.
        w.set(QStringLiteral("HP公開"), rng.percent(5) ? vb::Null() : QVariant(published ? -1 : 0));
        w.set(QStringLiteral("公開オプション"), option);
        // Between 2 and 10 characters long. The two code columns below have a usual length and, in
        // about one row of ten, a longer one.
        w.set(QStringLiteral("種目コード"), flagString(rng, 2 + static_cast<int>(rng.below(9))));
        w.set(QStringLiteral("特選コード"), flagString(rng, rng.percent(10) ? 230 : 150));
        w.set(QStringLiteral("特色コード"), flagString(rng, rng.percent(10) ? 220 : 180));
        w.set(QStringLiteral("登録日"), SampleText::dateText(rng));
        w.set(QStringLiteral("メモ"), rng.percent(70) ? QVariant(SampleText::memo(rng)) : vb::Null());
        if (rng.percent(35)) fillPictures(number, published && !offMarket, option == 2);
    });
}

void OldMainData::fillPictures(int number, bool published, bool members) {
    // The pictures draw from a generator forked for the property number, so changes here leave the
    // remaining columns and rows of the property table as they were.
    Prng rng = rng_.fork(0x1000000 + number);
    const QString web = members ? QStringLiteral("html\\kaiin\\") : QStringLiteral("html\\");
    const QString folder = published ? web : QStringLiteral("jpeg\\");
    // Kind 2 is listed three times and so comes up in three of seven draws, each other kind in one
    // of seven.
    static const int kKinds[] = {2, 2, 2, 1, 0, 4, 3};
    const int count = static_cast<int>(rng.between(1, 4));
    QList<int> orders(6, 0);
    for (int i = 0; i < count; ++i) {
        const int kind = kKinds[rng.below(7)];
        // Orders are counted per kind and start at 1. Kinds 0, 3 and 4 keep one picture each and
        // further draws are dropped, so a property may end with fewer than count. The draws 0, 0,
        // 2, 2 leave three pictures: kind 0 once and kind 2 with orders 1 and 2.
        const int order = ++orders[kind];
        if ((kind == 1 && order > 4) || (kind != 1 && kind != 2 && order > 1)) continue;
        const int slot = slotOf(kind, order);
        // Slots 0, 3 and 9 stay under jpeg whether or not the property is published. For a
        // published property 42 open to all, kind 2 with order 1 gives html\4\42p4.jpg, while kind
        // 0 gives jpeg\0\42p0.jpg.
        const QString place = slot == 0 || slot == 3 || slot == 9 ? QStringLiteral("jpeg\\") : folder;
        const QString name = QStringLiteral("%1p%2.jpg").arg(number).arg(slot);
        files_ << place + QString::number(slot) + u'\\' + name;
        pictures_.append({number, kind, order, rng.percent(10) ? 2 : int(published), name});
    }
    if (rng.percent(10)) {
        const QString name = QStringLiteral("%1pa.mp4").arg(number);
        // A movie row whose file is gone, so that the image check has rows to delete.
        if (rng.percent(80)) files_ << folder + QStringLiteral("a\\") + name;
        pictures_.append({number, 5, 1, int(published), name});
    }
    // These two kinds of file are only listed in files_ and get no row in 画像マスタ.
    if (rng.percent(15)) files_ << QStringLiteral("draw\\%1p3.txt").arg(number);
    if (rng.percent(10)) files_ << QStringLiteral("plan\\1\\%1p1.zch").arg(number);
}

void OldMainData::fillBuildings() {
    const int buildings = 20 * scale_;
    fillTable(QStringLiteral("棟マスタ"), buildings, [](int row, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("棟番号"), row + 1);
        w.set(QStringLiteral("和暦築年月"), SampleText::eraYearMonth(rng));
    });
    // Each building gets three rows in rounds. With 20 buildings, rows 0, 20 and 40 belong to
    // building 1 at positions 1, 2 and 3. The property is drawn, so one property may stand in
    // several buildings.
    fillTable(QStringLiteral("棟物件"), buildings * 3, [this, buildings](int row, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("棟番号"), row % buildings + 1);
        w.set(QStringLiteral("物件番号"), rng.between(1, properties_));
        w.set(QStringLiteral("表示順位"), row / buildings + 1);
    });
}

void OldMainData::fillCustomers() {
    // Every branch gets customers, also when there are more branches than the scale asks customers.
    const int perBranch = std::max(1, customers_ / branches_);
    // Rounding down per branch can change the total, so it is stored again for fillNumbering().
    // 500 customers over 3 branches give 166 each and 498 in all, while 600 branches give 1 each
    // and 600 in all. There must be at least one branch, as the count is divided by it.
    customers_ = perBranch * branches_;
    // Customer numbers run on across the branches. currentBranch_ is read at each call, so with
    // 166 per branch the first row of branch 2 is number 333. The tables below use the same
    // function to refer to customers of their own branch.
    auto number = [this, perBranch](int row) { return currentBranch_ * perBranch + row + 1; };
    fillBranches(QStringLiteral("顧客マスタ"), perBranch, [&](int row, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("顧客番号"), number(row));
        w.set(QStringLiteral("顧客コード"), QStringLiteral("C%1").arg(number(row), 6, 10, QChar(u'0')));
        w.set(QStringLiteral("接客状況コード"), flagString(rng, rng.percent(10) ? 240 : 120));
        w.set(QStringLiteral("メモ"), SampleText::memo(rng));
        w.set(QStringLiteral("成約物件番号"), rng.percent(20) ? rng.between(1, properties_) : 0);
    });
    fillBranches(QStringLiteral("顧客希望管理"), perBranch, [&](int row, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("顧客番号"), number(row));
        w.set(QStringLiteral("希望番号"), 1);
        w.set(QStringLiteral("物件種別"), rng.percent(10) ? -1 : static_cast<int>(rng.below(3)));
        // The lower rent ends at 8 and the upper begins at 9, so the range is never reversed.
        w.set(QStringLiteral("賃料min"), rng.between(3, 8));
        w.set(QStringLiteral("賃料max"), rng.between(9, 30));
        w.set(QStringLiteral("築年月min"), SampleText::eraYearMonth(rng));
    });
    fillBranches(QStringLiteral("送信済みリスト"), perBranch / 2, [&](int row, RowWriter& w, Prng& rng) {
        // Every second customer of the branch is used, and the halved row count keeps row * 2
        // inside the branch. A branch with a single customer gets no rows.
        w.set(QStringLiteral("顧客番号"), number(row * 2));
        w.set(QStringLiteral("物件番号"), rng.between(1, properties_));
        w.set(QStringLiteral("希望番号"), 1);
        w.set(QStringLiteral("賃料"), QStringLiteral("%1万円").arg(rng.between(30, 200) / 10.0));
    });
    fillBranches(QStringLiteral("スケジュールマスタ"), 20 * scale_, [&](int row, RowWriter& w, Prng& rng) {
        // The remainder starts again at the first customer when a branch has fewer customers than
        // schedule rows.
        w.set(QStringLiteral("顧客番号"), number(row % perBranch));
        w.set(QStringLiteral("物件番号"), rng.between(1, properties_));
    });
}

namespace {

// Ends in an open comparison, to be completed with a number of months. An empty year or one that
// is not 7 characters long counts as 1900/01, and month 00 as January, so 2015/00 is read as
// 2015/01. It has to stay above kSavedSearches, which uses it while being initialised.
const QString kAge = QStringLiteral(
    "DATEDIFF('m',FORMAT(IIF(西暦築年月 IS NULL OR 西暦築年月 = '' , '1900/01', IIF(LEN(西暦築年月) <> 7 "
    ",'1900/01' ,IIF(RIGHT(西暦築年月, 2) = '00', LEFT(西暦築年月, 4) & '/01' , "
    "西暦築年月))),'YYYY/MM'),Now) < ");

// Saved searches as offices have them: forms the rewrite carries over and forms it keeps as they
// were (a kind list, a condition joined by OR, slots of a picture joined by OR).
const QStringList kSavedSearches = {
    "SELECT * FROM T_取扱物件 WHERE 賃料<=8 AND 種別=0",
    "SELECT T_取扱物件.* FROM T_取扱物件 LEFT JOIN Q_取扱物件緯度経度 ON "
    "T_取扱物件.物件番号=Q_取扱物件緯度経度.物件番号 WHERE Mid(画像有無コード,5,1)='1'",
    "SELECT * FROM T_不要物件 WHERE 物件分類=2 ORDER BY 物件番号 DESC",
    "SELECT * FROM T_取扱物件 WHERE (種別 = 0 OR 種別 = 1) AND 賃料<10 ORDER BY 物件番号",
    "SELECT * FROM T_取扱物件 WHERE 種別 =1 OR 種別 =2",
    "SELECT * FROM T_取扱物件 WHERE 種別 = 1 AND 賃料<10",
    "SELECT * FROM T_不要物件 WHERE 物件分類<>1 AND 賃料<10",
    "SELECT * FROM T_不要物件 WHERE 物件分類<3",
    "SELECT * FROM T_不要物件 WHERE 物件分類>1 ORDER BY 物件番号",
    "SELECT * FROM T_不要物件 WHERE (物件分類=1 OR 物件分類=2 OR 物件分類=3) AND 賃料<10",
    "SELECT * FROM T_不要物件 WHERE 物件分類=2 AND 賃料<10 OR 面積>20",
    "SELECT * FROM T_取扱物件 WHERE (物件番号 IN (SELECT 物件番号 FROM 画像マスタ "
    "WHERE (種類=1 AND 表示順=2) OR (種類=2 AND 表示順=1)))",
    "SELECT * FROM T_取扱物件 WHERE 賃料<10 AND ((物件番号 IN (SELECT 物件番号 FROM 画像マスタ "
    "WHERE 種類=2 AND 表示順=1)))",
    "SELECT * FROM T_取扱物件 WHERE 物件名 LIKE '%ORDER BY%' ORDER BY 物件番号",
    "SELECT * FROM T_取扱物件 WHERE 物件名 LIKE '%WHERE%' AND 種別=1",
    "SELECT * FROM T_取扱物件 where " + kAge + "24 ORDER BY 物件番号",
    "SELECT * FROM T_取扱物件 WHERE 物件番号 IN ((SELECT Q_取扱物件緯度経度.物件番号 "
    "FROM Q_取扱物件緯度経度 WHERE GoogleMap公開=True )) AND 賃料<10",
    "SELECT * FROM T_取扱物件 WHERE バス<=0 AND 徒歩<=10 AND 徒歩>-1",
};

}  // namespace

// Every branch and the fixed keys hold every form, each branch beginning with another.
void OldMainData::fillSearches() {
    // The row count follows the list, so a form added to it reaches both tables without a change
    // here.
    const int forms = static_cast<int>(kSavedSearches.size());
    fillBranches(QStringLiteral("検索条件マスタ"), forms, [this, forms](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("番号"), row + 1);
        w.set(QStringLiteral("タイトル"),
              QStringLiteral("検索%1").arg(SampleText::fullWidthDigits(QString::number(row + 1))));
        w.set(QStringLiteral("物件モード"), -1);
        // The branch number shifts the start and the remainder wraps round. With 18 forms, branch
        // 2 begins at index 2 and its last row, 17, holds index 1.
        w.set(QStringLiteral("検索SQL"), kSavedSearches.at((row + currentBranch_) % forms));
        w.set(QStringLiteral("ファイル名"), QStringLiteral("search%1.html").arg(row + 1));
    });
    fillTable(QStringLiteral("固定キーマスタ"), forms, [](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("固定キー名称"), QStringLiteral("固定キー%1").arg(row + 1));
        w.set(QStringLiteral("固定キー定義"), kSavedSearches.at(row));
    });
}

void OldMainData::fillStepMail() {
    for (currentBranch_ = 0; currentBranch_ < branches_; ++currentBranch_) {
        const int branch = currentBranch_;
        jet::Database& db = db_;
        // Categories, scenarios and manuscripts of every branch share one table, told apart by 分割番号.
        RowWriter categories(db, QStringLiteral("ステップメール区分マスタ"));
        categories.begin();
        categories.set(QStringLiteral("分類"), 0);
        categories.set(QStringLiteral("区分名"), QStringLiteral("新規問合せフォロー"));
        categories.set(QStringLiteral("表示順"), 1);
        categories.set(QStringLiteral("分割番号"), branch);
        // The ID is not set here but read back from the open row, between begin() and end(),
        // because the scenario and the manuscripts below have to carry it. The scenario and
        // manuscript IDs are obtained in the same way.
        const QVariant category = categories.value(QStringLiteral("区分ID"));
        categories.end();
        RowWriter scenarios(db, QStringLiteral("シナリオマスタ"));
        scenarios.begin();
        scenarios.set(QStringLiteral("区分ID"), category);
        scenarios.set(QStringLiteral("シナリオ名"), QStringLiteral("来店後フォロー"));
        scenarios.set(QStringLiteral("分割番号"), branch);
        scenarios.set(QStringLiteral("表示順"), 1);
        const QVariant scenario = scenarios.value(QStringLiteral("シナリオID"));
        scenarios.end();
        RowWriter manuscripts(db, QStringLiteral("ステップ原稿マスタ"));
        RowWriter steps(db, QStringLiteral("ステップマスタ"));
        // Each pass writes a manuscript and then the step that refers to it, so the manuscript ID
        // must be read before the step begins. The intervals come out as 3, 6 and 9.
        for (int i = 1; i <= 3; ++i) {
            manuscripts.begin();
            manuscripts.set(QStringLiteral("区分ID"), category);
            manuscripts.set(QStringLiteral("タイトル"), QStringLiteral("フォロー%1通目").arg(i));
            manuscripts.set(QStringLiteral("件名テキスト"),
                            QStringLiteral("先日はご来店ありがとうございました"));
            manuscripts.set(QStringLiteral("本文テキスト"),
                            QStringLiteral("%顧客名% 様\r\n\r\nお部屋探しの状況はいかがでしょうか。"));
            manuscripts.set(QStringLiteral("表示順"), i);
            manuscripts.set(QStringLiteral("分割番号"), branch);
            const QVariant manuscript = manuscripts.value(QStringLiteral("原稿ID"));
            manuscripts.end();
            steps.begin();
            steps.set(QStringLiteral("シナリオID"), scenario);
            steps.set(QStringLiteral("ステップNo"), i);
            steps.set(QStringLiteral("ステップ名"), QStringLiteral("ステップ%1").arg(i));
            steps.set(QStringLiteral("PC原稿ID"), manuscript);
            steps.set(QStringLiteral("間隔"), i * 3);
            steps.end();
        }
    }
    // The fillTable() calls below read this member, so it must be 0 again before them.
    currentBranch_ = 0;
    // Rows written directly do not pass through fillTable(), which would have noted the names.
    // Without these entries fillTheRest() would add five more rows to each of the four tables.
    for (const QString& name : {QStringLiteral("ステップメール区分マスタ"), QStringLiteral("シナリオマスタ"),
                                QStringLiteral("ステップ原稿マスタ"), QStringLiteral("ステップマスタ")})
        done_.insert(name);
    auto branchRows = [this](int, RowWriter& w, Prng& rng) {
        w.set(QStringLiteral("分割番号"), rng.below(branches_));
        w.set(QStringLiteral("シナリオID"), 1);
    };
    fillTable(QStringLiteral("配信顧客リスト"), 10 * scale_, branchRows);
    fillTable(QStringLiteral("配信予定リスト"), 10 * scale_, branchRows);
    fillTable(QStringLiteral("配信履歴リスト"), 10 * scale_, branchRows);
    // One row for each branch, with 分割番号 counting from 0.
    fillTable(QStringLiteral("ルールシナリオ"), branches_, [](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("分割番号"), row);
        w.set(QStringLiteral("シナリオID"), 1);
    });
}

void OldMainData::fillBranchNetwork() {
    // The three fixed logins must stay in front, because the table below maps rows to branches by
    // position. They belong to branch 0, and one login per further branch follows. With 3 branches
    // there are five logins, and rows 3 and 4 get 分割番号 1 and 2.
    logins_ = {administrator(),
               {QStringLiteral("Tanaka"), QStringLiteral(" tanaka01 "), 2},
               {QStringLiteral("etsuran"), QStringLiteral("view4"), 4}};
    for (int b = 1; b < branches_; ++b)
        logins_.append({QStringLiteral("branch%1").arg(b), QStringLiteral("shiten%1").arg(b), 3});
    fillTable(QStringLiteral("VPN管理者マスタ"), logins_.size(), [this](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("ログイン名"), logins_.at(row).name);
        // Written as held in logins_, including the spaces around one of them. Only the user name
        // below is trimmed.
        w.set(QStringLiteral("パスワード"), logins_.at(row).password);
        w.set(QStringLiteral("権限番号"), logins_.at(row).rights);
        w.set(QStringLiteral("使用者名"),
              row == 0 ? QStringLiteral("システム管理者") : logins_.at(row).name.trimmed());
        w.set(QStringLiteral("分割番号"), row < 3 ? 0 : row - 2);
    });
    fillTable(QStringLiteral("VPNマスタ"), branches_, [](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("VPN名"), row == 0 ? QStringLiteral("本店") : QStringLiteral("支店%1").arg(row));
        w.set(QStringLiteral("分割番号"), row);
    });
    fillTable(QStringLiteral("VPN共通定義マスタ"), 1,
              [this](int, RowWriter& w, Prng&) { w.set(QStringLiteral("契約ライセンス数"), branches_ * 5); });
    fillTable(QStringLiteral("管理者マスタ"), 2, [](int row, RowWriter& w, Prng&) {
        w.set(QStringLiteral("使用者名"),
              row == 0 ? QStringLiteral("システム管理者") : QStringLiteral("営業一課"));
        w.set(QStringLiteral("権限レベル"), row + 1);
    });
}

void OldMainData::fillLayouts() {
    static const QStringList kItems = {"物件番号,物件名,賃料,間取,面積㎡,駅名,徒歩",
                                       "顧客番号,氏名,Tel,Email,ランク,担当者",
                                       "物件番号,物件名,写真1,間取1,動画,画像公開"};
    // Nine rows give each of the three 区分 values three patterns, as row % 3 picks both the value
    // and its item list.
    fillTable(QStringLiteral("一覧表マスタ"), 9, [](int row, RowWriter& w, Prng& rng) {
        const QString items = kItems.at(row % 3);
        // Widths and positions need one entry per item, and the items are one more than the
        // commas: the first list has 6 commas and so 7 entries.
        const int count = static_cast<int>(items.count(u',')) + 1;
        w.set(QStringLiteral("区分"), row % 3);
        w.set(QStringLiteral("パターン"), row + 1);
        w.set(QStringLiteral("設定項目"), items);
        w.set(QStringLiteral("設定項目幅"), QStringList(count, QStringLiteral("1200")).join(u','));
        w.set(QStringLiteral("設定項目表示名"), items);
        // The position is drawn once per row and repeated for all its items.
        w.set(QStringLiteral("設定項目位置"), QStringList(count, QString::number(rng.below(3))).join(u','));
    });
    fillTable(QStringLiteral("重複処理マスタ"), 4, [](int row, RowWriter& w, Prng&) {
        static const QStringList kItemsOf = {"氏名|Tel", "氏名,Email", "Tel", "物件名|号室"};
        w.set(QStringLiteral("モード"), row + 1);
        w.set(QStringLiteral("重複項目"), kItemsOf.at(row));
    });
}

void OldMainData::fillTheRest() {
    for (const jet::DdlTable& table : schema_.script().tables) {
        // Relies on every earlier step having noted its tables in done_. What is left gets five
        // rows without a callback, in each branch if the schema lists the table as per branch. A
        // step moved behind this one would find its tables already filled.
        if (done_.contains(table.name)) continue;
        if (schema_.perBranchTables().contains(table.name))
            fillBranches(table.name, 5);
        else
            fillTable(table.name, 5);
    }
}
