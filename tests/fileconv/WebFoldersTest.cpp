/*
 * Runs the core's DoSns, DoTwitter, DoDyn_srv and DoDyn against small old and new installations
 * built file by file. Each test puts files in the old tree, and sometimes in the new one, calls a
 * procedure and then reads back the new tree, the log, the captions or the registers of processed
 * files. The fixture holds all that state, so files, hooks and the abort flag have to be set
 * before the call they are meant to affect.
 */
#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"

namespace {

// A rewritten file is expected to begin with these three bytes even if its source had none; a file
// that is only copied keeps just what its source had.
const QByteArray kBom("\xEF\xBB\xBF");

QByteArray utf8(const char* text) {
    return QByteArray(text);
}

class WebFoldersTest : public FileCoreFixture {
protected:
    QString newPath(const QString& relative) const { return newFolder_ + QLatin1Char('\\') + relative; }
};

// Only the "%" form changes in the SNS template, only TEL and FAX in upper case, and the file keeps
// the source's time.
TEST_F(WebFoldersTest, SnsTemplateGetsItsPercentTagsRewritten) {
    // The at-sign tag and the lower-case tel must come through untouched, which catches a
    // replacement that ignores case or delimiters.
    addOldFile(QStringLiteral("sns\\snsTemplate.xml"),
               kBom + utf8("<t>%元付業者TEL% %元付業者FAX% %客付業者TEL% %客付業者FAX% @元付業者TEL@ "
                           "%元付業者tel%</t>"));
    EXPECT_EQ(core_.DoSns(), ProcedureResult::True);
    const QString target = newPath(QStringLiteral("sns\\snsTemplate.xml"));
    EXPECT_EQ(fs::readFile(target),
              kBom + utf8("<t>%元付業者Tel% %元付業者Fax% %客付業者Tel% %客付業者Fax% @元付業者TEL@ "
                          "%元付業者tel%</t>"));
    EXPECT_EQ(fs::lastWriteTime(target), baseTime());
    EXPECT_EQ(captions_->captions.first(), "コピー中 → SNSフォルダ");
    EXPECT_TRUE(log_.log().contains("DoSns - count:1"));
    EXPECT_TRUE(registered(*processedTarget_, target));
}

// A rewrite that fails leaves the copy looking out of date, so that the next run without forced
// overwrite copies and rewrites it again; for the SNS template and for the tweet settings alike.
TEST_F(WebFoldersTest, AFailedTagRewriteIsRepairedByTheNextRun) {
    struct Case {
        const char* relative;
        ProcedureResult (cZelkFileConvertCore::*procedure)();
        const char* tags;
        const char* rewritten;
    };
    const Case cases[] = {
        {"sns\\snsTemplate.xml", &cZelkFileConvertCore::DoSns, "<t>%客付業者TEL%</t>",
         "<t>%客付業者Tel%</t>"},
        {"TweetSettings.xml", &cZelkFileConvertCore::DoTwitter, "<t>@元付業者FAX@</t>",
         "<t>@元付業者Fax@</t>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        addOldFile(QString::fromUtf8(c.relative), kBom + utf8(c.tags));
        const QString target = newPath(QString::fromUtf8(c.relative));
        // The copy lands; the rewrite that follows it does not.
        int replacements = 0;
        // Only the last part of the path is compared, snsTemplate.xml for sns\snsTemplate.xml. The
        // copy is replacement 1 and passes; the rewrite is replacement 2 and throws, so the target
        // is left with its old tags.
        fs::setReplaceHook([&](const QString&, const QString& native) {
            if (native.endsWith(QString::fromUtf8(c.relative).section('\\', -1)) && ++replacements == 2)
                throw vb::VbError(61, QStringLiteral("ディスクの空き容量が不足しています。"), target);
        });
        EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::False);
        // The hook refers to locals of this loop pass by reference, so it has to go before any
        // statement that could leave the pass.
        fs::setReplaceHook({});
        ASSERT_EQ(fs::readFile(target), kBom + utf8(c.tags));

        // Entries from the failed call are dropped, so the second call starts with empty registers
        // like a separate run.
        processedSource_->Clear();
        processedTarget_->Clear();
        EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);
        EXPECT_EQ(fs::readFile(target), kBom + utf8(c.rewritten));
        EXPECT_EQ(fs::lastWriteTime(target), baseTime());
    }
}

