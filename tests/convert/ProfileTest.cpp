/*
 * Checks the two converter profiles, live (cC7VmrConverterEx) and dormant (cC2k16ConverterEx), and
 * the checks on conv.ini that they depend on. Each test gets a temporary program folder with its
 * own conv.ini, makes a profile, sets its type, edition or old folder, and compares what the
 * profile answers with what its driver was handed. The parameterised suites run the same steps for
 * both profiles from tables of expected values. The program folder, the convert factory, the
 * result text, Converter and UserLogin are shared by the whole process, so the tests that change
 * them put them back before they end.
 */
#include "FakeConvertCores.h"
#include "convert/ConvertFactory.h"
#include "convert/cC2k16ConverterEx.h"
#include "convert/cC7VmrConverterEx.h"
#include "convert/mConvIni.h"
#include "convert/mSettings.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/cFastAddStringEx.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>
#include <functional>
#include <memory>

namespace {

// A program folder of its own with a conv.ini holding the passwords.
class ProfileFixture : public testing::Test {
protected:
    // The folder has to exist before conv.ini can be written into it. The four passwords all
    // differ, so a getter that reads the wrong key gives a wrong value and not a lucky match:
    // C6Vmr holds pw-old-6 while C7Vmr holds pw-new-7.
    void SetUp() override {
        program = temp.windows() + "app\\";
        fs::createFolderPath(program);
        SetProgramFolder(program);
        fs::writeFile(program + "conv.ini",
                      "[ConveterSettings]\r\nFolderHistory=\r\n[DatabasePasswords]\r\n"
                      "C6Vmr=pw-old-6\r\nC7Vmr=pw-new-7\r\nC2k13=pw-old-13\r\n"
                      "C2k14=pw-new-14\r\n");
    }
    // The setting outlives the fixture object, so it is emptied here to keep a later test from
    // reading through this test's folder.
    void TearDown() override { SetProgramFolder(QString()); }

