#include "platform/jet/DbEngine.h"
#include "platform/profile/PrivateProfile.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/BrokenConvInis.h"
#include "tests/support/OldDatabaseStates.h"

namespace {

// The wizard over the program's own profile and login: an old main database with two users, the
// shipped conv.ini with the database passwords beside the program.
class WizardLiveProfileTest : public WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        context_.initializeSettings = mSettings::InitializeSettings;
        ASSERT_TRUE(QFile::copy(QStringLiteral(VMR_TEST_DATA "/../../resources/conv.ini"),
                                programDir_.nativeFile("conv.ini")));
        QFile::remove(oldDir_.nativeFile("db/C6VmrDB.mdb"));
        jet::Database database = jet::CreateDatabase(oldFolder() + "\\db\\C6VmrDB.mdb", "k8rt2wq7zm");
        database.Execute(
            "CREATE TABLE [VPN管理者マスタ] ([ID] COUNTER, [ログイン名] TEXT(50), [パスワード] TEXT(50), "
            "[権限番号] LONG)");
        database.Execute(
            "INSERT INTO [VPN管理者マスタ] ([ログイン名], [パスワード], [権限番号]) VALUES ('Admin', 'Pw', "
            "1)");
        database.Execute(
            "INSERT INTO [VPN管理者マスタ] ([ログイン名], [パスワード], [権限番号]) VALUES ('viewer', 'v', "
            "4)");
        database.Close();
    }

    void login(const QString& name, const QString& password) {
        control<QLineEdit>("txtLogin")->setText(name);
        control<QLineEdit>("txtPassword")->setText(password);
        box_->boxes.clear();
        next();
    }
};

// A conv.ini that cannot serve is told as the wizard starts, naming its path and how to restore it,
// and the program ends there; nothing is written in its place, so the next start tells it again.

class BrokenConvIniTest : public WizardLiveProfileTest,
                          public ::testing::WithParamInterface<BrokenConvIni> {};

TEST_P(BrokenConvIniTest, IsToldAtStartAndLeftAsItWas) {
    const BrokenConvIni& c = GetParam();
    const QString conv = programDir_.nativeFile("conv.ini");
    ASSERT_TRUE(QFile::remove(conv));
    if (c.content) makeFileText("conv.ini", c.content);
    const QString expected =
        "設定ファイル conv.ini" + QString(c.problem).arg(conv) +
        "\r\nコンバートプログラムのインストールメディアから conv.ini をプログラムフォルダにコピーし直すか、"
        "コンバートプログラムを再インストールしてください。";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        box_->boxes.clear();
        open();
        EXPECT_TRUE(wizard_->refusedAtStart());
        ASSERT_EQ(box_->boxes.size(), 1);
        EXPECT_EQ(box_->boxes[0].prompt, expected);
        EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbCritical);
        wizard_.reset();
        EXPECT_EQ(QFile::exists(conv), c.content != nullptr);
        if (c.content) {
            QFile file(conv);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.content);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenConvIniTest, ::testing::ValuesIn(kBrokenConvInis),
                         [](const auto& info) { return std::string(info.param.name); });

// With the shipped conv.ini the start says nothing, and the folder picked goes back into it.
TEST_F(WizardLiveProfileTest, AGoodConvIniTakesTheFolderHistory) {
    open();
    EXPECT_FALSE(wizard_->refusedAtStart());
    EXPECT_TRUE(box_->boxes.isEmpty());
    next();
    choose({oldFolder()});
    wizard_.reset();
    EXPECT_EQ(profile::getString(programDir_.windows() + "conv.ini", "ConveterSettings", "FolderHistory"),
              oldFolder());
    EXPECT_EQ(profile::getString(programDir_.windows() + "conv.ini", "DatabasePasswords", "C6Vmr"),
              "k8rt2wq7zm");
}