// Bytes that are not UTF-8 survive the rewrite as they were; a file without any tag is not rewritten
// at all (no mark added, time kept).
TEST_F(WebFoldersTest, RewriteKeepsBytesItDoesNotUnderstand) {
    // Neither 0x95 nor 0xFF can begin a UTF-8 character, so a rewrite that decoded and encoded the
    // whole text would lose them. They stand between a tag and valid text to show that both sides
    // survive.
    const QByteArray stray = utf8("\x95\x5C\xFF");
    addOldFile(QStringLiteral("sns\\snsTemplate.xml"), utf8("%客付業者FAX%") + stray + utf8("物件"));
    addOldFile(QStringLiteral("sns\\other\\snsTemplate.xml"), stray + utf8("no tags"));
    addOldFile(QStringLiteral("sns\\plain.xml"), utf8("%客付業者FAX%"));
    EXPECT_EQ(core_.DoSns(), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(newPath(QStringLiteral("sns\\snsTemplate.xml"))),
              kBom + utf8("%客付業者Fax%") + stray + utf8("物件"));
    EXPECT_EQ(fs::readFile(newPath(QStringLiteral("sns\\other\\snsTemplate.xml"))), stray + utf8("no tags"));
    // Only a file named snsTemplate.xml is rewritten.
    EXPECT_EQ(fs::readFile(newPath(QStringLiteral("sns\\plain.xml"))), utf8("%客付業者FAX%"));
}

// An old folder named snsx, not sns, is enough for the new SNS folder to be made, yet its file is
// not processed and the call still succeeds.
TEST_F(WebFoldersTest, SnsFolderIsPreparedOnlyWhenTheOldOneExists) {
    addOldFile(QStringLiteral("snsx\\a.txt"));
    EXPECT_EQ(core_.DoSns(), ProcedureResult::True);
    EXPECT_TRUE(fs::folderExists(newPath(QStringLiteral("SNS"))));
    EXPECT_EQ(processedSource_->Count(), 0);
}

TEST_F(WebFoldersTest, NoSnsFolderNoPreparedFolder) {
    addOldFile(QStringLiteral("agent\\a.txt"));
    EXPECT_EQ(core_.DoSns(), ProcedureResult::True);
    EXPECT_FALSE(fs::folderExists(newPath(QStringLiteral("SNS"))));
}

// A target left alone by the overwrite rule is not rewritten: a second run changes nothing.
TEST_F(WebFoldersTest, TemplateLeftAloneIsNotRewritten) {
    addOldFile(QStringLiteral("sns\\snsTemplate.xml"), utf8("%元付業者TEL%"));
    // The target is five seconds newer than the base time and differs by the word kept, so either
    // a copy or a rewrite would show in its content.
    const QString target =
        addNewFile(QStringLiteral("sns\\snsTemplate.xml"), utf8("%元付業者TEL% kept"), baseTime().addSecs(5));
    EXPECT_EQ(core_.DoSns(), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(target), utf8("%元付業者TEL% kept"));
    EXPECT_EQ(registered(*processedTarget_, target)->Action(), 0);
}

TEST_F(WebFoldersTest, TweetSettingsOfTheRootFolderGetTheirAtTagsRewritten) {
    // The roles are reversed here: the FAX tag between at signs is rewritten, while the percent
    // tag and the at-sign tag for another field stay.
    addOldFile(QStringLiteral("TweetSettings.xml"), kBom + utf8("@物件名@ @客付業者FAX@ %元付業者TEL%"));
    addOldFile(QStringLiteral("sub\\TweetSettings.xml"), utf8("@客付業者FAX@"));
    EXPECT_EQ(core_.DoTwitter(), ProcedureResult::True);
    const QString target = newPath(QStringLiteral("TweetSettings.xml"));
    EXPECT_EQ(fs::readFile(target), kBom + utf8("@物件名@ @客付業者Fax@ %元付業者TEL%"));
    EXPECT_EQ(fs::lastWriteTime(target), baseTime());
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("sub\\TweetSettings.xml"))));
    EXPECT_EQ(captions_->captions.first(), "コピー中 → ＠harbelサブファイル");
    EXPECT_TRUE(log_.log().contains("DoTwitter - count:1"));
}

