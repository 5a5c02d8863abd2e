// A converted settings file or flyer gets its stamp in the same replacement as its converted content: a run
// cut off between two replacements never leaves it converted without its stamp, and nothing needs a sync
// before a stamp that vouches only for its own file.
#include "platform/fs/FileSystem.h"
#include "tests/fileconv/SettingsFiles.h"

#include <QFile>

#include <functional>

namespace {

using settings::ini;

struct StampCase {
    const char* name;
    const char* relative;  // the same below both installations
    const char* oldText;
    const char* newText;
    std::function<ProcedureResult(cZelkFileConvertCore&)> run;
    int replacements;  // of the target, the last one stamped
};

// Found by the test framework through the argument's namespace; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsStampTest : public FileCoreFixture, public ::testing::WithParamInterface<StampCase> {
protected:
    // The hooks are set outside the fixture and capture locals of the test body. Clearing them
    // here covers a body that ends early, for example through an exception, so that a later test
    // does not call into dead locals.
    ~SettingsStampTest() override {
        fs::setSyncHook({});
        fs::setReplaceHook({});
    }
};

TEST_P(SettingsStampTest, TheLastReplacementCarriesTheStampAndNothingIsSyncedBeforeIt) {
    const StampCase& c = GetParam();
    const QString relative = QString::fromUtf8(c.relative);
    const QString target = addNewFile(relative, ini(QString::fromUtf8(c.newText)));
    addOldFile(relative, ini(QString::fromUtf8(c.oldText)));
    QStringList events;
    // Set after both input files are written, so the event list starts empty and holds just what
    // the conversion does.
    fs::setSyncHook([&](const QString& path, int) { events << QStringLiteral("sync ") + path; });
    fs::setReplaceHook([&](const QString& temporary, const QString& replaced) {
        // Replacements of other files are not counted. The target is turned into native form here
        // and in the expected list, so both sides compare the same spelling.
        if (replaced != fs::toNative(target)) return;
        QFile written(temporary);
        // The temporary file holds the content about to take the target's place, so the stamp is
        // judged for each replacement and not from the final file.
        const bool stamped =
            written.open(QIODevice::ReadOnly) && written.readAll().contains("Version_C7Vmr=OK");
        events << QStringLiteral("replace ") + replaced + (stamped ? QStringLiteral(" stamped") : QString());
    });
    ProcedureResult result;
    {
        // The scope closes after "end" is recorded, so a sync held back until its destructor lands
        // behind that mark. A sync during the run would land before it and break the expected
        // sequence.
        fs::DeferredSync scope;
        result = c.run(core_);
        events << QStringLiteral("end");
    }
    fs::setSyncHook({});
    fs::setReplaceHook({});
    ASSERT_EQ(result, ProcedureResult::True);
    EXPECT_TRUE(settings::stamped(target));
    QStringList expected;
    const QString replaced = QStringLiteral("replace ") + fs::toNative(target);
    // Starts at 1 because the last replacement is the stamped one: with 2 replacements the list is
    // plain, stamped, end; with 1 the loop adds nothing.
    for (int i = 1; i < c.replacements; ++i) expected << replaced;
    expected << replaced + QStringLiteral(" stamped") << QStringLiteral("end");
    // Compares only as many events as are expected, so the syncs that follow "end" do not matter,
    // while an extra event before it shifts the list and fails. All recorded events are printed on
    // failure.
    EXPECT_EQ(events.mid(0, expected.size()), expected) << events.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, SettingsStampTest,
    ::testing::Values(
        StampCase{"environment", "system\\sysenv.ini", "[Mailer]\nSmtp=old\n",
                  "[Mailer]\nSmtp=new\nPort=25\n", [](cZelkFileConvertCore& core) { return core.DoSysEnv(); },
                  1},
        StampCase{"step mail", "system\\sysstep.ini", "[Property]\nSendHour=9\n", "[Property]\nSendHour=8\n",
                  [](cZelkFileConvertCore& core) { return core.DoSysStep(); }, 1},
        // The old bytes replace the file first; the stamp comes with the merged sections.
        StampCase{"export", "system\\sysexp1.ini", "[Export]\nColumns=a\n", "[Export]\nNew=1\n",
                  [](cZelkFileConvertCore& core) { return core.DoSysExp(); }, 2},
        StampCase{"search condition", "system\\find\\b5.ini", "[Items]\nArea=1\n", "[Items]\n",
                  [](cZelkFileConvertCore& core) { return core.DoSearchCondition(0); }, 1},
        StampCase{"column layout", "system\\syscolC.ini", "[Cust]\nName=1\n[CustWidth]\nName=120\n",
                  "[Cust]\nName=2\n", [](cZelkFileConvertCore& core) { return core.DoSysCol(); }, 1},
        StampCase{"flyer", "output\\f.adv", "[ADV1]\nTitle=a\n[ADV2]\nImage10=2\n", "[ADV2]\nImage11=7\n",
                  [](cZelkFileConvertCore& core) { return core.DoAdvDoc(); }, 1},
        StampCase{"flyer met by a folder copy", "adv\\f.adv", "[ADV1]\nTitle=a\n[ADV2]\nImage10=2\n",
                  "[ADV2]\nImage11=7\n", [](cZelkFileConvertCore& core) { return core.DoAdv(); }, 1}),
    [](const ::testing::TestParamInfo<StampCase>& info) {
        // Test names cannot hold blanks, so "step mail" is registered as "step_mail".
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

}  // namespace