    TempDir temp;
    QString program;
};

// What one application type is expected to show. The pointers are not owned, so the text behind
// them must live until the tests have run, and it must be UTF-8, as the test decodes it with
// fromUtf8.
struct TypeTexts {
    qint32 type;
    const char* title;
    const char* oldName;
    const char* description;
    const char* productName;
};

// The profile is given as a function and not as an object, so that it is constructed inside the
// test body, after SetUp has put the program folder in place. The first entry of texts must be the
// one for type 0, because the test compares a new profile with it before setting any type.
struct ProfileCase {
    const char* name;
    std::function<std::unique_ptr<cConverterProfile>()> make;
    TypeTexts texts[3];
};

const char* const kAdmin = "「管理者(Administrators)」権限のWindowsユーザーで実行してください。";

// Joins with CR LF between the parts and none at the end. An empty part gives a blank line: "a",
// "", "b" becomes a, CR LF, CR LF, b.
QString lines(std::initializer_list<QString> parts) {
    return QStringList(parts).join("\r\n");
}

class ProfileTexts : public ProfileFixture, public testing::WithParamInterface<ProfileCase> {};

// One profile object goes through the types 0, 1 and 2 in that order. Type 2 is expected to have
// an empty title, old name and description, while the driver's product name is still the one of
// type 1, which was set just before it. Reordering the rows would therefore change what is being
// tested.
TEST_P(ProfileTexts, TitleDescriptionAndNamesFollowTheApplicationType) {
    const auto profile = GetParam().make();
    EXPECT_EQ(profile->ApplicationType(), 0);
    // Nothing has set a type yet, so this shows that the driver already has the name for type 0
    // once the profile is constructed.
    EXPECT_EQ(profile->driver().ApplicationName(), QString::fromUtf8(GetParam().texts[0].productName));
    for (const TypeTexts& t : GetParam().texts) {
        profile->setApplicationType(t.type);
        EXPECT_EQ(profile->ApplicationType(), t.type);
        EXPECT_EQ(profile->ApplicationTitle(), QString::fromUtf8(t.title)) << t.type;
        EXPECT_EQ(profile->OldApplicationName(), QString::fromUtf8(t.oldName)) << t.type;
        EXPECT_EQ(profile->ApplicationDescription(), QString::fromUtf8(t.description)) << t.type;
        EXPECT_EQ(profile->driver().ApplicationName(), QString::fromUtf8(t.productName)) << t.type;
    }
}

const QString kLiveDescription0 = lines({"＠harbel-Velmor（賃貸版）Ver.6用のデータを",
                                         "＠harbel-Velmor（賃貸版）Ver.7用のデータにコンバートします｡",
                                         kAdmin, "", "よろしければ「次へ」ボタンを押してください。"});
const QString kLiveDescription1 =
    lines({"＠harbel-Velmor（Branchnet賃貸版）Ver.6用のデータを",
           "＠harbel-Velmor（Branchnet賃貸版）Ver.7用のデータにコンバートします｡", kAdmin, "",
           "よろしければ「次へ」ボタンを押してください。"});
// This text ends with the administrator line. The other three descriptions go on with a blank line
// and the sentence about the 次へ button, so the four cannot be built from one common ending.
const QString kDormantDescription0 =
    lines({"＠harbel2000（賃貸版）Ver.13用のデータを",
           "＠harbel2000（賃貸版）Ver.14用のデータにコンバートします｡", kAdmin});
const QString kDormantDescription1 = lines({"＠harbel2000（賃貸版SVR）Ver.13用のデータを",
                                            "＠harbel2000（賃貸版SVR）Ver.14用のデータにコンバートします｡",
                                            kAdmin, "", "よろしければ「次へ」ボタンを押してください。"});

// The case tables below keep only the c_str() pointers. These copies have static storage, so the
// pointers stay valid for the whole run; a temporary from toStdString() inside the table would be
// gone before a test reads it.
const std::string kLive0 = kLiveDescription0.toStdString();
const std::string kLive1 = kLiveDescription1.toStdString();
const std::string kDormant0 = kDormantDescription0.toStdString();
const std::string kDormant1 = kDormantDescription1.toStdString();

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileTexts,
    testing::Values(
        ProfileCase{
            "live",
            [] { return std::make_unique<cC7VmrConverterEx>(); },
            {{0, "＠harbel-Velmor（賃貸版）Ver.7 データコンバータ", "＠harbel-Velmor（賃貸版）Ver.6",
              kLive0.c_str(), "＠harbel-Velmor(賃貸版)"},
             {1, "＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ",
              "＠harbel-Velmor（Branchnet賃貸版）Ver.6", kLive1.c_str(), "＠harbel-Velmor(Branchnet賃貸版)"},
             {2, "", "", "", "＠harbel-Velmor(Branchnet賃貸版)"}}},
        ProfileCase{"dormant",
                    [] { return std::make_unique<cC2k16ConverterEx>(); },
                    {{0, "＠harbel2000（賃貸版）Ver.14 データコンバータ", "＠harbel2000（賃貸版）Ver.13",
                      kDormant0.c_str(), "＠harbel2000(賃貸版)"},
                     {1, "＠harbel2000（賃貸版SVR）Ver.14 データコンバータ",
                      "＠harbel2000（賃貸版SVR）Ver.13", kDormant1.c_str(), "＠harbel2000(賃貸版SVR)"},
                     {2, "", "", "", "＠harbel2000(賃貸版SVR)"}}}),
    [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

struct FixedValues {
    const char* name;
    std::function<std::unique_ptr<cConverterProfile>()> make;
    const char* resource;
    const char* versionMark;
    qint32 edition;
    // The name the driver goes by, which is not the class name of the profile: cC7VmrConverterEx
    // is expected to give cC6VmrConverterEx.
    const char* converterName;
    const char* oldDatabase;
    const char* oldMailDatabase;
    const char* newDatabase;
    const char* newMailDatabase;
    const char* oldPassword;
    const char* newPassword;
};

class ProfileValues : public ProfileFixture, public testing::WithParamInterface<FixedValues> {};

// Every value is asked of the profile and, where the driver has it too, of the driver, since the
// driver works with the copies it was handed. The paths and passwords of the new databases must be
// there without any setter being called, while those of the old ones are checked only after the
// old folder is set.
TEST_P(ProfileValues, FixedValuesPathsAndPasswords) {
    const FixedValues& v = GetParam();
    const auto profile = v.make();
    const cConverterCommon& driver = profile->driver();
    EXPECT_EQ(profile->Resource(), v.resource);
    EXPECT_EQ(profile->ApplicationSymbol(), "C");
    EXPECT_EQ(profile->VersionMark(), v.versionMark);
    EXPECT_EQ(profile->ConvertEdition(), v.edition);
    EXPECT_EQ(driver.ConverterName(), v.converterName);
    EXPECT_EQ(driver.VersionMark(), v.versionMark);
    EXPECT_EQ(profile->NewDatabasePath(), program + "db\\" + v.newDatabase);
    EXPECT_EQ(profile->NewMailDatabasePath(), program + "db\\" + v.newMailDatabase);
    EXPECT_EQ(profile->NewSystemConfigPath(), program + "system\\syscfg.ini");
    EXPECT_EQ(profile->ConvertDatabasePath(), program + "db\\ConvertDB.mdb");
    EXPECT_EQ(profile->NewDatabasePassword(), v.newPassword);
    EXPECT_EQ(driver.NewDatabasePath(), profile->NewDatabasePath());
    EXPECT_EQ(driver.NewMailDatabasePath(), profile->NewMailDatabasePath());
    EXPECT_EQ(driver.NewDatabasePassword(), v.newPassword);
    EXPECT_EQ(driver.ConvertDatabasePath(), profile->ConvertDatabasePath());
    EXPECT_EQ(profile->DatabaseList(), cConverterCommon::DatabaseList());
    EXPECT_EQ(profile->FolderList(), cConverterCommon::FolderList());

    // The old folder is accepted with or without a closing backslash. The getter gives it back as
    // it was set, but both spellings must lead to the same path with a single separator, such as
    // D:\old\db\C6VmrDB.mdb.
    for (const QString folder : {"D:\\old", "D:\\old\\"}) {
        profile->setOldApplicationPath(folder);
        EXPECT_EQ(profile->OldApplicationPath(), folder);
        EXPECT_EQ(profile->OldDatabasePath(), QString("D:\\old\\db\\") + v.oldDatabase);
        EXPECT_EQ(profile->OldMailDatabasePath(), QString("D:\\old\\db\\") + v.oldMailDatabase);
        EXPECT_EQ(profile->OldDatabasePassword(), v.oldPassword);
        EXPECT_EQ(driver.OldDatabasePath(), profile->OldDatabasePath());
        EXPECT_EQ(driver.OldMailDatabasePath(), profile->OldMailDatabasePath());
        EXPECT_EQ(driver.OldDatabasePassword(), v.oldPassword);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileValues,
    testing::Values(FixedValues{"live", [] { return std::make_unique<cC7VmrConverterEx>(); }, "HARBELVELMOR",
                                "C7Vmr", 2, "cC6VmrConverterEx", "C6VmrDB.mdb", "C6VmrMailDB.mdb",
                                "C7VmrDB.mdb", "C7VmrMailDB.mdb", "pw-old-6", "pw-new-7"},
                    FixedValues{"dormant", [] { return std::make_unique<cC2k16ConverterEx>(); }, "HARBEL2000",
                                "C2k14", 1, "c2kYornConverterEx", "harbel2000I.mdb", "harbel2000I_Mail.mdb",
                                "harbel2000J.mdb", "harbel2000J_Mail.mdb", "pw-old-13", "pw-new-14"}),
    [](const testing::TestParamInfo<FixedValues>& info) { return std::string(info.param.name); });

// Turns a thrown VbError into its number and gives 0 when the call returns normally. An exception
// of another type is not caught here and fails the test.
long errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::VbError& error) {
        return error.number();
    }
    return 0;
}

struct RefusalCase {
    const char* name;
    std::function<std::unique_ptr<cConverterProfile>()> make;
    qint32 edition;
    bool refused;
};

class EditionRefusal : public ProfileFixture, public testing::WithParamInterface<RefusalCase> {};

// The old folder is set first, while the profile still has its own edition, so the driver holds
// good paths before the edition is changed. For a refused edition each getter for the old
// databases must then raise error 17.
TEST_P(EditionRefusal, OldDatabaseGettersRefuseTheOtherEdition) {
    const RefusalCase& c = GetParam();
    const auto profile = c.make();
    profile->setOldApplicationPath("D:\\old");
    profile->setConvertEdition(c.edition);
    const long expected = c.refused ? 17 : 0;
    EXPECT_EQ(errorNumberOf([&] { profile->OldDatabasePath(); }), expected);
    EXPECT_EQ(errorNumberOf([&] { profile->OldMailDatabasePath(); }), expected);
    EXPECT_EQ(errorNumberOf([&] { profile->OldDatabasePassword(); }), expected);
    EXPECT_EQ(errorNumberOf([&] { profile->setOldApplicationPath("E:\\other"); }), expected);
    // The new folder is stored in the profile even when the setter raises the error. The driver is
    // not updated in that case: for live1 it still points below D:\old\, while for live2 it has
    // moved to E:\other.
    EXPECT_EQ(profile->OldApplicationPath(), "E:\\other");
    EXPECT_EQ(profile->driver().OldDatabasePath().startsWith("D:\\old\\"), c.refused);
    // The new databases do not depend on the edition, so these getters must answer in the refused
    // cases as well.
    EXPECT_FALSE(profile->NewDatabasePath().isEmpty());
    EXPECT_FALSE(profile->NewDatabasePassword().isEmpty());
}

// The two profiles do not mirror each other: live refuses 1 but accepts 0 and 2, while dormant
// accepts 1 and refuses both 0 and 2.
INSTANTIATE_TEST_SUITE_P(
    Editions, EditionRefusal,
    testing::Values(RefusalCase{"live1", [] { return std::make_unique<cC7VmrConverterEx>(); }, 1, true},
                    RefusalCase{"live0", [] { return std::make_unique<cC7VmrConverterEx>(); }, 0, false},
                    RefusalCase{"live2", [] { return std::make_unique<cC7VmrConverterEx>(); }, 2, false},
                    RefusalCase{"dormant1", [] { return std::make_unique<cC2k16ConverterEx>(); }, 1, false},
                    RefusalCase{"dormant2", [] { return std::make_unique<cC2k16ConverterEx>(); }, 2, true},
                    RefusalCase{"dormant0", [] { return std::make_unique<cC2k16ConverterEx>(); }, 0, true}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// As with a refused edition, the profile keeps the value it was given, here the empty one, and the
// driver keeps the path from the earlier call.
TEST_F(ProfileFixture, AnEmptyOldFolderIsRefusedAfterItWasHandedOver) {
    cC7VmrConverterEx profile;
    profile.setOldApplicationPath("D:\\old");
    EXPECT_EQ(errorNumberOf([&] { profile.setOldApplicationPath(QString()); }), 17);
    EXPECT_EQ(profile.OldApplicationPath(), QString());
    EXPECT_EQ(profile.driver().OldDatabasePath(), "D:\\old\\db\\C6VmrDB.mdb");
    EXPECT_EQ(profile.OldDatabasePassword(), "pw-old-6");  // the password getter tests the edition only
}

// The profile exists before the file is rewritten, so a password kept from construction would show
// up here. A missing key and a missing file both give an empty string and no error, which is why
// ConvIniProblem and SettingsProblem are needed to tell the user.
TEST_F(ProfileFixture, PasswordsAreReadFromConvIniAtEachCall) {
    cC7VmrConverterEx profile;
    fs::writeFile(program + "conv.ini", "[DatabasePasswords]\r\nC7Vmr=changed\r\n");
    EXPECT_EQ(profile.NewDatabasePassword(), "changed");
    EXPECT_EQ(profile.OldDatabasePassword(), QString());
    fs::deleteFile(program + "conv.ini");
    EXPECT_EQ(profile.NewDatabasePassword(), QString());
}

TEST_F(ProfileFixture, TheShippedConvIniHoldsTheBuiltInPasswords) {
    // SetUp has already written a conv.ini at this place, so the copy has to replace it.
    fs::copyFile(fs::toWindows(QStringLiteral(VMR_TEST_DATA "/../../resources/conv.ini")),
                 program + "conv.ini", true);
    cC7VmrConverterEx live;
    cC2k16ConverterEx dormant;
    EXPECT_EQ(live.OldDatabasePassword(), "k8rt2wq7zm");
    EXPECT_EQ(live.NewDatabasePassword(), "n3jd8pv6tb");
    EXPECT_EQ(dormant.OldDatabasePassword(), "y7kq4mz2ha");
    EXPECT_EQ(dormant.NewDatabasePassword(), "g6wb9rn4ep");
}

// How every conv.ini problem ends: where the file comes from.
const QString kRestore =
    "\r\nコンバートプログラムのインストールメディアから conv.ini をプログラムフォルダにコピーし直すか、"
    "コンバートプログラムを再インストールしてください。";

struct ConvIniCase {
    const char* name;
    const char* content;  // nullptr: no conv.ini at all
    const char* problem;  // after "設定ファイル conv.ini（its path）"
};

class ConvIniProblemTest : public ProfileFixture, public testing::WithParamInterface<ConvIniCase> {};

// A missing entry is named, instead of surfacing later as a wrong password or an unknown user.
TEST_P(ConvIniProblemTest, NamesConvIniAndTheMissingEntry) {
    const ConvIniCase& c = GetParam();
    // The file from SetUp is replaced as a whole, so only the entries of the case remain. An empty
    // problem text belongs to the case without a file, where the expected message is worded
    // differently and puts the path after the statement.
    if (c.content)
        fs::writeFile(program + "conv.ini", c.content);
    else
        fs::deleteFile(program + "conv.ini");
    // The state is shared with the fake database set that the factory makes, so the test can still
    // read the recorded calls when OpenDb has returned.
    auto state = std::make_shared<FakeDatabaseSet::State>();
    ConvertFactory factory;
    factory.databaseSet = [state] { return std::make_unique<FakeDatabaseSet>(state); };
    SetConvertFactory(factory);
    ResultText().Clear();
    cC7VmrConverterEx live;
    live.setOldApplicationPath(temp.windows() + "old");

    const QString named = "（" + fs::displayPath(program + "conv.ini") + "）";
    const QString expected = (c.content ? "設定ファイル conv.ini" + named + c.problem
                                        : "設定ファイル conv.ini が見つかりません" + named + "。") +
                             kRestore;
    // SettingsProblem only returns the message; OpenDb must refuse for the same reason and add the
    // same text to the result, followed by one line end. The result text was cleared above, so the
    // comparison can be exact.
    EXPECT_EQ(live.SettingsProblem(), expected);
    EXPECT_FALSE(live.OpenDb());
    EXPECT_EQ(ResultText().Text(), expected + "\r\n");
    EXPECT_EQ(state->calls, QStringList());  // nothing was opened with a password that is not there
    EXPECT_FALSE(ResultText().Text().contains("pw-"));
    // The checks above are EXPECT and not ASSERT, so a failed one still lets the test reach these
    // resets.
    SetConvertFactory(std::nullopt);
    ResultText().Clear();
}

// In NoNewKey the old entry is written in lower case with spaces around the equals sign. It must
// still be found, so the message names C7Vmr and not C6Vmr. C2k14 is there to show that an entry
// of the other profile does not help.
INSTANTIATE_TEST_SUITE_P(
    Entries, ConvIniProblemTest,
    testing::Values(ConvIniCase{"NoFile", nullptr, ""},
                    ConvIniCase{"NoSection", "[ConveterSettings]\r\nFolderHistory=\r\n",
                                "に [DatabasePasswords] セクションがないか、空です。"},
                    ConvIniCase{"NoOldKey", "[DatabasePasswords]\r\nC7Vmr=pw-new-7\r\n",
                                "の [DatabasePasswords] セクションに C6Vmr の設定がありません。"},
                    ConvIniCase{"NoNewKey", "[DatabasePasswords]\r\nc6vmr = pw-old-6\r\nC2k14=pw-new-14\r\n",
                                "の [DatabasePasswords] セクションに C7Vmr の設定がありません。"}),
    [](const auto& info) { return std::string(info.param.name); });

// A conv.ini its user may not read is told as such, with its path, and not taken for a missing one.
TEST_F(ProfileFixture, AnUnreadableConvIniIsNamed) {
    // Both folders are opened to other users so that the one thing in the way is the mode of
    // conv.ini itself.
    for (const QString& folder : {temp.native(), fs::toNative(program)})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QByteArray conv = QFile::encodeName(fs::toNative(program + "conv.ini"));
    ASSERT_EQ(::chmod(conv.constData(), 0), 0);
    const QString expected = "設定ファイル conv.ini を読み取れません（" +
                             fs::displayPath(program + "conv.ini") +
                             "）。\r\nファイルのアクセス権を確認してください。" + kRestore;
    // The calls run without privileges because root can read a file of mode 0. The comparison is
    // made inside the callback, and only its result is checked outside.
    EXPECT_TRUE(unprivileged([&] { return ConvIniProblem() == expected; }));
    EXPECT_TRUE(unprivileged([&] { return DatabasePasswordProblem("C7Vmr") == expected; }));
    // The file still has mode 0 here, so an empty answer needs an account that mode bits do not
    // hold back, such as root.
    EXPECT_EQ(ConvIniProblem(), QString());
}

TEST_F(ProfileFixture, AnEmptyPasswordEntryIsNoProblem) {
    // C6Vmr is present without a value. Only an absent key counts as a problem, so an empty
    // password passes.
    fs::writeFile(program + "conv.ini", "[DatabasePasswords]\r\nC6Vmr=\r\nC7Vmr=pw-new-7\r\n");
    cC7VmrConverterEx live;
    EXPECT_EQ(live.SettingsProblem(), QString());
    // The dormant profile's old entry is not asked for while the edition does not fit it.
    EXPECT_EQ(DatabasePasswordProblem("C2k13"),
              "設定ファイル conv.ini（" + fs::displayPath(program + "conv.ini") +
                  "）の [DatabasePasswords] セクションに C2k13 の設定がありません。" + kRestore);
}

// Abort is set both ways, so a getter with a constant answer could not pass. The edition is read
// from the driver to show that it does not stay in the profile alone.
TEST_F(ProfileFixture, SettingsPassThroughToTheDriver) {
    cC7VmrConverterEx profile;
    profile.setAbort(true);
    EXPECT_TRUE(profile.Abort());
    profile.setConvertEdition(1);
    EXPECT_EQ(profile.driver().ConvertEdition(), 1);
    profile.setAbort(false);
    EXPECT_FALSE(profile.Abort());
}

// Both profiles open database sets that share one fake state, and what that state reports fits the
// live series only. The message must be the first thing in the result text and name the new
// database of the dormant profile, so the live check before it must have written nothing.
TEST_F(ProfileFixture, CheckExpectsTheProfilesSeries) {
    auto state = std::make_shared<FakeDatabaseSet::State>();
    ConvertFactory factory;
    factory.databaseSet = [state] { return std::make_unique<FakeDatabaseSet>(state); };
    SetConvertFactory(factory);
    cC7VmrConverterEx live;
    cC2k16ConverterEx dormant;
    ResultText().Clear();
    ASSERT_TRUE(live.OpenDb());
    ASSERT_TRUE(dormant.OpenDb());
    EXPECT_TRUE(live.Check());
    EXPECT_FALSE(dormant.Check());
    EXPECT_TRUE(ResultText().Text().startsWith("harbel2000J.mdb のデータベースバージョンが違います。"));
    SetConvertFactory(std::nullopt);
    ResultText().Clear();
}

TEST_F(ProfileFixture, InitializeSettingsMakesTheLiveMultiBranchProfile) {
    qint32 applicationType = 0;
    mSettings::InitializeSettings(applicationType);
    // This copy keeps the first converter alive. Without it the second one could be created at the
    // same address, and the comparison below would prove nothing.
    const std::shared_ptr<IConverter> first = Converter;
    ASSERT_TRUE(Converter);
    ASSERT_TRUE(UserLogin);
    // The argument is also an output: it goes in as 0 and comes back as 1, the type the new
    // converter has.
    EXPECT_EQ(applicationType, 1);
    EXPECT_EQ(Converter->ApplicationType(), 1);
    EXPECT_EQ(Converter->ConvertEdition(), 2);
    EXPECT_EQ(Converter->ApplicationTitle(), "＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ");
    EXPECT_NE(dynamic_cast<cC7VmrConverterEx*>(Converter.get()), nullptr);
    mSettings::InitializeSettings(applicationType);
    EXPECT_NE(Converter, first);
    // Both globals would otherwise keep objects made for this test's program folder after the
    // fixture is gone.
    Converter.reset();
    UserLogin.reset();
}

}  // namespace
