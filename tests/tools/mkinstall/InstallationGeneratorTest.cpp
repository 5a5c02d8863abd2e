/*
 * Examines one generated pair from several sides: tables against their schemas, passwords, logins,
 * settings files, pictures, data folders, seed rows and the unusual values in the property rows.
 * The suite generates the pair once, with the default seed and three branches, and its tests share
 * it, so a test must not change anything that another one reads. Expected values come partly from
 * the generator's own report and conventions, and partly from literals in the tables of cases. The
 * cases run in loops that name the failing case.
 */
#include "convert/cVpnUserLogin.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/DataType.h"
#include "platform/jet/DbEngine.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Cp932.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/tools/mkinstall/GeneratedPair.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/OldMainData.h"
#include "tools/mkinstall/SchemaBuilder.h"
#include "tools/mkinstall/SchemaSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Holds the pair in a static member, because gtest makes a new fixture object for each test and an
// ordinary member would generate the installations anew every time.
class InstallationGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pair_ = std::make_unique<GeneratedPair>(); }
    // Removes the temporary folder as soon as the suite ends, instead of leaving it to the
    // destruction of statics after main.
    static void TearDownTestSuite() { pair_.reset(); }
    static std::unique_ptr<GeneratedPair> pair_;
};

std::unique_ptr<GeneratedPair> InstallationGeneratorTest::pair_;

