#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DbEngine.h"

#include <functional>

namespace {

class PublicationFlagsTest : public CoreFixture {
protected:
    void property(const char* table, int number, int option) {
        addRow(newDb_, table, {{"物件番号", number}, {"公開オプション", option}});
    }
    void map(int property, bool member) {
        addRow(newDb_, "緯度経度マスタ", {{"物件ID", property}, {"会員公開", member}});
    }
    void picture(int property, int kind, int published, int shown) {
        addRow(newDb_, "画像マスタ",
               {{"物件番号", property}, {"種類", kind}, {"画像公開", published}, {"公開", shown}});
    }
    bool member(int property) {
        return valueOf(newDb_, QString("SELECT 会員公開 FROM 緯度経度マスタ WHERE 物件ID=%1").arg(property))
            .toBool();
    }
    QString flags(int property, int kind) {
        jet::Recordset rs =
            newDb_.OpenRecordset(QString("SELECT 画像公開,公開 FROM 画像マスタ WHERE 物件番号=%1 AND 種類=%2")
                                     .arg(property)
                                     .arg(kind));
        return rs.Fields(0).Value().toString() + rs.Fields(1).Value().toString();
    }
};

TEST_F(PublicationFlagsTest, MapFlagsFollowTheOwnersOption) {
    const struct {
        const char* table;
        int number;
        int option;
        bool before;
        bool after;
    } cases[] = {
        {"T_取扱物件", 1, 2, false, true},  {"T_取扱物件", 2, 1, false, false},
        {"T_不要物件", 3, 3, true, false},  {"T_不要物件", 4, 0, true, true},
        {"T_取扱物件", 0, 2, false, false},
    };
    for (const auto& c : cases) {
        property(c.table, c.number, c.option);
        map(c.number, c.before);
    }
    core_.Change_緯度経度();
    for (const auto& c : cases) EXPECT_EQ(member(c.number), c.after) << c.number;
    EXPECT_TRUE(log_.log().contains("緯度経度マスタデータチェック - count:4"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 緯度経度マスタデータチェック");
    EXPECT_EQ(details_->shown(), "[4 件中 4 件まで処理完了]");
    EXPECT_EQ(log_.result(), "");
}

TEST_F(PublicationFlagsTest, PictureFlagsOfPlansPhotosAndMoviesOnly) {
    property("T_取扱物件", 1, 2);
    property("T_取扱物件", 2, 3);
    property("T_不要物件", 2, 2);  // option 3 runs later and wins
    picture(1, 2, 0, 1);
    picture(2, 1, 0, 1);
    picture(2, 3, 1, 1);
    picture(2, 0, 1, 1);
    core_.Change_画像マスタ();
    EXPECT_EQ(flags(1, 2), "11");
    EXPECT_EQ(flags(2, 1), "00");
    EXPECT_EQ(flags(2, 3), "11");
    EXPECT_EQ(flags(2, 0), "11");
    EXPECT_TRUE(log_.log().contains("画像マスタデータチェック - count:4"));
}

// The summaries of a property whose pictures the pass changed follow them, in both property tables;
// other properties are left as they are.
TEST_F(PublicationFlagsTest, SummariesFollowThePicturesThePassChanged) {
    const auto summarised = [this](const char* table, int number, int option, int mode) {
        addRow(newDb_, table,
               {{"物件番号", number},
                {"公開オプション", option},
                {"画像有無コード", "stale"},
                {"画像公開方式", mode}});
    };
    summarised("T_取扱物件", 1, 2, 1);
    summarised("T_不要物件", 1, 0, 1);
    summarised("T_取扱物件", 2, 3, 2);
    summarised("T_取扱物件", 3, 1, 2);
    picture(1, 2, 0, 1);
    picture(2, 1, 1, 1);
    picture(3, 2, 0, 1);
    const auto summary = [this](const char* table, int number) {
        jet::Recordset rs = newDb_.OpenRecordset(
            QString("SELECT 画像有無コード,画像公開方式 FROM %1 WHERE 物件番号=%2").arg(table).arg(number));
        return rs.Fields(0).Value().toString() + "/" + rs.Fields(1).Value().toString();
    };

    core_.Change_画像マスタ();

    const QString photo = QString(7, '0') + '1' + QString(21, '0');  // a photo of display order 0
    const QString plan = QString(8, '0') + '1' + QString(20, '0');   // a floor plan of display order 0
    EXPECT_EQ(summary("T_取扱物件", 1), photo + "/2");
    EXPECT_EQ(summary("T_不要物件", 1), photo + "/2");
    EXPECT_EQ(summary("T_取扱物件", 2), plan + "/1");
    EXPECT_EQ(summary("T_取扱物件", 3), "stale/2");
    EXPECT_TRUE(
        log_.log().contains("画像公開の変わった物件 2 件の画像有無コードと画像公開方式を計算し直しました"));
    EXPECT_EQ(log_.result(), "");
}

// The changed properties are looked up a share at a time: each share's rows are written, up to the
// last property of the last share, in both tables, and a property the pass left alone stays stale.
TEST_F(PublicationFlagsTest, SummariesFollowEveryChangedPropertyWhateverTheirNumber) {
    const int share = int(cZelkDbConvertCore::kSummaryKeysPerQuery);
    const QString photo = QString(7, '0') + '1' + QString(21, '0');
    const auto summary = [this](const char* table, int number) {
        jet::Recordset rs = newDb_.OpenRecordset(
            QString("SELECT 画像有無コード,画像公開方式 FROM %1 WHERE 物件番号=%2").arg(table).arg(number));
        return rs.Eof() ? QString("none")
                        : rs.Fields(0).Value().toString() + "/" + rs.Fields(1).Value().toString();
    };
    const auto tableOf = [](int number) { return number % 2 ? "T_取扱物件" : "T_不要物件"; };
    for (const int changed : {1, share - 1, share, share + 1, 2 * share + 1}) {
        for (const char* table : {"T_取扱物件", "T_不要物件", "画像マスタ"})
            newDb_.Execute(QString("DELETE FROM ") + table);
        // Every second number is a property the pass leaves alone.
        for (int k = 1; k <= 2 * changed; ++k) {
            const int option = k % 2 ? 2 : 1;
            addRow(newDb_, tableOf(k),
                   {{"物件番号", k},
                    {"公開オプション", option},
                    {"画像有無コード", "stale"},
                    {"画像公開方式", 1}});
            picture(k, 2, 0, 1);
        }

        core_.Change_画像マスタ();

        for (int k = 1; k <= 2 * changed; ++k)
            EXPECT_EQ(summary(tableOf(k), k), k % 2 ? photo + "/2" : QString("stale/1"))
                << changed << " " << k;
        EXPECT_TRUE(log_.log().contains(QString("画像公開の変わった物件 %1 件の").arg(changed))) << changed;
    }
    EXPECT_EQ(log_.result(), "");
}

// The properties holding an option are taken a share at a time: every share is met, up to the last
// property of the last share, in both tables, and option 3 in one table wins over 2 in the other.
TEST_F(PublicationFlagsTest, MapFlagsFollowEveryHolderWhateverTheirNumber) {
    const int share = int(cZelkDbConvertCore::kSummaryKeysPerQuery);
    const auto tableOf = [](int number) { return number % 2 ? "T_取扱物件" : "T_不要物件"; };
    for (const int holders : {1, share - 1, share, share + 1, 2 * share + 1}) {
        for (const char* table : {"T_取扱物件", "T_不要物件", "緯度経度マスタ"})
            newDb_.Execute(QString("DELETE FROM ") + table);
        // Numbers 1..holders publish, the next ones withdraw, the last also holds 2 in the other table.
        for (int k = 1; k <= 2 * holders; ++k) {
            property(tableOf(k), k, k <= holders ? 2 : 3);
            map(k, k > holders);
        }
        property(tableOf(2 * holders + 1), 2 * holders, 2);

        core_.Change_緯度経度();

        for (int k = 1; k <= 2 * holders; ++k) EXPECT_EQ(member(k), k <= holders) << holders << " " << k;
    }
    EXPECT_EQ(log_.result(), "");
}

// Within a share of holders only the properties with a differing plan, photo or movie are written
// and counted: their other kinds, and every row of the properties already right, stay as they were,
// whether the share holds many such properties or none, and whichever statement meets them.
TEST_F(PublicationFlagsTest, PicturePassWritesOnlyTheDifferingRowsOfAShare) {
    const int share = int(cZelkDbConvertCore::kSummaryKeysPerQuery);
    const int holders = 3 * share;
    // Every fifth of the first share differs, none of the second, every one of the third; holders
    // of option 3 (every seventh) withdraw, and so differ when their photo is published.
    const auto differs = [share](int k) { return k <= share ? k % 5 == 0 : k > 2 * share; };
    const auto option = [](int k) { return k % 7 == 0 ? 3 : 2; };
    int expected = 0;
    for (int k = 1; k <= holders; ++k) {
        property(k % 2 ? "T_取扱物件" : "T_不要物件", k, option(k));
        const bool publishes = option(k) == 2;
        const int photo = publishes == differs(k) ? 0 : 1;
        picture(k, 2, photo, photo);
        picture(k, 3, 1 - photo, 1 - photo);
        if (differs(k)) ++expected;
    }

    core_.Change_画像マスタ();

    for (int k = 1; k <= holders; ++k) {
        const bool publishes = option(k) == 2;
        const int photo = publishes == differs(k) ? 0 : 1;
        EXPECT_EQ(flags(k, 2), publishes ? QString("1") + QString::number(differs(k) ? 0 : photo) : "00")
            << k;
        EXPECT_EQ(flags(k, 3), QString::number(1 - photo).repeated(2)) << k;
    }
    EXPECT_TRUE(log_.log().contains(QString("画像公開の変わった物件 %1 件の").arg(expected)));
    EXPECT_EQ(log_.result(), "");
}

// The picture pass follows the options as they are when it runs, whatever the map pass before it
// read: a property's option changed in between, through this connection or another, is seen.
TEST_F(PublicationFlagsTest, PicturePassFollowsAnOptionChangedAfterTheMapPass) {
    const QString path = newDb_.Name();
    const struct {
        const char* between;
        std::function<void()> change;
        const char* flags;
    } cases[] = {
        {"nothing", [] {}, "11"},
        {"this connection", [this] { newDb_.Execute("UPDATE T_取扱物件 SET 公開オプション=3"); }, "00"},
        {"another connection",
         [this, path] {
             newDb_.Commit();
             jet::Database other = jet::OpenDatabase(path);
             other.Execute("UPDATE T_取扱物件 SET 公開オプション=3");
             other.Close();
         },
         "00"},
    };
    for (const auto& c : cases) {
        for (const char* table : {"T_取扱物件", "画像マスタ", "緯度経度マスタ"})
            newDb_.Execute(QString("DELETE FROM ") + table);
        property("T_取扱物件", 1, 2);
        map(1, false);
        picture(1, 2, 0, 1);
        core_.Change_緯度経度();
        c.change();
        core_.Change_画像マスタ();
        EXPECT_EQ(flags(1, 2), c.flags) << c.between;
    }
    EXPECT_EQ(log_.result(), "");
}

TEST_F(PublicationFlagsTest, AFailingStatementIsRecordedAndTheRestSkipped) {
    newDb_.Execute("DROP TABLE 緯度経度マスタ");
    core_.Change_緯度経度();
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Change_緯度経度]"));
    EXPECT_FALSE(log_.log().contains("count:"));
    EXPECT_EQ(bar_->shown(), 100);
}

}  // namespace
