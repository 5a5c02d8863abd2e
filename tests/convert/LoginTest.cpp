/*
 * Checks cVpnUserLogin on a real Jet database: for a name and a password it must answer the rights
 * number of the matching user, and 0 when there is no match or the database cannot be read. SetUp
 * builds the user table and prepares the login object; the tests then vary the name, the password,
 * the state of the file or the database password. Problem tells a database failure from a plain
 * refusal and speaks for the latest call only. The remaining tests cover cSeriesChecker, both its
 * answers about the series and its table lookup.
 */
#include "convert/cSeriesChecker.h"
#include "convert/cVpnUserLogin.h"
#include "platform/jet/DataType.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Variant.h"
#include "services/ProgramFolder.h"
#include "tests/support/OldDatabaseStates.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <ostream>
#include <string>

namespace {

// An old main database holding VPN管理者マスタ with a few users.
class LoginTest : public testing::Test {
protected:
    void SetUp() override {
        path = temp.windows() + "C6VmrDB.mdb";
        jet::Database database = jet::CreateDatabase(path, "dbpass");
        database.Execute(
            "CREATE TABLE [VPN管理者マスタ] ([ID] COUNTER, [ログイン名] TEXT(50), [パスワード] TEXT(50), "
            "[権限番号] LONG)");
        // Several rows stand for a special case: 鈴木 has blanks stored around the password, nobody
        // has no rights number, twice is there under two passwords, empty has no password, and the
        // last row has neither name nor password.
        addUser(database, "yamada", "Secret1", 1);
        addUser(database, "鈴木", " pass ", 2);
        addUser(database, "viewer", "v", 4);
        addUser(database, "nobody", "n", vb::Null());
        addUser(database, "twice", "first", 3);
        addUser(database, "twice", "second", 5);
        addUser(database, "empty", vb::Null(), 6);
        addUser(database, vb::Null(), vb::Null(), 7);
        // Closed before the login object is used, so that the rows are in the file when it opens
        // it.
        database.Close();
        login.setEditionSymbol("C");
        login.setDatabasePath(path);
        login.setDatabasePassword("dbpass");
    }

    // The values are variants so that a caller can pass vb::Null() and leave a column without a
    // value.
    static void addUser(jet::Database& database, const QVariant& name, const QVariant& password,
                        const QVariant& rights) {
        jet::Recordset rows = database.OpenRecordset("SELECT * FROM [VPN管理者マスタ]");
        rows.AddNew();
        rows.setValue("ログイン名", name);
        rows.setValue("パスワード", password);
        rows.setValue("権限番号", rights);
        rows.Update();
        rows.Close();
    }

    TempDir temp;
    QString path;
    cVpnUserLogin login;
};

struct LoginCase {
    const char* name;
    const char* password;
    // 0 stands for a refused login.
    qint32 rights;
};

class LoginCases : public LoginTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginCases, AnswersTheRightsOfTheMatchingUser) {
    EXPECT_EQ(
        login.VPNReadAdminLevel2(QString::fromUtf8(GetParam().name), QString::fromUtf8(GetParam().password)),
        GetParam().rights);
}

// Names match without regard to case or outer blanks; passwords ignore outer blanks but not case,
// so YAMADA with Secret1 gives 1 and yamada with secret1 gives 0. Blanks are ignored in the stored
// password too, as "pass" fits " pass ". Of two rows with one name the first decides, so twice
// with second gives 0. A missing password counts as an empty one, but an empty name is refused
// although a row without a name exists. Quotes, % and * are plain characters.
INSTANTIATE_TEST_SUITE_P(
    Users, LoginCases,
    testing::Values(LoginCase{"yamada", "Secret1", 1}, LoginCase{"  yamada  ", "Secret1", 1},
                    LoginCase{"YAMADA", "Secret1", 1}, LoginCase{"yamada", "secret1", 0},
                    LoginCase{"yamada", " Secret1 ", 1}, LoginCase{"yamada", "Secret", 0},
                    LoginCase{"鈴木", "pass", 2}, LoginCase{" 鈴木", " pass ", 2},
                    LoginCase{"鈴木", "Pass", 0}, LoginCase{"viewer", "v", 4}, LoginCase{"nobody", "n", 0},
                    LoginCase{"twice", "first", 3}, LoginCase{"twice", "second", 0},
                    LoginCase{"empty", "", 6}, LoginCase{"", "", 0},
                    LoginCase{"yamada' OR '1'='1", "Secret1", 0}, LoginCase{"' OR 1=1 --", "", 0},
                    LoginCase{"x]; DROP TABLE [VPN管理者マスタ]", "", 0}, LoginCase{"ya%", "Secret1", 0},
                    LoginCase{"ya*", "Secret1", 0}));

