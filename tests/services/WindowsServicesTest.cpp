/*
 * Checks the file-time, special-folder, shell and registry services through the Windows-style
 * interface their callers see. Files live in a TempDir, registry data in an ini file inside one,
 * and a recording shell takes the place of the real one, so no program is started. Both fixtures
 * build a fresh folder for each test; the services get Windows paths, while the test itself opens
 * the same files by their native paths.
 */
#include "services/cFileTimeStamp.h"
#include "services/cRegistry.h"
#include "services/cShellExecute.h"
#include "services/cSystemFolders.h"
#include "tests/support/TempDir.h"

#include "platform/vb/VbError.h"
#include "platform/win/IShell.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/RegistryStore.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Becomes the current shell on construction, so it has to exist before the Execute call it is to
// receive. It keeps only the arguments of the last call; a check belongs directly after the
// Execute it is about.
class FakeShell : public win::IShell {
public:
    FakeShell() { setCurrent(this); }
    ~FakeShell() override { setCurrent(nullptr); }
    int execute(const QString& verb, const QString& path, const QString& parameters) override {
        // The parameters hide the members of the same names; without this-> each line would assign
        // a parameter to itself.
        this->verb = verb;
        this->path = path;
        this->parameters = parameters;
        return code;
    }
    win::StartResult startDetached(const QString&, const QStringList&) override { return {}; }

    int code = kSuccess;
    QString verb, path, parameters;
};

}  // namespace

