// Every folder procedure over a generated pair of installations with several branches: the new tree
// holds exactly what the rules say, the rewritten texts are right, and a second run changes nothing.
#include "fileconv/cZelkFileConvertCore.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/jet/DbEngine.h"
#include "platform/regexp/RegExp.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/cPrivateProfile.h"
#include "services/cProcessProgress.h"
#include "tests/db/PrintQString.h"
#include "tests/fakes/FakeMessageBox.h"
#include "tests/fileconv/SettingsFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QSet>

namespace {

// The UTF-8 byte order mark. rewritten() puts it in front of a template it has changed, and the
// SNS test looks for it at the start of the converted file.
const QByteArray kBom("\xEF\xBB\xBF");

// What a folder run must do with one old file.
struct Expectation {
    // Rewritten: copied, then changed in place (its text is checked by its own test).
    enum Kind { Copied, Rewritten, Converted, Excluded, Unchecked } kind;
    // Also set for Rewritten and for the CSV presets among the Unchecked files. It stays empty for
    // Unchecked files of the system folder, so the tree test adds no target for those.
    QString target;  // below the program folder, for Copied and Converted
    // For an excluded file the text is also the key under which the tree test counts it, and two
    // of these texts are repeated there word for word. Rewording one means changing both places.
    QString rule;    // why, for Excluded and Unchecked
};

// The pattern is searched for in the text without regard to case, so a pattern that must cover the
// whole path needs its own ^ and $.
bool matches(const QString& text, const QString& pattern) {
    rx::RegExp regExp;
    regExp.setIgnoreCase(true);
    regExp.setPattern(pattern);
    return regExp.Test(text);
}

// The old first folder without its "b_" or "t_".
QString withoutPrefix(const QString& relative) {
    // Both prefixes are two characters long, so "b_agent\x.txt" becomes "agent\x.txt". The pattern
    // asks for a backslash, which leaves a file lying directly in the old folder, such as
    // "b_x.ini", with its full name.
    if (matches(relative, R"(^(?:b_|t_)[^\\]*\\)")) return relative.mid(2);
    return relative;
}

// Generates one pair of installations and converts it twice before the first test; the tests then
// only compare the stored snapshots, processed lists and files on disk. Because they share this
// state, a test must not change the new tree, or the result would depend on the order of the
// tests.
class FolderMigrationEndToEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temp_ = new TempDir;
        GeneratorOptions options;
        options.oldFolder = temp_->windows() + "old";
        options.newFolder = temp_->windows() + "new";
        options.branches = 3;
        InstallationGenerator::run(options);
        // The generated new installation already holds files of its own. This snapshot has to come
        // before the first run so that the tree test can tell them from files the run wrote.
        before_ = new QMap<QString, QByteArray>(snapshot(newRoot()));
        scanned_ = scan();
        // Has to be set before runAll, since the procedures work on the program folder, and it
        // stays the same for both runs.
        SetProgramFolder(newRoot());
        first_ = new Run(runAll());
        settings::markRunDone(newRoot());
        // Taken after markRunDone, so whatever that call writes belongs to the state the second
        // run starts from and is not mistaken for a change made by that run.
        afterFirst_ = new QMap<QString, QByteArray>(snapshot(newRoot()));
        second_ = new Run(runAll());
        afterSecond_ = new QMap<QString, QByteArray>(snapshot(newRoot()));
        // The program folder is process-wide state; clearing it keeps this pair of installations
        // from leaking into suites that run later in the same process.
        SetProgramFolder(QString());
    }
    static void TearDownTestSuite() {
        delete first_;
        delete second_;
        delete before_;
        delete afterFirst_;
        delete afterSecond_;
        // The scan is held by a static shared pointer, not by a raw one like its neighbours, so it
        // is released with reset and not with delete.
        scanned_.reset();
        delete temp_;
    }

    // Neither root ends in a backslash. Callers therefore add one when they build a path and cut
    // size() + 1 characters to get a relative one.
    static QString oldRoot() { return temp_->windows() + "old"; }
    static QString newRoot() { return temp_->windows() + "new"; }

    // Bytes and time of every file below the folder, keyed by its relative path in lower case (the
    // file layer resolves names without regard to case).
    static QMap<QString, QByteArray> snapshot(const QString& root) {
        QMap<QString, QByteArray> files;
        fs::walkTree(root, [&](const QString& folder) {
            for (const QString& name : fs::listFiles(folder)) {
                const QString path = folder + "\\" + name;
                // Content and time are joined into one value, so a single comparison notices a
                // change of either. With the root "C:\t\new", the file "C:\t\new\Sub\A.txt" gets
                // the key "sub\a.txt". Qt::ISODate writes whole seconds, so smaller differences in
                // time do not count.
                files[path.mid(root.size() + 1).toLower()] =
                    fs::readFile(path) + fs::lastWriteTime(path).toString(Qt::ISODate).toUtf8();
            }
            return true;
        });
        return files;
    }

    // The folders the source scan lists: the old folder itself and its data folders.
    static cGroupItemsPtr scan() {
        cGroupItemsPtr all;
        cFileUtilities().ListFolderTree(oldRoot(), all, QString());
        // The two raw strings join at "temp|" and "placement", so there is no empty alternative.
        // Nothing anchors the end of a folder name: "old\system\output" passes through its
        // beginning, and so does a longer name such as "old\plan2". The last alternative lets the
        // old folder itself through, with or without a closing backslash.
        const QString dataFolders =
            "^" + cFileUtilities::EscapeRegExp(oldRoot()) +
            R"((?:\\(?:b_|t_)?(?:agent|db|draw|html|icon|jpeg|log|mail\d{0,}|output|plan|reins|system|temp|)"
            R"(placement|dyn|sns|plugin|adv|inquiry|filemanager|custfilemanager|zipup)|\\?$))";
        const cGroupItemsPtr listed = std::make_shared<cGroupItems>();
        for (const cGroupItemPtr& group : *all) {
            if (!matches(group->Name(), dataFolders)) continue;
            // The kept folders go into a new list, file names and values included, and the full
            // listing is left untouched. Group and file names are full paths, which the tests rely
            // on when they cut off the old root.
            const cGroupItemPtr copy = listed->Add(QString(), group->Name());
            for (const cSubItemPtr& file : group->cSubItems())
                copy->cSubItems().Add(QString(), file->Name())->setValue(file->Value());
        }
        return listed;
    }

    // The outcome of one pass over the procedures. The two lists are created here and shared with
    // the core through setProcessedSourceFiles and setProcessedTargetFiles, so they can still be
    // read after the core is gone.
    struct Run {
        QMap<QString, ProcedureResult> results;
        cGroupItemsPtr source = std::make_shared<cGroupItems>();
        cGroupItemsPtr target = std::make_shared<cGroupItems>();
        QString log;
        QString resultText;
    };

    // The procedures in the order of the driver's keys, then the mail and log stages.
    static Run runAll() {
        // Declared before the log capture that uses it, and so destroyed after it. The texts are
        // copied into the Run before either goes out of scope.
        TempDir logFolder;
        LogCapture log(logFolder.windows());
        const auto box = FakeMessageBox::install();
        Run run;
        cZelkFileConvertCore core;
        // The same object seen through the driver's interface. Most procedures are called this
        // way, so a method of the core that no longer overrides the interface's method is not
        // reached and shows up in the results.
        IFileConvertCore& driverView = core;
        core.setProcessProgress(std::make_shared<cProcessProgress>([] {}));
        // Both runs get the same scan of the old folder, so a difference between them can come
        // only from what the first run left in the new installation.
        core.setOldApplicationFiles(scanned_);
        core.setProcessedSourceFiles(run.source);
        core.setProcessedTargetFiles(run.target);
        // Wired as the driver's system stage wires it.
        core.setOldDatabase(jet::OpenDatabase(oldRoot() + "\\" + Conventions::oldMainDatabase(),
                                              ";pwd=" + Conventions::oldPassword()));
        core.setNewDatabase(jet::OpenDatabase(newRoot() + "\\" + Conventions::newMainDatabase(),
                                              ";pwd=" + Conventions::newPassword()));
        core.setConvertDatabase(
            jet::OpenDatabase(newRoot() + "\\" + Conventions::supportDatabase(), ";pwd="));
        core.setSystemName("＠harbel-Velmor");
        core.setOldApplicationPath(oldRoot());
        core.setConvertEdition(2);
        // The mark becomes part of the stamp key: the tree test expects "Version_C7Vmr=OK" in the
        // Edition section of a converted flyer.
        core.setVersionMark("C7Vmr");
        driverView.InitPropertySql();
        // The procedures run in the order of this table. The lambdas capture the core by
        // reference, so they must be called before runAll returns. There are 24 entries, a number
        // that EveryProcedureFinishes checks; adding a procedure means raising it there.
        const std::pair<const char*, std::function<ProcedureResult()>> procedures[] = {
            {"system", [&] { return driverView.DoSystem(); }},
            {"dyn_srv", [&] { return core.DoDyn_srv(); }},
            {"twitter", [&] { return core.DoTwitter(); }},
            {"draw", [&] { return driverView.DoDraw(false); }},
            {"html", [&] { return driverView.DoHtml(false); }},
            {"icon", [&] { return driverView.DoIcon(); }},
            {"plan", [&] { return driverView.DoPlan(); }},
            {"output", [&] { return driverView.DoOutput(); }},
            {"reins", [&] { return driverView.DoReins(); }},
            {"agent", [&] { return driverView.DoAgent(); }},
            {"jpeg", [&] { return driverView.DoJpeg(false); }},
            {"temp", [&] { return driverView.DoTemp(false); }},
            {"placement", [&] { return driverView.DoPlacement(); }},
            {"adv", [&] { return driverView.DoAdv(); }},
            {"sns", [&] { return driverView.DoSns(); }},
            {"plugin", [&] { return driverView.DoPlugin(); }},
            {"db", [&] { return driverView.DoDb(); }},
            {"dyn", [&] { return driverView.DoDyn(); }},
            {"inquiry", [&] { return driverView.DoInquiry(); }},
            {"filemanager", [&] { return driverView.DoFileManager(); }},
            {"custfilemanager", [&] { return driverView.DoCustFileManager(); }},
            {"zipup", [&] { return driverView.DoZipup(); }},
            {"mail", [&] { return driverView.DoMail(); }},
            {"log", [&] { return driverView.DoLog(); }},
        };
        // Results are stored by key, so a key used twice would overwrite the earlier result and
        // lower the count. The map sorts by key, so failures are listed alphabetically and not in
        // call order.
        for (const auto& [key, procedure] : procedures) run.results[key] = procedure();
        run.log = log.log();
        run.resultText = log.result();
        SetMessageBoxService(nullptr);
        return run;
    }

    // The rules of the folder keys, first that applies.
    static Expectation expect(const QString& relative) {
        const QString name = relative.section('\\', -1);
        // For "b_Mail2\x.dat" this gives "mail2". For a file directly in the old folder it gives
        // the file name itself, which is why inFolder is tested before the folder names are
        // compared.
        const QString folder = withoutPrefix(relative).section('\\', 0, 0).toLower();
        const bool inFolder = relative.contains('\\');
        const auto copied = [&](const QString& target) {
            return Expectation{Expectation::Copied, target, {}};
        };
        const auto excluded = [](const char* rule) { return Expectation{Expectation::Excluded, {}, rule}; };
        // Stands first because the folder rules below would otherwise report this file as copied
        // in folders they take whole, such as plan or agent.
        if (name.compare("thumbs.db", Qt::CaseInsensitive) == 0) return excluded("Thumbs.db is never copied");
        // Comes before the folder rules, so a flyer is expected to be converted wherever it lies:
        // "b_output\1\x.adv" goes to "output\1\x.adv" and is not treated as a plain copy of the
        // output folder.
        if (matches(relative, R"(\.adv$)"))
            return Expectation{Expectation::Converted, withoutPrefix(relative), {}};
        // Presets anywhere in the tree are the system folder's last step, converted in place of a copy.
        if (matches(relative, R"(\.set\d*$)"))
            return Expectation{Expectation::Unchecked, withoutPrefix(relative),
                               "CSV output presets, checked by their own tests"};
        if (!inFolder) {
            // These two files belong to the dyn_srv and twitter procedures. The caller expects the
            // TweetSettings.xml text to be rewritten as well, although it counts as Copied here.
            if (matches(relative, R"(^(dyn_srv\.ini|TweetSettings\.xml)$)")) return copied(relative);
            return excluded("no key copies other files of the old folder");
        }
        // No target is given, so the tree test neither looks for these files nor knows their
        // names. Its last loop lets changes below the system folder pass by a pattern of its own.
        if (folder == "system")
            return Expectation{Expectation::Unchecked, {}, "settings files, checked by their own tests"};
        const QString plain = withoutPrefix(relative);
        const bool prefixed = plain != relative;
        // These two extensions are taken from any data folder, prefixed or not, before the
        // narrower rules apply: "draw\x.dcf" is copied although the draw rule would leave it out.
        if (matches(relative, R"(\.(dcf|ems)$)")) return copied(plain);
        if (folder == "draw") {
            // Digits followed by "p3.txt" directly in the folder, such as "draw\12p3.txt".
            if (matches(plain, R"(^draw\\\d+p3\.txt$)")) return copied(plain);
            return excluded("draw: only the p3 lists and the drawings");
        }
        if (folder == "html" || folder == "jpeg") {
            // Picture folders have a number or "a" as their name, for jpeg also "drw", and for
            // html they may lie below kaiin: "html\kaiin\12\x.jpg" counts, "html\option\x.jpg"
            // does not.
            const bool images = matches(plain, R"(^(html\\(kaiin\\)?(\d+|a)|jpeg\\(\d+|a|drw))\\)");
            // In the last two alternatives the "a" only has to begin a folder or file name, so
            // "html\12\abc.egg" is left out just like a file inside the folder "a".
            if (images && matches("\\" + plain,
                                  R"(\\a\\applet\.ear$|\\a\\e3D\.jar$|\\(a).*?\.egg$|\\(a).*?pax\.html$)"))
                return excluded("html and jpeg: the EGG and applet files");
            if (images) return copied(plain);
            // HTML pages directly in html, html\kaiin or html\mail, or below an "i" or "syousai"
            // folder in one of them. "html\mail\i\1.html" is left out, while "html\option\a.html"
            // is copied. The patterns begin with html, so pages in jpeg are copied.
            const bool recreated =
                matches(plain, R"(\.html$)") && (matches(plain, R"(^html\\((kaiin|mail)\\)?[^\\]*$)") ||
                                                 matches(plain, R"(^html\\((kaiin|mail)\\)?(i|syousai)\\)"));
            if (recreated) return excluded("html: pages the new installation makes again");
            if (matches(plain, R"(^html\\option\\css\\content\.css$)"))
                return Expectation{Expectation::Rewritten, plain, {}};
            return copied(plain);
        }
        if (folder == "temp") {
            // The template may lie at any depth below temptou, and the pattern stops after the
            // letters, so "designtemplate_h_tz.html" matches whatever its ending.
            if (matches(plain, R"(^temp\\temptou\\.*designtemplate_(tz|h_tk|h_tz|h_tp|tk|tp))"))
                return Expectation{Expectation::Rewritten, plain, {}};
            return copied(plain);
        }
        if (folder == "log") {
            // The folder loses its prefix but the file keeps its own: "b_log\b_2000-01.log" is
            // expected at "log\b_2000-01.log". A log without one of the three letter prefixes is
            // left out.
            if (matches(relative, R"(^(?:b_|t_)?log\\(?:c_|b_|t_)2000-.*?\.log$)")) return copied(plain);
            return excluded("log: only the dated logs");
        }
        if (matches(folder, R"(^mail\d*$)")) return copied(plain);
        if (folder == "icon") {
            if (name.compare("cc_iclib.dll", Qt::CaseInsensitive) == 0)
                return excluded("icon: the icon library");
            return copied(plain);
        }
        // These folders are taken whole, and a b_ or t_ variant is merged into the plain folder.
        for (const char* key : {"plan", "reins", "agent", "placement"})
            if (folder == key) return copied(plain);
        if (folder == "output") {
            // Flyers and presets in this folder were already dealt with above, so this decides
            // only about what remains.
            if (matches(relative, R"(\.csv$)")) return excluded("output: exported CSV lists");
            return copied(plain);
        }
        // The folders handled from here on are taken under their plain name only, so "b_sns\x.xml"
        // is left out. Past this line plain and relative are equal, and the rules may use relative
        // as the target.
        if (prefixed) return excluded("the folder takes no b_ or t_");
        if (folder == "plugin" && matches(relative, R"(^plugin\\youtube(data|mov|pic)\\)"))
            return excluded("plugin: the video folders");
        if (folder == "zipup" && matches(relative, R"(\.zip$)")) return excluded("zipup: archives");
        if (folder == "db") {
            // Two databases are carried over as files; the rest of the folder is left out here
            // because its contents are converted by table.
            if (matches(relative, R"(^db\\(GoogleCalenderDB|StepmailLogDB)\.mdb$)")) return copied(relative);
            return excluded("db: the databases are converted table by table");
        }
        for (const char* key :
             {"adv", "sns", "plugin", "dyn", "inquiry", "filemanager", "custfilemanager", "zipup"})
            if (folder == key) return copied(relative);
        // Reached by folders whose name merely begins like a data folder. The scan lets "plan2"
        // through, but no comparison above equals it. The tree test requires at least one such
        // file.
        return excluded("no folder key selects it");
    }

    static QString oldPath(const QString& relative) { return oldRoot() + "\\" + relative; }
    static QString newPath(const QString& relative) { return newRoot() + "\\" + relative; }

    // What the tag rewrite makes of a template's bytes: the bytes outside the tags stay as they were.
    static QByteArray rewritten(QByteArray bytes, const char* delimiter) {
        // Only names enclosed by the delimiter on both sides are changed: with "%", "%元付業者TEL%"
        // becomes "%元付業者Tel%", while the bare word stays. The flag is needed because a template
        // without such a tag must come back byte for byte, without a mark added. A mark already
        // present is not doubled.
        bool changed = false;
        for (const char* agent : {"元付業者", "客付業者"}) {
            for (const auto& [from, to] : {std::pair{"TEL", "Tel"}, std::pair{"FAX", "Fax"}}) {
                const QByteArray search = QByteArray(delimiter) + agent + from + delimiter;
                if (!bytes.contains(search)) continue;
                bytes.replace(search, QByteArray(delimiter) + agent + to + delimiter);
                changed = true;
            }
        }
        if (!changed) return bytes;
        return bytes.startsWith(kBom) ? bytes : kBom + bytes;
    }

    // The action a processed list holds for the path; -1 when it holds none.
    static int registeredAction(const cGroupItems& list, const QString& path) {
        // The lists are grouped by folder, and entries carry their full path, so the folder part
        // finds the group and the whole path finds the file. The tests expect 1 for a file handled
        // in the run and 0 for one left alone.
        const cGroupItemPtr group = list.FindItem(1, path.section('\\', 0, -2));
        const cSubItemPtr entry = group ? group->cSubItems().FindItem(1, path) : nullptr;
        return entry ? entry->Action() : -1;
    }

    // Blank lines are dropped so that spacing between sections does not matter, but the order of
    // the remaining lines is kept and counts in the comparisons.
    static QStringList section(const QString& file, const char* name) {
        cPrivateProfile profile;
        profile.setFileName(file);
        profile.setSectionName(name);
        QStringList lines = profile.GetSectionValues();
        lines.removeAll(QString());
        return lines;
    }

    // The suite-level state has to be static because SetUpTestSuite runs without a test object.
    // Pointers delay the creation of the folders and runs until the suite really starts.
    static TempDir* temp_;
    static cGroupItemsPtr scanned_;
    static QMap<QString, QByteArray>* before_;
    static QMap<QString, QByteArray>* afterFirst_;
    static QMap<QString, QByteArray>* afterSecond_;
    static Run* first_;
    static Run* second_;
};