TEST_F(LoginTest, QuotesInTheNameLeaveTheTableAlone) {
    EXPECT_EQ(login.VPNReadAdminLevel2("'; DELETE FROM [VPN管理者マスタ]; --", "x"), 0);
    // A second lookup shows that the table and its rows are still there.
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), 1);
}

TEST_F(LoginTest, DatabaseFailuresAnswerZero) {
    login.setDatabasePassword("wrong");
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), 0);
    // The right password goes back in before the path changes, so that each failure has a single
    // cause.
    login.setDatabasePassword("dbpass");
    login.setDatabasePath(temp.windows() + "missing.mdb");
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), 0);

    const QString bare = temp.windows() + "bare.mdb";
    // This file opens with the right password but has no user table, so the failure comes from the
    // query and not from opening.
    jet::CreateDatabase(bare, "dbpass").Close();
    login.setDatabasePath(bare);
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), 0);
}

TEST_F(LoginTest, EachCallClosesTheDatabase) {
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), 1);
    // A closed file can be compacted into a copy; an open batch would not be in it.
    jet::CompactDatabase(path, temp.windows() + "copy.mdb", ";pwd=dbpass");
    // Finding a user in the copy shows that the compaction saw the complete table.
    login.setDatabasePath(temp.windows() + "copy.mdb");
    EXPECT_EQ(login.VPNReadAdminLevel2("viewer", "v"), 4);
}

// A login attempt reads the old database and never writes it, whatever state it is in.
class LoginOnOldStates : public LoginTest, public testing::WithParamInterface<oldstates::Case> {};

TEST_P(LoginOnOldStates, LeavesTheOldFolderAsItWas) {
    ASSERT_TRUE(oldstates::put(temp.nativeFile("C6VmrDB.mdb"), GetParam().state));
    // Taken after the state has been set up, so that only what the login does can count as a
    // change.
    const auto before = oldstates::folderRecord(temp.native());
    // Only the Empty state cannot be read; in the others yamada must be found and Problem must
    // stay empty.
    const bool readable = GetParam().state != oldstates::State::Empty;
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), readable ? 1 : 0);
    EXPECT_EQ(login.Problem().isEmpty(), readable) << login.Problem().toStdString();
    // The record is of the folder and not just of the database, so a file left beside it would
    // show up as well.
    EXPECT_EQ(oldstates::changes(before, oldstates::folderRecord(temp.native())), QStringList());
}

INSTANTIATE_TEST_SUITE_P(States, LoginOnOldStates, testing::ValuesIn(oldstates::kCases),
                         [](const testing::TestParamInfo<oldstates::Case>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and each name once per suite.
                             return std::string(info.param.name);
                         });

// A database that cannot be opened or read is named, and a wrong password names conv.ini: neither
// is an unknown user.
struct ProblemCase {
    const char* name;
    // Gets both the path and the login object, because most cases damage the file while
    // WrongPassword changes only the object.
    std::function<void(const QString& nativePath, cVpnUserLogin& login)> spoil;
    const char* said;  // after the file's name
};

// gtest finds this by its name and argument type; without it, a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const ProblemCase& c, std::ostream* os) {
    *os << c.name;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. Truncate drops the old
// contents, so an empty array leaves a file of 0 bytes.
void overwrite(const QString& nativePath, const QByteArray& bytes) {
    QFile file(nativePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// As an argument of overwrite this runs, and closes the file again, before the truncation, so the
// Truncated case keeps the real beginning of the database. A file that does not open gives an
// empty array.
QByteArray firstBytes(const QString& nativePath, qint64 count) {
    QFile file(nativePath);
    return file.open(QIODevice::ReadOnly) ? file.read(count) : QByteArray();
}

// A missing, empty, cut or garbled file gives the same message; only the wrong password leads the
// user on to conv.ini.
const ProblemCase kProblems[] = {
    {"Missing", [](const QString& path, cVpnUserLogin&) { QFile::remove(path); },
     " を開けないか、読み取れません。"},
    {"Empty", [](const QString& path, cVpnUserLogin&) { overwrite(path, {}); },
     " を開けないか、読み取れません。"},
    {"Truncated", [](const QString& path, cVpnUserLogin&) { overwrite(path, firstBytes(path, 3000)); },
     " を開けないか、読み取れません。"},
    {"RandomBytes",
     [](const QString& path, cVpnUserLogin&) {
         QByteArray bytes(8192, '\0');
         // Looks random but is the same in every run: i = 0 gives 13, and i = 1 gives 7932 % 251 =
         // 151.
         for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919 + 13) % 251);
         overwrite(path, bytes);
     },
     " を開けないか、読み取れません。"},
    {"WrongPassword", [](const QString&, cVpnUserLogin& login) { login.setDatabasePassword("wrong"); },
     " を開けません。\r\n設定ファイル conv.ini（"},
};

