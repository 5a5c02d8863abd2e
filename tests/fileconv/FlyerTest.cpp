/*
 * Checks how flyer files (.adv) of an old installation are converted into the new one, by running
 * the core's procedures on small files and reading the results back from disk. A conversion merges
 * the old sections into the target, renumbers image values and leaves a stamp, and the registered
 * action tells a converted flyer (1) from one left alone (0). Stamp, file times and file bytes
 * decide together what a later run does. Flyers are reached through DoAdvDoc directly or through
 * the folder procedures DoAdv and DoOutput, which share the processed lists, so a test that wants
 * a fresh run clears those lists first.
 */
#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "services/cPrivateProfile.h"

namespace {

// The literals are UTF-8 in the source, while the flyers on disk are CP932; without the conversion
// Japanese values such as メイリオ would be read back garbled.
QByteArray ini(const char* text) {
    return text::encodeCp932(QString::fromUtf8(text));
}

// Reads converted flyers back through cPrivateProfile, so the tests compare keys and their order
// rather than raw bytes.
class FlyerTest : public FileCoreFixture {
protected:
    QString newPath(const QString& relative) const { return newFolder_ + QLatin1Char('\\') + relative; }
    // The section's lines as the file holds them.
    static QStringList section(const QString& file, const char* name) {
        cPrivateProfile profile;
        profile.setFileName(file);
        profile.setSectionName(QString::fromUtf8(name));
        QStringList lines = profile.GetSectionValues();
        // Blank lines between sections are no part of the comparison. A section that is missing
        // and one that holds blank lines alone both give an empty list.
        lines.removeAll(QString());
        return lines;
    }
    static bool stamped(const QString& file) {
        cPrivateProfile profile;
        profile.setFileName(file);
        profile.setSectionName(QStringLiteral("Edition"));
        // The key ends in the version mark that the fixture gives the core, C7Vmr; the two must
        // change together.
        profile.setKeyName(QStringLiteral("Version_C7Vmr"));
        return profile.GetString() == "OK";
    }
};

TEST_F(FlyerTest, SectionsAreMergedAndImageNumbersRenumbered) {
    addOldFile(QStringLiteral("output\\f.adv"),
               ini("[C6VMR]\r\nBUG252=0\r\n[ADV1]\r\nTitle=おすすめ\r\nFont=メイリオ\r\nTitle=今月\r\n"
                   "[ADV2]\r\nImage10=3\r\nImage20=24\r\nCaption=a\r\n"
                   "[ADV4]\r\nImage10=\r\nImage11=5\r\n"
                   "[ADV8]\r\nImage10=25\r\nImage11=08\r\nImage12=3a\r\nImage13=4\r\nImage14=23\r\n"
                   "[Other]\r\nNotCarried=1\r\n"));
    // The target is a minute older than the source and has no stamp, so it is open to conversion.
    const QString target = addNewFile(
        QStringLiteral("output\\f.adv"),
        ini("[ADV1]\r\nColor=red\r\nFont=Gothic\r\n[ADV2]\r\nImage11=7\r\nImage21=8\r\nNewKey=n\r\n"
            "[Keep]\r\nA=1\r\n"),
        baseTime().addSecs(-60));
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    // The repeated Title keeps its first place but takes its last value. The old Font wins over
    // the target's Gothic, and Color, which the old file lacks, follows at the end.
    EXPECT_EQ(section(target, "ADV1"), QStringList({"Title=今月", "Font=メイリオ", "Color=red"}));
    // 3 becomes 12 and 24 becomes 9. The old section lacks Image11 and Image21, so they are added
    // empty, and these empty values replace the target's 7 and 8; NewKey survives because the old
    // side has no such key.
    EXPECT_EQ(section(target, "ADV2"),
              QStringList({"Image10=12", "Image20=9", "Caption=a", "Image11=", "Image21=", "NewKey=n"}));
    // An empty Image10 leaves the section's numbers alone.
    EXPECT_EQ(section(target, "ADV4"), QStringList({"Image10=", "Image11=5"}));
    // 25, 08 and 3a all come out as 999: one lies past 24, one has a leading zero, one is not a
    // number. 4 stays 4 and 23 becomes 27. This section is filled up to Image17, where ADV2 gets
    // Image10, 11, 20 and 21.
    EXPECT_EQ(section(target, "ADV8"), QStringList({"Image10=999", "Image11=999", "Image12=999", "Image13=4",
                                                    "Image14=27", "Image15=", "Image16=", "Image17="}));
    // Other exists on the old side and is not carried over; Keep exists on the target side and is
    // not removed.
    EXPECT_TRUE(section(target, "Other").isEmpty());
    EXPECT_EQ(section(target, "Keep"), QStringList({"A=1"}));
    EXPECT_TRUE(stamped(target));
    EXPECT_EQ(registered(*processedTarget_, target)->Action(), 1);
    EXPECT_EQ(captions_->captions.first(), "コンバート中 → チラシ定義ファイル");
    EXPECT_TRUE(log_.log().contains("DoAdvDoc - count:1"));
    EXPECT_TRUE(details_->shown().endsWith("f.adv をコンバートしました。"));
}

TEST_F(FlyerTest, Bug252KeepsTheNumbersButStillAddsMissingKeys) {
    addOldFile(QStringLiteral("adv\\f.adv"),
               ini("[C6VMR]\r\nBUG252=1\r\n[ADV2]\r\nImage10=3\r\nImage20=24\r\n"));
    // With BUG252=1 the values 3 and 24 stay as they are, where the test above turns the same two
    // into 12 and 9.
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    EXPECT_EQ(section(newPath(QStringLiteral("adv\\f.adv")), "ADV2"),
              QStringList({"Image10=3", "Image20=24", "Image11=", "Image21="}));
}

// Anywhere below the old installation, a leading b_ or t_ dropped; Thumbs-like names are not flyers.
TEST_F(FlyerTest, FlyersAnywhereAreConvertedAtTheirRelativePath) {
    // The extension matches in upper case too, and the file name keeps its case in the target.
    addOldFile(QStringLiteral("b_html\\sub\\f.ADV"), ini("[ADV1]\r\nA=1\r\n"));
    addOldFile(QStringLiteral("top.adv"), ini("[ADV1]\r\nB=2\r\n"));
    addOldFile(QStringLiteral("output\\f.adv.bak"), ini("[ADV1]\r\nC=3\r\n"));
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    EXPECT_EQ(section(newPath(QStringLiteral("html\\sub\\f.ADV")), "ADV1"), QStringList({"A=1"}));
    EXPECT_EQ(section(newPath(QStringLiteral("top.adv")), "ADV1"), QStringList({"B=2"}));
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("output\\f.adv.bak"))));
}