TempDir* FolderMigrationEndToEndTest::temp_ = nullptr;
cGroupItemsPtr FolderMigrationEndToEndTest::scanned_;
QMap<QString, QByteArray>* FolderMigrationEndToEndTest::before_ = nullptr;
QMap<QString, QByteArray>* FolderMigrationEndToEndTest::afterFirst_ = nullptr;
QMap<QString, QByteArray>* FolderMigrationEndToEndTest::afterSecond_ = nullptr;
FolderMigrationEndToEndTest::Run* FolderMigrationEndToEndTest::first_ = nullptr;
FolderMigrationEndToEndTest::Run* FolderMigrationEndToEndTest::second_ = nullptr;

// Every procedure exists and finishes: one answering Missing (a lost override) fails here.
TEST_F(FolderMigrationEndToEndTest, EveryProcedureFinishes) {
    for (auto it = first_->results.cbegin(); it != first_->results.cend(); ++it)
        EXPECT_EQ(it.value(), ProcedureResult::True) << it.key().toStdString();
    // Guards against a procedure dropped from the table, which the loop above could not notice.
    EXPECT_EQ(first_->results.size(), 24);
    EXPECT_FALSE(first_->resultText.contains("【Err.Number】")) << first_->resultText.toStdString();
}

// Every old file is copied or converted to its place, or left out by a named rule; nothing else
// appears in the new installation.
TEST_F(FolderMigrationEndToEndTest, TheNewTreeHoldsWhatTheRulesSay) {
    // Targets are kept in lower case because the snapshot keys are, so the last loop can look them
    // up directly.
    QSet<QString> targets;
    QMap<QString, int> excludedByRule;
    for (const cGroupItemPtr& group : *scanned_) {
        for (const cSubItemPtr& file : group->cSubItems()) {
            const QString relative = file->Name().mid(oldRoot().size() + 1);
            const Expectation expected = expect(relative);
            const std::string what = relative.toStdString();
            // Excluded and Unchecked files leave through continue and skip the check of the
            // processed list after the switch. The other kinds break and must be registered there
            // with action 1.
            switch (expected.kind) {
                case Expectation::Excluded:
                    ++excludedByRule[expected.rule];
                    continue;
                case Expectation::Unchecked:
                    if (!expected.target.isEmpty()) targets.insert(expected.target.toLower());
                    continue;
                case Expectation::Copied: {
                    targets.insert(expected.target.toLower());
                    // Fatal, because reading a missing target would only add misleading
                    // differences in text and time.
                    ASSERT_TRUE(fs::fileExists(newPath(expected.target))) << what;
                    const QByteArray source = fs::readFile(file->Name());
                    QByteArray wanted = source;
                    // The only copied files whose text may differ are the SNS templates, directly
                    // in sns or deeper, and the tweet settings. Their tags use different
                    // delimiters, "%" and "@".
                    if (matches(relative, R"(^sns\\(.*\\)?snsTemplate\.xml$)"))
                        wanted = rewritten(source, "%");
                    if (relative == "TweetSettings.xml") wanted = rewritten(source, "@");
                    EXPECT_EQ(fs::readFile(newPath(expected.target)), wanted) << what;
                    // The old time must be kept even where the text was rewritten.
                    EXPECT_EQ(fs::lastWriteTime(newPath(expected.target)), fs::lastWriteTime(file->Name()))
                        << what;
                    break;
                }
                case Expectation::Rewritten:
                    targets.insert(expected.target.toLower());
                    ASSERT_TRUE(fs::fileExists(newPath(expected.target))) << what;
                    EXPECT_EQ(fs::lastWriteTime(newPath(expected.target)), fs::lastWriteTime(file->Name()))
                        << what;
                    break;
                case Expectation::Converted: {
                    targets.insert(expected.target.toLower());
                    ASSERT_TRUE(fs::fileExists(newPath(expected.target))) << what;
                    if (matches(relative, R"(\.adv$)")) {
                        // The whole section is compared, so a second stamp or a leftover line
                        // fails as well as a missing stamp.
                        EXPECT_EQ(section(newPath(expected.target), "Edition"),
                                  QStringList{"Version_C7Vmr=OK"})
                            << what;
                    }
                    break;
                }
            }
            EXPECT_EQ(registeredAction(*first_->target, newPath(expected.target)), 1) << what;
        }
    }
    // These counts make sure that the generated installation really contains files for both rules;
    // without such files the exclusions would pass untested.
    EXPECT_GT(excludedByRule.value("output: exported CSV lists"), 0);
    EXPECT_GT(excludedByRule.value("no folder key selects it"), 0);
    // Nothing appears that no rule asked for.
    for (auto it = afterFirst_->cbegin(); it != afterFirst_->cend(); ++it) {
        // For a key absent from the first snapshot value() returns an empty array, which cannot
        // equal an entry holding a time, so a new file gets past this line just like a changed
        // one.
        if (before_->value(it.key()) == it.value()) continue;
        if (targets.contains(it.key())) continue;
        // This file has no old counterpart and is therefore named by itself. The next test
        // requires it to exist.
        if (it.key() == "dyn\\orig\\update") continue;
        // The system folder's files, and the search-form states found anywhere, keep their folders.
        if (matches(it.key(), R"(^(b_|t_)?system\\|searchformstate\.xml$)")) continue;
        ADD_FAILURE() << "unexpected " << it.key().toStdString();
    }
}