class FileTimeStampTest : public ::testing::Test {
protected:
    // The file is closed when SetUp returns, so its one byte is on its way before a test sets
    // times; a write after that would move the last write time again.
    void SetUp() override {
        QFile file(dir_.nativeFile("f.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Joins without a separator, so windows() has to end in one.
    QString win(const QString& name) const { return dir_.windows() + name; }

    TempDir dir_;
    cFileTimeStamp stamp_;
    // The 750 ms tell cutting from rounding: 7:08:09.750 must read back as 7:08:09, where rounding
    // would give 7:08:10.
    const QDateTime when_ = QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9, 750));
};

TEST_F(FileTimeStampTest, LastWriteTimeToTheSecond) {
    stamp_.SetLastWriteTime(win("f.txt"), when_);
    EXPECT_EQ(stamp_.GetLastWriteTime(win("f.txt")), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
}

TEST_F(FileTimeStampTest, SettersLeaveOtherTimesAndUnwritableFilesAlone) {
    stamp_.SetLastWriteTime(win("f.txt"), when_);
    // Three days later than the write time, 9 May against 6 May, so a setter that touched both
    // times would show.
    stamp_.SetLastAccessTime(win("f.txt"), when_.addDays(3));
    EXPECT_EQ(stamp_.GetLastWriteTime(win("f.txt")), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(stamp_.GetLastAccessTime(win("f.txt")), QDateTime(QDate(2020, 5, 9), QTime(7, 8, 9)));
    stamp_.SetCreationTime(win("f.txt"), when_);
    EXPECT_EQ(stamp_.GetLastWriteTime(win("f.txt")), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));

    QFile::setPermissions(dir_.nativeFile("f.txt"), QFileDevice::ReadOwner);
    // Would give 2021 if the read-only file were stamped; the setter gives no error, and 2020 has
    // to remain.
    stamp_.SetLastWriteTime(win("f.txt"), when_.addYears(1));
    EXPECT_EQ(stamp_.GetLastWriteTime(win("f.txt")).date().year(), 2020);
    EXPECT_NO_THROW(stamp_.SetLastWriteTime(win("missing.txt"), when_));
    QFile::setPermissions(dir_.nativeFile("f.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Unlike the setters, which pass over a missing file silently, the getters raise.
TEST_F(FileTimeStampTest, GettersRaiseForAMissingFile) {
    EXPECT_THROW(stamp_.GetLastWriteTime(win("missing.txt")), vb::VbError);
    EXPECT_THROW(stamp_.GetCreationTime(win("missing.txt")), vb::VbError);
    EXPECT_THROW(stamp_.GetLastAccessTime(win("missing.txt")), vb::VbError);
    EXPECT_TRUE(stamp_.GetCreationTime(win("f.txt")).isValid());
}

TEST(SpecialFolder, ProgramFilesAndUnknownCodes) {
    EXPECT_EQ(cSpecialFolder().GetSpecialFolder(38), win::specialFolderPath(win::ProgramFiles));
    // Two empty strings would also pass the comparison above, so the path must be shown to hold
    // something.
    EXPECT_FALSE(cSpecialFolder().GetSpecialFolder(38).isEmpty());
    EXPECT_EQ(cSpecialFolder().GetSpecialFolder(9999), "");
}

TEST(ShellExecute, VerbsAndNeutralArguments) {
    FakeShell shell;
    cShellExecute exec;
    exec.setPathFolder("Z:\\list.txt");
    EXPECT_FALSE(exec.Execute());
    EXPECT_EQ(shell.verb, "open");
    EXPECT_EQ(shell.path, "Z:\\list.txt");
    EXPECT_EQ(exec.ErrorMessage(), "");

    struct Case {
        qint32 operation;
        QString verb;
    };
    // Operation 2 is left out because it is neutral and is checked below. 5 yields an empty verb,
    // and the unlisted 9 falls back to "open".
    const Case cases[] = {{0, "edit"}, {1, "explore"}, {3, "print"}, {4, "properties"}, {5, ""}, {9, "open"}};
    for (const Case& c : cases) {
        exec.Execute(0, c.operation, "Z:\\other.txt", "-p");
        EXPECT_EQ(shell.verb, c.verb) << c.operation;
        EXPECT_EQ(shell.path, "Z:\\other.txt");
        EXPECT_EQ(shell.parameters, "-p");
    }
    exec.setOperation(3);
    EXPECT_EQ(exec.OperationString(), "print");
    exec.Execute();
    EXPECT_EQ(shell.verb, "print") << "verb 2 is neutral and takes the property";
}

// Execute returns true on failure, the reverse of the usual sense.
TEST(ShellExecute, FailureIsTrueWithAMessage) {
    FakeShell shell;
    cShellExecute exec;
    struct Case {
        int code;
        bool failed;
        QString message;
    };
    // One exec serves all rows, so each call must replace the message of the one before. 8 and 26
    // share the general text.
    const Case cases[] = {
        {33, false, ""},
        {0, true, "メモリまたはリソースが不足しています"},
        {2, true, "ファイルが見つかりません"},
        {3, true, "パスが見つかりません"},
        {5, true, "アクセスは拒否されました"},
        {11, true, "不正な形式の実行ファイルです"},
        {27, true, "関連付けが不完全です"},
        {31, true, "関連付けが指定されていません"},
        {8, true, "ファイルが開けません"},
        {26, true, "ファイルが開けません"},
    };
    for (const Case& c : cases) {
        shell.code = c.code;
        EXPECT_EQ(exec.Execute(0, 2, "Z:\\x.txt"), c.failed) << c.code;
        EXPECT_EQ(exec.ErrorMessage(), c.message) << c.code;
    }
}

// The member order matters: the store needs the folder's path and reg_ needs the store, and
// destruction in reverse lets the folder go last.
class RegistryTest : public ::testing::Test {
protected:
    TempDir dir_;
    std::shared_ptr<win::RegistryStore> store_ =
        std::make_shared<win::RegistryStore>(dir_.nativeFile("reg.ini"));
    cRegistry reg_{store_};
};

TEST_F(RegistryTest, ReadsFallBackOnDefault) {
    reg_.setRegKey(win::RegistryStore::CurrentUser);
    reg_.setSubKey("Software\\Velmor");
    reg_.setValueName("Path");
    EXPECT_EQ(reg_.GetString(), "");
    reg_.setDefault(QString("12ab"));
    EXPECT_EQ(reg_.GetString(), "12ab");
    // The number is read from the leading digits of the default text, so "12ab" gives 12.
    EXPECT_EQ(reg_.GetDWORD(), 12);

    reg_.setSetValue("C:\\値");
    // The result is 0 even though the next read shows that nothing was stored, so it cannot serve
    // as proof of a write.
    EXPECT_EQ(reg_.SetString(), 0);
    EXPECT_EQ(reg_.GetString(), "12ab") << "nothing is written under a missing key";
    // SetSubKey creates the key; setSubKey above only names it.
    reg_.SetSubKey();
    EXPECT_EQ(reg_.SetString(), 0);
    EXPECT_EQ(reg_.GetString(), "C:\\値");
    reg_.setSetValue(QString(1024, u'x'));
    reg_.SetString();
    EXPECT_EQ(reg_.GetString(), "12ab") << "a value that does not fit the buffer";

    // Written through the store behind reg_'s back; 7 rather than the default's 12 proves that the
    // stored value wins.
    store_->writeDword(win::RegistryStore::CurrentUser, "Software\\Velmor", "Count", 7);
    reg_.setValueName("Count");
    EXPECT_EQ(reg_.GetDWORD(), 7);
}

TEST_F(RegistryTest, EnumeratesSubKeys) {
    store_->createKey(win::RegistryStore::CurrentUser, "Software\\A\\b");
    store_->createKey(win::RegistryStore::CurrentUser, "Software\\A\\C");
    // Sorting by character code would put "C" (0x43) before "b" (0x62). A missing key gives an
    // empty list, not an error.
    EXPECT_EQ(reg_.GetRegEnumKeys(win::RegistryStore::CurrentUser, "Software\\A"), (QStringList{"b", "C"}));
    EXPECT_TRUE(reg_.GetRegEnumKeys(win::RegistryStore::CurrentUser, "Software\\None").isEmpty());
}