TEST_F(FlyerTest, ConvertingAgainWithForceGivesTheSameSections) {
    addOldFile(QStringLiteral("adv\\f.adv"), ini("[ADV2]\r\nImage10=0\r\nImage11=1\r\n"));
    const QString target = newPath(QStringLiteral("adv\\f.adv"));
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    const QByteArray first = fs::readFile(target);
    // Without clearing, the second call would find the flyer already registered and pass over it,
    // and the comparison would prove nothing.
    processedSource_->Clear();
    processedTarget_->Clear();
    core_.setForceOverride(true);
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    // Equal bytes show that force starts again from the old file's numbers and neither renumbers a
    // converted value nor repeats a key or section.
    EXPECT_EQ(fs::readFile(target), first);
}

// The converted file carries the time of its conversion, so a run without force leaves it alone.
TEST_F(FlyerTest, RerunLeavesAConvertedFlyerAlone) {
    addOldFile(QStringLiteral("adv\\f.adv"), ini("[ADV2]\r\nImage10=0\r\n"));
    const QString target = newPath(QStringLiteral("adv\\f.adv"));
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    // The source carries baseTime, so the target has to be newer than that for the second run to
    // leave it alone.
    EXPECT_GT(fs::lastWriteTime(target), baseTime());
    const QByteArray first = fs::readFile(target);
    processedSource_->Clear();
    processedTarget_->Clear();
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(target), first);
    // A flyer left alone is still registered, with action 0.
    EXPECT_EQ(registered(*processedTarget_, target)->Action(), 0);
}