TEST_F(FolderMigrationEndToEndTest, ConvertedTextsOfAFlyerAndAnSnsTemplate) {
    const QString flyer = newPath("output\\1\\Flyer1.ADV");
    // Order counts here: the keys with empty values follow the ones with numbers. Image20 must be
    // 9 in this flyer, while the flyer of the second branch must show 24 for the same key.
    EXPECT_EQ(section(flyer, "ADV2"), QStringList({"Image10=2", "Image20=9", "Image11=", "Image21="}));
    EXPECT_EQ(section(flyer, "ADV4"), QStringList({"Image10=13", "Image11=999", "Image13=11", "Image12=",
                                                   "Image20=", "Image21=", "Image22=", "Image23="}));
    EXPECT_EQ(section(flyer, "ADV8"), QStringList({"Image10=", "Image12=3"}));
    // Holds both for a section that is gone and for one with nothing but blank lines.
    EXPECT_TRUE(section(flyer, "Print").isEmpty());
    // The second branch asks for its numbers to be kept.
    EXPECT_EQ(section(newPath("output\\2\\Flyer2.ADV"), "ADV2"),
              QStringList({"Image10=2", "Image20=24", "Image11=", "Image21="}));

    const QByteArray sns = fs::readFile(newPath("sns\\custom\\snsTemplate.xml"));
    EXPECT_TRUE(sns.startsWith(kBom));
    EXPECT_TRUE(sns.contains("%客付業者Tel%"));
    EXPECT_TRUE(sns.contains("%元付業者Fax%"));
    // These bytes are not valid UTF-8, so decoding the template and encoding it again would damage
    // them. They must survive although tags in the same file were replaced. The length is passed
    // explicitly to the array.
    EXPECT_TRUE(sns.contains(QByteArray("\x95\x5C\x8E\xA6", 4)));
    // Another file in sns must stay byte for byte, without a mark, since only the templates are
    // rewritten.
    EXPECT_EQ(fs::readFile(newPath("sns\\settings.xml")), fs::readFile(oldPath("sns\\settings.xml")));
    EXPECT_TRUE(fs::fileExists(newPath("dyn\\orig\\update")));
}

