#pragma once

#include "services/ResultLines.h"
#include "tests/app/WizardFixture.h"
#include "tools/mkinstall/InstallationGenerator.h"

// The whole program over a generated pair of three-branch installations: the wizard with the live
// profile, the login against the old database and the driver with the real cores.
class GeneratedPairWizardFixture : public WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        GeneratorOptions options;
        options.oldFolder = root_.windows() + "old";
        options.newFolder = root_.windows() + "new";
        options.branches = 3;
        options.zoneEdges = zoneEdges_;
        report_ = InstallationGenerator::run(options);
        SetProgramFolder(options.newFolder);
        context_.initializeSettings = mSettings::InitializeSettings;
    }

    // The old folder (below the pair's root) chosen and the administrator logged in: the options page.
    void toOptionsPage(const QString& old = "old") {
        open();
        next();
        choose({root_.windows() + old});
        next();
        control<QLineEdit>("txtLogin")->setText(report_.adminName);
        control<QLineEdit>("txtPassword")->setText(report_.adminPassword);
        next();
        ASSERT_EQ(wizard_->activePage(), 4) << box_->prompts().join(" / ").toStdString();
    }

    // A whole run with the options the wizard proposes, which ends in `state`; the wizard is closed
    // after it.
    void runWizard(fConvertWizardEx::ResultState state = fConvertWizardEx::Done, const QString& old = "old") {
        ASSERT_NO_FATAL_FAILURE(toOptionsPage(old));
        next();
        next();
        ASSERT_EQ(wizard_->activePage(), 6);
        ASSERT_EQ(wizard_->resultState(), state) << box_->prompts().join(" / ").toStdString() << "\n"
                                                 << ResultText().Text().toStdString();
        wizard_.reset();
    }

    // An entry the scan left out as the result text names it: its reason, then, where both do not fit
    // one line, its path below it two blanks in, a path wider than that reading on in the next lines.
    static QString leftOutEntry(const QString& reason, const QString& path, const QString& newline) {
        if (ResultLines::Fits(reason + path)) return reason + path;
        return reason + newline + ResultLines::Fold(path, QStringLiteral("  ")).join(newline);
    }

    bool zoneEdges_ = false;  // dates on the days clocks moved in the first rows of each table
    TempDir root_;
    GeneratorReport report_;
};