// An unconverted copy left by an earlier version is converted, however new it is.
TEST_F(FlyerTest, RerunConvertsAnUnconvertedCopy) {
    const QByteArray old = ini("[ADV2]\r\nImage10=0\r\n");
    addOldFile(QStringLiteral("adv\\f.adv"), old);
    // An hour newer than its source but byte for byte the same and without a stamp: time alone
    // must not protect it.
    const QString target = addNewFile(QStringLiteral("adv\\f.adv"), old, baseTime().addSecs(3600));
    EXPECT_EQ(core_.DoAdv(), ProcedureResult::True);
    EXPECT_EQ(section(target, "ADV2"), QStringList({"Image10=1", "Image11=", "Image20=", "Image21="}));
    EXPECT_TRUE(stamped(target));
    EXPECT_EQ(registered(*processedTarget_, target)->Action(), 1);
}

// An unstamped flyer of the new installation is converted only while it is still the old one's copy,
// by its bytes or its time; one the user changed in the new version since is left as it is.
TEST_F(FlyerTest, ANewerUnstampedFlyerIsConvertedOnlyWhileItIsACopy) {
    const QByteArray old = ini("[ADV2]\r\nImage10=0\r\n");
    addOldFile(QStringLiteral("output\\copied.adv"), old);
    addOldFile(QStringLiteral("output\\sametime.adv"), old);
    addOldFile(QStringLiteral("output\\edited.adv"), old);
    const QString copied = addNewFile(QStringLiteral("output\\copied.adv"), old, baseTime().addSecs(3600));
    // Here the bytes differ and the time matches, the reverse of copied.adv. The old file's
    // Image10=0 gives the expected 1, so the target's own 4 is overwritten.
    const QString sameTime =
        addNewFile(QStringLiteral("output\\sametime.adv"), ini("[ADV2]\r\nImage10=4\r\n"), baseTime());
    const QByteArray edits = ini("[ADV2]\r\nImage10=7\r\nImage20=8\r\n");
    // Differs from the old file in both bytes and time, so nothing marks it as a copy.
    const QString edited = addNewFile(QStringLiteral("output\\edited.adv"), edits, baseTime().addSecs(3600));

    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    EXPECT_EQ(section(copied, "ADV2"), QStringList({"Image10=1", "Image11=", "Image20=", "Image21="}));
    EXPECT_TRUE(stamped(copied));
    EXPECT_EQ(section(sameTime, "ADV2"), QStringList({"Image10=1", "Image11=", "Image20=", "Image21="}));
    EXPECT_EQ(fs::readFile(edited), edits);
    // The unchanged time shows that the file was not even rewritten with the same content.
    EXPECT_EQ(fs::lastWriteTime(edited), baseTime().addSecs(3600));
    EXPECT_EQ(registered(*processedTarget_, edited)->Action(), 0);
    EXPECT_EQ(registered(*processedTarget_, copied)->Action(), 1);

    // A later folder copy leaves it alone too.
    EXPECT_EQ(core_.DoOutput(), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(edited), edits);
}

// Whichever folder meets a flyer first converts it; the later ones pass over it.
TEST_F(FlyerTest, AFolderCopyConvertsTheFlyersItMeets) {
    addOldFile(QStringLiteral("adv\\f.adv"), ini("[ADV2]\r\nImage10=2\r\n[Other]\r\nX=1\r\n"));
    addOldFile(QStringLiteral("adv\\readme.txt"), "plain");
    EXPECT_EQ(core_.DoAdv(), ProcedureResult::True);
    const QString target = newPath(QStringLiteral("adv\\f.adv"));
    // 2 becomes 11, and Other is gone: the folder procedure converted the flyer instead of copying
    // it, while readme.txt beside it is copied as it is.
    EXPECT_EQ(section(target, "ADV2"), QStringList({"Image10=11", "Image11=", "Image20=", "Image21="}));
    EXPECT_TRUE(section(target, "Other").isEmpty());
    EXPECT_TRUE(stamped(target));
    EXPECT_EQ(fs::readFile(newPath(QStringLiteral("adv\\readme.txt"))), "plain");
    const QByteArray converted = fs::readFile(target);
    // DoOutput runs the flyer conversion over the whole scanned list, so it meets this flyer again
    // although it lies in adv. The lists are not cleared here on purpose.
    EXPECT_EQ(core_.DoOutput(), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(target), converted);
}

TEST_F(FlyerTest, NoFlyerAnswersTrueWithItsCaption) {
    addOldFile(QStringLiteral("output\\a.txt"));
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::True);
    EXPECT_EQ(captions_->shown(), "コンバート中 → チラシ定義ファイル");
    // The caption is set before the flyers are counted, and the count is logged only when there
    // are some.
    EXPECT_FALSE(log_.log().contains("DoAdvDoc - count:"));
}