TEST_F(InstallationGeneratorTest, EveryTableOfEachSchemaIsInItsDatabaseWithBranchCopiesInTheOldOnes) {
    struct Case {
        const char* schema;
        bool old;
        QString file;
        int branches;
    };
    // The last number is how many copies a per-branch table has. The old databases keep one for
    // each of the three default branches, the new ones and the support database a single one.
    const Case cases[] = {{"C6VmrDB", true, Conventions::oldMainDatabase(), 3},
                          {"C6VmrMailDB", true, Conventions::oldMailDatabase(), 3},
                          {"C7VmrDB", false, Conventions::newMainDatabase(), 1},
                          {"C7VmrMailDB", false, Conventions::newMailDatabase(), 1},
                          {"ConvertDB", false, Conventions::supportDatabase(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        const SchemaBuilder schema(SchemaSource::text(c.schema));
        // Without this, a schema read as empty and a database left empty would agree below, and
        // the case would pass having compared nothing.
        ASSERT_FALSE(schema.script().tables.isEmpty());
        jet::Database db = pair_->open(c.old ? pair_->oldRoot() : pair_->newRoot(), c.file);
        QStringList expected;
        for (const jet::DdlTable& table : schema.script().tables) {
            // A per-branch table of an old database is expected under branchTable(name, 0), (name,
            // 1) and (name, 2); any other table only under the name for branch 0.
            const int copies = schema.perBranchTables().contains(table.name) ? c.branches : 1;
            for (int b = 0; b < copies; ++b) expected << SchemaBuilder::branchTable(table.name, b);
        }
        QStringList actual;
        for (const jet::TableDef& t : db.TableDefs())
            if (!(t.Attributes() & jet::dbSystemObject)) actual << t.Name();
        // The order in which the database lists its tables does not matter. Sorted lists, unlike
        // sets, still show a name that occurs twice.
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected);
        // The comparison above covers tables only, so a view is checked by asking for its fields;
        // an empty answer fails.
        for (const jet::DdlView& view : schema.script().views)
            EXPECT_FALSE(db.QueryFieldNames(view.name).isEmpty()) << view.name.toStdString();
    }
}

TEST_F(InstallationGeneratorTest, TheSentListsCountThreeBranchesAndOnlyBranchTablesCarryTheirNames) {
    const SchemaBuilder schema(SchemaSource::text("C6VmrDB"));
    EXPECT_TRUE(schema.perBranchTables().contains("送信済みリスト"));
    EXPECT_TRUE(schema.perBranchTables().contains("顧客マスタ"));
    EXPECT_FALSE(schema.perBranchTables().contains("ステップメール区分マスタ"));  // "of every branch"
    jet::Database db = pair_->open(pair_->oldRoot(), Conventions::oldMainDatabase());
    // Counted by prefix, so the names of all the branches are found without building them. A
    // branch left out, or one too many, changes the total.
    int sentLists = 0;
    for (const jet::TableDef& t : db.TableDefs())
        if (t.Name().startsWith("送信済みリスト")) ++sentLists;
    EXPECT_EQ(sentLists, 3);
    long customers = 0;
    // Each branch must have customers of its own, and the branches together must give the total in
    // the report; a correct total alone would not show an empty branch.
    for (int b = 0; b < 3; ++b) {
        const long rows = GeneratedPair::count(db, SchemaBuilder::branchTable("顧客マスタ", b));
        EXPECT_GT(rows, 0) << b;
        customers += rows;
    }
    EXPECT_EQ(customers, pair_->report().customers);
    // The reported number of properties covers both tables, so their counts are added before
    // comparing.
    EXPECT_EQ(GeneratedPair::count(db, "T_取扱物件") + GeneratedPair::count(db, "T_不要物件"),
              pair_->report().properties);
}

TEST_F(InstallationGeneratorTest, DatabasesOpenOnlyWithTheirPasswordsAndTheSupportDatabaseHasNone) {
    struct Case {
        QString path;
        QString connect;
        long error;
    };
    const QString o = pair_->oldRoot(), n = pair_->newRoot();
    // 0 stands for an open that succeeds and 3031 for a refused password, be it the other side's
    // or an empty one. Only the support database opens with an empty password.
    const Case cases[] = {
        {o + Conventions::oldMainDatabase(), ";pwd=" + Conventions::oldPassword(), 0},
        {o + Conventions::oldMainDatabase(), ";pwd=" + Conventions::newPassword(), 3031},
        {o + Conventions::oldMailDatabase(), ";pwd=", 3031},
        {n + Conventions::newMainDatabase(), ";pwd=" + Conventions::newPassword(), 0},
        {n + Conventions::newMailDatabase(), ";pwd=" + Conventions::oldPassword(), 3031},
        {n + Conventions::supportDatabase(), ";pwd=", 0},
    };
    for (const Case& c : cases) {
        // Starts at 0 for each case and stays so unless a call throws, which lets one comparison
        // cover both success and refusal.
        long error = 0;
        try {
            // Closed at once, so that no case leaves a database open for the next one, which may
            // use the same file.
            jet::OpenDatabase(c.path, c.connect).Close();
        } catch (const vb::VbError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error) << c.path.toStdString();
    }
}

// The converter's own login object finds the printed administrator and the other sample users.
TEST_F(InstallationGeneratorTest, TheLoginObjectAcceptsThePrintedAdministrator) {
    struct Case {
        QString name;
        QString password;
        QString databasePassword;
        qint32 rights;
    };
    const QString admin = pair_->report().adminName, password = pair_->report().adminPassword;
    // Ties the printed name to the sample data, so that the two cannot drift apart unnoticed.
    EXPECT_EQ(admin, OldMainData::administrator().name);
    const QString right = Conventions::oldPassword();
    // The last value is the rights level returned: 1 for the administrator, 2 and 4 for the other
    // two users, and 0 for a login that fails, whether through an unknown name, a wrong password
    // or a wrong database password.
    const Case cases[] = {
        {admin, password, right, 1},
        {"  " + admin.toUpper() + " ", password, right, 1},  // blanks and letter case of the name
        {admin, password.toUpper(), right, 0},               // case of the password counts
        {"tanaka", "tanaka01", right, 2},                    // stored password with blanks around it
        {"etsuran", "view4", right, 4},                      // view only, refused by the wizard
        {"nobody", "x", right, 0},
        {admin, password, Conventions::newPassword(), 0},  // wrong database password
    };
    // One object serves all the cases. Edition and path are set once, but the database password is
    // set before each call, so a case does not depend on the one before it.
    cVpnUserLogin login;
    login.setEditionSymbol("C");
    login.setDatabasePath(pair_->oldRoot() + Conventions::oldMainDatabase());
    for (const Case& c : cases) {
        login.setDatabasePassword(c.databasePassword);
        EXPECT_EQ(login.VPNReadAdminLevel2(c.name, c.password), c.rights) << c.name.toStdString();
    }
}

TEST_F(InstallationGeneratorTest, SettingsFilesAreCp932AndReadBackThroughTheProfileFunctions) {
    struct Case {
        QString file;
        const char* section;
        const char* key;
        QString expected;
    };
    const QString o = pair_->oldRoot(), n = pair_->newRoot();
    // Expected values built from o contain this pair's temporary folder, so they are known only at
    // run time. They show that the generator writes the real installation path into the settings.
    const Case cases[] = {
        {o + "system\\SysCfg.ini", "Printer", "Company", "株式会社○△□不動産"},
        {o + "system\\SysCfg.ini", "Option", "BackUpName", o + "db\\backup\\daily"},
        {o + "System\\SysDat.ini", "Unit", "ExciseTax", "1.05"},
        {o + "System\\SysDat.ini", "Unit", "Area", "㎡"},
        {o + "System\\SysDat.ini", "OutPutCSV", "RegulationsFile_顧客マスタ",
         o + "system\\output\\kokyaku.set1"},
        {o + "system\\sysinf.ini", "C6VMR", "BUG252", "0"},
        {o + "system\\find\\b3.ini", "Items", "txtChikunensu", "1"},
        {o + "system\\output\\bukken.set", "SetCount", "Count", "4"},
        {o + "system\\syscolB0.ini", "UserBukken0", "物件名", "2"},
        {o + "output\\flyer1.adv", "ADV2", "Image20", "24"},
        {n + "system\\syscfg.ini", "Edition", "Version_C7Vmr", "***"},  // a first conversion: no stamp
        {n + "conv.ini", "DatabasePasswords", "C6Vmr", Conventions::oldPassword()},
        {n + "conv.ini", "DatabasePasswords", "C7Vmr", Conventions::newPassword()},
        {n + "conv.ini", "ConveterSettings", "FolderHistory", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.key);
        // The default "***" tells a missing key from an empty one: FolderHistory must be found and
        // be empty, while Version_C7Vmr must give the default back.
        EXPECT_EQ(profile::getString(c.file, c.section, QString::fromUtf8(c.key), "***"), c.expected);
        const QByteArray bytes = fs::readFile(c.file);
        // Bytes that change when decoded and encoded again are not proper Cp932. UTF-8 text can by
        // chance form valid Cp932 pairs, hence the separate search below. E3 is also a possible
        // byte in Cp932, so a file listed here must not contain characters that use it.
        EXPECT_EQ(text::encodeCp932(text::decodeCp932(bytes)), bytes);
        EXPECT_FALSE(bytes.contains("\xE3"));  // no UTF-8 lead byte of kana or kanji
        // Equal counts mean that every LF has a CR before it; a bare LF would raise only the
        // second count.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    }
}

TEST_F(InstallationGeneratorTest, EveryPictureRowHasItsFileWhereTheImageRulesPutIt) {
    jet::Database db = pair_->open(pair_->oldRoot(), Conventions::oldMainDatabase());
    // Rows whose 種類 is 5 or more are left out, so this test says nothing about their files.
    jet::Recordset rs = db.OpenRecordset("SELECT 物件番号, 種類, ファイル名 FROM 画像マスタ WHERE 種類<5");
    int rows = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++rows) {
        const QString name = rs.value("ファイル名").toString();
        // The slot is the part between the first p and the next dot. For a name such as 12p3.jpg,
        // the first section gives 3.jpg and the second 3, so the file is looked for as
        // jpeg\3\12p3.jpg and then under the two html folders.
        const QString slot = name.section('p', 1).section('.', 0, 0);
        bool found = false;
        for (const char* folder : {"jpeg\\", "html\\", "html\\kaiin\\"})
            found = found || fs::fileExists(pair_->oldRoot() + folder + slot + "\\" + name);
        EXPECT_TRUE(found) << name.toStdString();
    }
    // Keeps the test from passing on an empty or tiny selection, where the loop would check little
    // or nothing.
    EXPECT_GT(rows, 50);
}

TEST_F(InstallationGeneratorTest, DataFoldersHoldPrefixedNumberedAndSpecialFiles) {
    for (const char* file :
         {"b_agent", "mail1\\inbox", "t_reins", "b_log\\c_2000-0401.log", "db\\GoogleCalenderDB.mdb",
          "db\\StepmailLogDB.mdb", "TweetSettings.xml", "dyn_srv.ini", "html\\option\\css\\content.css",
          "sns\\snsTemplate.xml", "temp\\temptou\\designtemplate_h_tz.html", "adv\\flyer2.adv"}) {
        // The list mixes files and folders, so either kind satisfies an entry.
        const QString path = pair_->oldRoot() + QString::fromUtf8(file);
        EXPECT_TRUE(fs::fileExists(path) || fs::folderExists(path)) << file;
    }
    // A lower bound rather than an exact number, so files can be added to the sample without
    // touching this test.
    EXPECT_GE(pair_->report().files, 500);
}

TEST_F(InstallationGeneratorTest, TheNewInstallationCarriesItsSeedRows) {
    jet::Database main = pair_->open(pair_->newRoot(), Conventions::newMainDatabase());
    // The fixed rows must be there while the property table is still empty: the new side is
    // generated as the target of a conversion, not as a converted copy.
    EXPECT_EQ(GeneratedPair::count(main, "共通定義マスタ"), 1);
    EXPECT_GT(GeneratedPair::count(main, "ランクマスタ"), 0);
    EXPECT_EQ(GeneratedPair::count(main, "T_取扱物件"), 0);
    jet::Recordset steps = main.OpenRecordset("SELECT COUNT(*) AS n FROM シナリオマスタ WHERE 分割番号=0");
    EXPECT_GT(steps.value("n").toInt(), 0);
    jet::Database support = pair_->open(pair_->newRoot(), Conventions::supportDatabase());
    jet::Recordset css = support.OpenRecordset("SELECT 内容 FROM CSS WHERE ID=1");
    // Stops the test here if the row is missing, since the next line reads a value from it.
    ASSERT_FALSE(css.Eof());
    EXPECT_TRUE(css.value("内容").toString().contains("interior_movie"));
}

// The sample must keep offering the awkward values the conversion has rules for.
TEST_F(InstallationGeneratorTest, PropertyRowsCarryTheAwkwardValuesTheConversionHandles) {
    // A predicate asked about one row at a time; what labels the case in a failure message.
    struct Case {
        const char* what;
        std::function<bool(const jet::Recordset&)> holds;
    };
    auto text = [](const jet::Recordset& rs, const char* column) { return rs.value(column).toString(); };
    // Each entry describes one kind of value, tested on a single row. Several go by form alone:
    // three characters in 和暦築年月 fit an era letter with a two-digit year and no month, such as H05,
    // while a text ending in /00 has a month that was never set.
    const Case cases[] = {
        {"HP公開 Null", [](const jet::Recordset& rs) { return vb::IsNull(rs.value("HP公開")); }},
        {"era form in 西暦築年月",
         [&](const jet::Recordset& rs) {
             // Finds an era letter, H or S, in the column for western years; a plain number such
             // as 1993 has neither.
             return text(rs, "西暦築年月").contains('H') || text(rs, "西暦築年月").contains('S');
         }},
        {"era year without month",
         [&](const jet::Recordset& rs) { return text(rs, "和暦築年月").size() == 3; }},
        {"unset month /00", [&](const jet::Recordset& rs) { return text(rs, "和暦築年月").endsWith("/00"); }},
        {"both build years empty",
         [&](const jet::Recordset& rs) {
             // Both must be empty in the same row, so that neither column can supply the year for
             // the other.
             return text(rs, "和暦築年月").isEmpty() && text(rs, "西暦築年月").isEmpty();
         }},
        {"特選コード longer than the new 200",
         [&](const jet::Recordset& rs) { return text(rs, "特選コード").size() > 200; }},
        {"CR LF in メモ", [&](const jet::Recordset& rs) { return text(rs, "メモ").contains("\r\n"); }},
        {"full-width digits in an address",
         [&](const jet::Recordset& rs) {
             // U+FF11 and U+FF12 are the full-width digits 1 and 2; either one is enough.
             return text(rs, "住所1").contains(QChar(0xFF11)) || text(rs, "住所1").contains(QChar(0xFF12));
         }},
        {"blanks around a text",
         [&](const jet::Recordset& rs) {
             // The blanks must stand at both ends of the same text, but any of these columns will
             // do. A blank on one side only does not count.
             for (const char* c :
                  {"物件名フリガナ", "住所2", "間取詳細", "号室", "郵便番号", "建物構造", "区分"})
                 if (text(rs, c).startsWith(' ') && text(rs, c).endsWith(' ')) return true;
             return false;
         }},
        {"members-only publication",
         [](const jet::Recordset& rs) { return rs.value("公開オプション").toInt() == 2; }},
    };
    jet::Database db = pair_->open(pair_->oldRoot(), Conventions::oldMainDatabase());
    for (const Case& c : cases) {
        // Counts matching rows over both tables together, so a value may occur in only one of
        // them. Each case opens its own recordsets and reads from the first row again.
        int found = 0;
        for (const char* table : {"T_取扱物件", "T_不要物件"})
            for (jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table));
                 !rs.Eof(); rs.MoveNext())
                found += c.holds(rs) ? 1 : 0;
        EXPECT_GT(found, 0) << c.what;
    }
}