// The design templates are rewritten by the temp folder's procedure.
TEST_F(FolderMigrationEndToEndTest, ConvertedTextOfADesignTemplate) {
    const QByteArray page = fs::readFile(newPath("temp\\temptou\\designtemplate_h_tz.html"));
    EXPECT_TRUE(page.contains("%GoogleAnalytics%"));
    // Needed beside the check above, which would also pass if the old spelling were still present
    // next to the new one.
    EXPECT_FALSE(page.contains("%GoogleAnlytics%"));
    EXPECT_TRUE(page.contains("z_toulist.css"));
}

// A second run without forced overwriting finds everything done and changes nothing.
TEST_F(FolderMigrationEndToEndTest, ASecondRunChangesNothing) {
    // A procedure that finds its work done must still answer True and not report a failure.
    EXPECT_EQ(second_->results, first_->results);
    for (auto it = afterFirst_->cbegin(); it != afterFirst_->cend(); ++it)
        EXPECT_EQ(afterSecond_->value(it.key()), it.value()) << it.key().toStdString();
    // The loop walks the first snapshot only and would miss an added file; comparing the keys
    // catches it.
    EXPECT_EQ(afterSecond_->keys(), afterFirst_->keys());
    // Nothing is copied or converted again: every entry of the second run is registered as left alone.
    for (const cGroupItemPtr& group : *second_->target)
        for (const cSubItemPtr& entry : group->cSubItems())
            EXPECT_EQ(entry->Action(), 0) << entry->Name().toStdString();
}

}  // namespace