TEST_F(WizardLiveProfileTest, LogsInAgainstTheOldDatabaseAndReportsTheFailedOpen) {
    open();
    EXPECT_EQ(wizard_->windowTitle(), "＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ");
    next();
    choose({oldFolder()});
    next();
    ASSERT_EQ(wizard_->activePage(), 3);
    login("admin", "pw");  // the password compares with regard to case
    EXPECT_EQ(box_->prompts(), QStringList{"入力されたログイン名、パスワードのユーザーが見つかりません。"});
    login("viewer", "v");
    EXPECT_EQ(
        box_->prompts(),
        QStringList{"入力されたログイン名、パスワードのユーザーではこの機能を使用できる権限がありません。"});
    login(" ADMIN ", "Pw");
    ASSERT_EQ(wizard_->activePage(), 4);
    EXPECT_EQ(box_->prompts(), QStringList{"初回コンバートです。強制上書きモードで実行します。"});
    next();
    box_->boxes.clear();
    next();
    // The new installation has no databases yet: the run ends at OpenDb.
    ASSERT_EQ(wizard_->activePage(), 6);
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Error);
    ASSERT_EQ(box_->boxes.size(), 2);
    EXPECT_EQ(box_->boxes[1].prompt, "データベースが開けません。");
    EXPECT_TRUE(box_->boxes[1].progressVisible);
    EXPECT_FALSE(control<QPlainTextEdit>("txtConversionResult")->toPlainText().isEmpty());

    // With every database file in place but the new ones empty, the run gets through OpenDb and Check
    // and stops at the first table of the master stage (a full run is in WizardEndToEndTest).
    jet::CreateDatabase(oldFolder() + "\\db\\C6VmrMailDB.mdb", "k8rt2wq7zm").Close();
    makeProgramFile("db/.keep");
    const QString newDb = programDir_.windows() + "db\\";
    jet::CreateDatabase(newDb + "C7VmrDB.mdb", "n3jd8pv6tb").Close();
    jet::CreateDatabase(newDb + "C7VmrMailDB.mdb", "n3jd8pv6tb").Close();
    jet::CreateDatabase(newDb + "ConvertDB.mdb", "").Close();
    previous();
    box_->boxes.clear();
    for (int page = 1; page <= 5; ++page) next();
    ASSERT_EQ(wizard_->activePage(), 6);
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Error);
    EXPECT_TRUE(box_->prompts().contains("データコンバートでエラーが発生したため中止しました。"))
        << box_->prompts().join(" / ").toStdString();
    EXPECT_TRUE(control<QPlainTextEdit>("txtConversionResult")->toPlainText().contains("【Err.Number】"));
}

// The login page tells a broken old database, and a wrong password for it in conv.ini, from a user
// that is not there, naming the file; the old database stays as it was.
TEST_F(WizardLiveProfileTest, AnUnreadableOldDatabaseIsNamedNotTakenForAnUnknownUser) {
    open();
    next();
    choose({oldFolder()});
    next();
    ASSERT_EQ(wizard_->activePage(), 3);
    const QString database = oldDir_.nativeFile("db/C6VmrDB.mdb");

    QFile conv(programDir_.nativeFile("conv.ini"));
    ASSERT_TRUE(conv.open(QIODevice::ReadOnly));
    const QByteArray shipped = conv.readAll();
    conv.close();
    QByteArray wrong = shipped;
    wrong.replace("C6Vmr=k8rt2wq7zm", "C6Vmr=mistyped");
    ASSERT_NE(wrong, shipped);
    ASSERT_TRUE(conv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conv.write(wrong);
    conv.close();
    login("Admin", "Pw");
    EXPECT_EQ(wizard_->activePage(), 3);
    EXPECT_EQ(
        box_->prompts(),
        QStringList{"コンバート元のデータベース " + database + " を開けません。\r\n設定ファイル conv.ini（" +
                    programDir_.nativeFile("conv.ini") + "）にあるこのデータベースのパスワードが違います。"});

    ASSERT_TRUE(conv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conv.write(shipped);
    conv.close();
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(100, 'x'));  // the header spoilt
    file.close();
    const auto before = oldstates::folderRecord(oldDir_.nativeFile("db"));
    login("Admin", "Pw");
    EXPECT_EQ(wizard_->activePage(), 3);
    ASSERT_EQ(box_->prompts().size(), 1);
    EXPECT_TRUE(box_->prompts()[0].startsWith("コンバート元のデータベース " + database +
                                              " を開けないか、読み取れません。\r\n"))
        << box_->prompts()[0].toStdString();
    EXPECT_EQ(oldstates::changes(before, oldstates::folderRecord(oldDir_.nativeFile("db"))), QStringList());
}

}  // namespace