TEST_F(FlyerTest, AbortStopsBeforeTheFirstFlyer) {
    addOldFile(QStringLiteral("output\\f.adv"), ini("[ADV1]\r\nA=1\r\n"));
    core_.setAbort(true);
    EXPECT_EQ(core_.DoAdvDoc(), ProcedureResult::False);
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("output\\f.adv"))));
    // An abort answers False like a failure does, but writes no error entry into the result text.
    EXPECT_EQ(log_.result(), "");
}

// The output folder: flyers first (registered, so the copy passes over them), CSV files counted but
// neither copied nor described.
TEST_F(FlyerTest, OutputConvertsFlyersThenCopiesWithoutCsv) {
    addOldFile(QStringLiteral("output\\f.adv"), ini("[ADV2]\r\nImage10=24\r\n"));
    // Both b_output and output lead to the new output folder, and the upper-case extension still
    // counts as CSV.
    const QString csv = addOldFile(QStringLiteral("b_output\\list.CSV"), "a,b");
    addOldFile(QStringLiteral("output\\doc.pdf"), "pdf");
    EXPECT_EQ(core_.DoOutput(), ProcedureResult::True);
    EXPECT_EQ(section(newPath(QStringLiteral("output\\f.adv")), "ADV2"),
              QStringList({"Image10=9", "Image11=", "Image20=", "Image21="}));
    EXPECT_EQ(fs::readFile(newPath(QStringLiteral("output\\doc.pdf"))), "pdf");
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("output\\list.CSV"))));
    EXPECT_FALSE(registered(*processedSource_, csv));
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("[cZelkFileConvertCore.DoAdvDoc]"));
    EXPECT_TRUE(log.contains("CSVファイルはコピーされません"));
    // The three are f.adv, list.CSV and doc.pdf: the flyer already converted and the CSV file that
    // is skipped are counted with the rest.
    EXPECT_TRUE(log.contains("DoOutput - count:3"));
    // DoOutput logs its own start before it calls the flyer conversion.
    EXPECT_LT(log.indexOf("[cZelkFileConvertCore.DoOutput]"), log.indexOf("[cZelkFileConvertCore.DoAdvDoc]"));
    for (const QString& detail : details_->captions)
        EXPECT_FALSE(detail.contains("list.CSV")) << detail.toStdString();
    // The folder's caption comes after the flyers' one, so it is the last one shown.
    EXPECT_EQ(captions_->captions.last(), "コピー中 → Outputフォルダ");
    EXPECT_EQ(bar_->shown(), 100);
}

// A failed flyer conversion ends the output folder without an entry of its own and copies nothing.
TEST_F(FlyerTest, OutputStopsWhenTheFlyersFail) {
    addOldFile(QStringLiteral("output\\sub\\f.adv"), ini("[ADV1]\r\nA=1\r\n"));
    addOldFile(QStringLiteral("output\\doc.pdf"), "pdf");
    // A file takes the place of the folder the flyer needs, which makes its conversion fail.
    // doc.pdf does not need that folder, so its absence shows that the copy never began.
    addNewFile(QStringLiteral("output\\sub"), "a file where the folder should be");
    EXPECT_EQ(core_.DoOutput(), ProcedureResult::False);
    EXPECT_FALSE(fs::fileExists(newPath(QStringLiteral("output\\doc.pdf"))));
    // The inner procedure records the error and the outer one just passes False on, so the user
    // reads of it once.
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoAdvDoc]"));
    EXPECT_FALSE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoOutput]"));
    EXPECT_FALSE(captions_->captions.contains("コピー中 → Outputフォルダ"));
}

TEST_F(FlyerTest, OutputWithoutAnOutputFolderStillConvertsFlyers) {
    addOldFile(QStringLiteral("html\\f.adv"), ini("[ADV1]\r\nA=1\r\n"));
    EXPECT_EQ(core_.DoOutput(), ProcedureResult::True);
    // The flyer lies in html, so the conversion inside DoOutput must run before a missing output
    // folder ends the procedure.
    EXPECT_TRUE(stamped(newPath(QStringLiteral("html\\f.adv"))));
    EXPECT_FALSE(log_.log().contains("DoOutput - count:"));
}

}  // namespace