TEST_F(WebFoldersTest, DynServerSettingsAreCopiedUnchanged) {
    // The tag in the host value is bait: this procedure copies without rewriting, so tag and line
    // ends must arrive byte for byte.
    addOldFile(QStringLiteral("dyn_srv.ini"), utf8("[Server]\r\nHost=@客付業者FAX@\r\n"));
    addOldFile(QStringLiteral("dyn\\dyn_srv.ini"), utf8("nested"));
    EXPECT_EQ(core_.DoDyn_srv(), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(newPath(QStringLiteral("dyn_srv.ini"))),
              utf8("[Server]\r\nHost=@客付業者FAX@\r\n"));
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("dyn\\dyn_srv.ini"))));
    EXPECT_TRUE(log_.log().contains("DoDyn_srv - count:1"));
}

TEST_F(WebFoldersTest, RootFilesNotThereAnswerTrue) {
    addOldFile(QStringLiteral("agent\\a.txt"));
    EXPECT_EQ(core_.DoDyn_srv(), ProcedureResult::True);
    EXPECT_EQ(core_.DoTwitter(), ProcedureResult::True);
    EXPECT_EQ(processedSource_->Count(), 0);
}

TEST_F(WebFoldersTest, DynLeavesItsMarkerAfterTheCopy) {
    addOldFile(QStringLiteral("dyn\\orig\\a.html"));
    EXPECT_EQ(core_.DoDyn(), ProcedureResult::True);
    const QString marker = newPath(QStringLiteral("dyn\\orig\\update"));
    ASSERT_TRUE(fs::fileExists(marker));
    EXPECT_EQ(fs::fileSize(marker), 0);
    EXPECT_EQ(captions_->captions.first(), "コピー中 → dynフォルダ");
    // The marker is made before the count line.
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("DoDyn - count:1"));
}

TEST_F(WebFoldersTest, DynKeepsAnExistingMarker) {
    addOldFile(QStringLiteral("dyn\\orig\\a.html"));
    // The text tells an old marker from a newly made one, which would be empty.
    const QString marker = addNewFile(QStringLiteral("dyn\\orig\\update"), "kept");
    EXPECT_EQ(core_.DoDyn(), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(marker), "kept");
}

TEST_F(WebFoldersTest, DynWithoutAnOrigFolderMakesNoMarker) {
    addOldFile(QStringLiteral("dyn\\a.html"));
    EXPECT_EQ(core_.DoDyn(), ProcedureResult::True);
    EXPECT_FALSE(fs::folderExists(newPath(QStringLiteral("dyn\\orig"))));
    // An empty result text shows that the missing orig folder was not treated as an error.
    EXPECT_EQ(log_.result(), "");
}

// Unlike DoSns, DoDyn makes its target folder without any old counterpart, but it shows no caption
// and leaves no marker.
TEST_F(WebFoldersTest, DynFolderIsPreparedEvenWithoutAnOldOne) {
    addOldFile(QStringLiteral("agent\\a.txt"));
    EXPECT_EQ(core_.DoDyn(), ProcedureResult::True);
    EXPECT_TRUE(fs::folderExists(newPath(QStringLiteral("dyn"))));
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("dyn\\orig\\update"))));
    EXPECT_TRUE(captions_->captions.isEmpty());
}

TEST_F(WebFoldersTest, DynAbortedMakesNoMarker) {
    addOldFile(QStringLiteral("dyn\\orig\\a.html"));
    // This puts the orig folder in the new installation beforehand, so the marker is missing
    // because of the abort and not for want of a folder.
    addNewFile(QStringLiteral("dyn\\orig\\keep.txt"));
    core_.setAbort(true);
    EXPECT_EQ(core_.DoDyn(), ProcedureResult::False);
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("dyn\\orig\\update"))));
}

// A failure names the file in hand in a second warning line.
TEST_F(WebFoldersTest, DynFailureNamesTheFileInHand) {
    const QString source = addOldFile(QStringLiteral("dyn\\sub\\a.html"));
    // A file sits where the folder dyn\sub has to be made, so a.html cannot be copied and the
    // procedure fails with that source in hand.
    addNewFile(QStringLiteral("dyn\\sub"), "a file where the folder should be");
    EXPECT_EQ(core_.DoDyn(), ProcedureResult::False);
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("【WARN】[cZelkFileConvertCore.DoDyn]"));
    EXPECT_TRUE(log.contains("【WARN】ERR_FILE:" + source));
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("dyn\\orig\\update"))));
}

}  // namespace
