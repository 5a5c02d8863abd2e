// Several edits of one file as one replacement: the same bytes as separate writes, one rename, and
// on a refused edit the earlier ones still written.
#include "platform/profile/FileEdits.h"

#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileCache.h"
#include "platform/vb/VbError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

class FileEdits : public ::testing::Test {
protected:
    void SetUp() override {
        profile::ProfileCache::shared().clear();
        fs::setReplaceHook([this](const QString&, const QString&) { ++replacements_; });
    }
    void TearDown() override { fs::setReplaceHook({}); }

    QString path(const QString& name) const { return dir_.windows() + name; }
    QByteArray bytes(const QString& name) const {
        QFile file(dir_.nativeFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void make(const QString& name, const QByteArray& content) {
        QFile file(dir_.nativeFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    int replacements_ = 0;
    TempDir dir_;
};

const QByteArray kStart = "; layout\r\n[B]\r\nFrozenCol = 1\r\n\r\n[B-Order]\r\nx=1\r\n";

TEST_F(FileEdits, LeavesTheBytesOfSeparateWritesInOneReplacement) {
    make("one.ini", kStart);
    make("separate.ini", kStart);
    profile::writeString(path("separate.ini"), "b", "FrozenCol", "2");
    profile::writeString(path("separate.ini"), "B", "RowHeight", "300");
    profile::writeSection(path("separate.ini"), "B-Order", {"y=1", "x=2"});
    profile::writeSection(path("separate.ini"), "B-Width", {"x=90"});
    replacements_ = 0;

    profile::FileEdits::apply(path("one.ini"), [](profile::FileEdits& file) {
        file.writeString("b", "FrozenCol", "2");
        file.writeString("B", "RowHeight", "300");
        file.writeSection("B-Order", {"y=1", "x=2"});
        file.writeSection("B-Width", {"x=90"});
    });
    EXPECT_EQ(bytes("one.ini"), bytes("separate.ini"));
    EXPECT_EQ(replacements_, 1);
    EXPECT_EQ(profile::getInt(path("one.ini"), "B", "RowHeight", 0), 300);

    // Nothing changed, nothing written; a missing file is made.
    profile::FileEdits::apply(path("one.ini"), [](profile::FileEdits& file) {
        file.writeString("B", "FrozenCol", "2");
        file.writeSection("B-Width", {"x=90"});
    });
    EXPECT_EQ(replacements_, 1);
    profile::FileEdits::apply(path("new.ini"), [](profile::FileEdits& file) { file.writeString("s", "k", "v"); });
    EXPECT_EQ(bytes("new.ini"), QByteArray("[s]\r\nk=v\r\n"));
}

TEST_F(FileEdits, ARefusedEditRaisesWithTheEarlierOnesWritten) {
    make("f.ini", kStart);
    make("separate.ini", kStart);
    profile::writeString(path("separate.ini"), "B", "FrozenCol", "5");
    try {
        profile::FileEdits::apply(path("f.ini"), [](profile::FileEdits& file) {
            file.writeString("B", "FrozenCol", "5");
            file.writeString("B", "bad=key", "1");
            file.writeString("B", "RowHeight", "300");
        });
        ADD_FAILURE() << "no error raised";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 5);
    }
    EXPECT_EQ(bytes("f.ini"), bytes("separate.ini"));

    replacements_ = 0;
    EXPECT_THROW(profile::FileEdits::apply(path("f.ini"),
                                           [](profile::FileEdits& file) { file.writeSection("B", {"a\rb"}); }),
                 vb::VbError);
    EXPECT_EQ(replacements_, 0);
    EXPECT_EQ(bytes("f.ini"), bytes("separate.ini"));
}

}  // namespace