class LoginProblems : public LoginTest, public testing::WithParamInterface<ProblemCase> {};

TEST_P(LoginProblems, NameTheDatabaseOrConvIni) {
    // A folder of its own, apart from the database's, so that the path of conv.ini in the message
    // can only come from the program folder.
    TempDir program;
    SetProgramFolder(program.windows());
    GetParam().spoil(temp.nativeFile("C6VmrDB.mdb"), login);
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), 0);
    const QString said = login.Problem();
    // Reset as soon as the message is taken, because the folder goes away with this test and later
    // ones must not see its path.
    SetProgramFolder(QString());
    EXPECT_TRUE(
        said.startsWith("コンバート元のデータベース " + temp.nativeFile("C6VmrDB.mdb") + GetParam().said))
        << said.toStdString();
    if (QString(GetParam().name) == "WrongPassword") {
        EXPECT_TRUE(said.contains(program.nativeFile("conv.ini") + "）")) << said.toStdString();
    }
    // The message may name files but no password, whether the wrong or the right one was set.
    EXPECT_FALSE(said.contains("wrong"));
    EXPECT_FALSE(said.contains("dbpass"));
}

INSTANTIATE_TEST_SUITE_P(Databases, LoginProblems, testing::ValuesIn(kProblems),
                         [](const testing::TestParamInfo<ProblemCase>& info) {
                             return std::string(info.param.name);
                         });

// A 0 with an empty Problem means that the database was read and the user refused; a 0 with a text
// means that the database could not be used.
TEST_F(LoginTest, AnUnknownUserOrAWrongPasswordIsNoProblemOfTheDatabase) {
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "wrong"), 0);
    EXPECT_EQ(login.Problem(), "");
    EXPECT_EQ(login.VPNReadAdminLevel2("nobody", "n"), 0);  // a user without a rights number
    EXPECT_EQ(login.Problem(), "");
    login.setDatabasePassword("wrong");
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), 0);
    EXPECT_NE(login.Problem(), "");
    login.setDatabasePassword("dbpass");
    EXPECT_EQ(login.VPNReadAdminLevel2("yamada", "Secret1"), 1);
    EXPECT_EQ(login.Problem(), "");  // each attempt says its own
}

TEST(SeriesChecker, AnswersTheNewerLineForAnyDatabase) {
    cSeriesChecker checker;
    // The path leads nowhere, so the answers below cannot depend on the contents of a database.
    checker.setDatabasePath("Z:\\does\\not\\exist.mdb");
    checker.setDatabasePassword("x");
    EXPECT_TRUE(checker.IsNewSeries());
    EXPECT_EQ(checker.SeriesNumber(), 2);
    EXPECT_EQ(checker.Version(), "7.0");
    EXPECT_EQ(checker.ProductName(), "＠harbel-Velmor");
}

TEST_F(LoginTest, TableExistsIgnoresCaseAndTheEnginesTables) {
    jet::Database database = jet::OpenDatabase(path, ";pwd=dbpass");
    database.Execute("CREATE TABLE [Category] ([ID] LONG)");
    EXPECT_TRUE(cSeriesChecker::TableExists(database, "VPN管理者マスタ"));
    EXPECT_TRUE(cSeriesChecker::TableExists(database, "CATEGORY"));
    // The whole name has to match; the beginning of Category is not enough.
    EXPECT_FALSE(cSeriesChecker::TableExists(database, "Categor"));
    // Guards the loop: without a system table in the list it would check nothing and still pass.
    bool sawSystemTable = false;
    for (const jet::TableDef& table : database.TableDefs()) {
        // Attributes is a set of bits, so the system flag is masked out instead of compared with
        // the whole value.
        if ((table.Attributes() & jet::dbSystemObject) == 0) continue;
        sawSystemTable = true;
        EXPECT_FALSE(cSeriesChecker::TableExists(database, table.Name())) << table.Name().toStdString();
    }
    EXPECT_TRUE(sawSystemTable);
    database.Close();
}

}  // namespace
