/*
 * Builds an old and a new installation on disk, opens their databases and hands them to the core,
 * so that a derived test can call the core's procedures at once. The order matters: the generator
 * must have written the files before they can be opened, and the core takes the opened databases.
 * A test then prepares or inspects data through the same members that were given to the core, and
 * reads its messages from the log capture.
 */
#pragma once

#include "dbconv/cZelkDbConvertCore.h"
#include "platform/jet/DbEngine.h"
#include "services/cGroupItems.h"
#include "services/cProcessProgress.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <gtest/gtest.h>
#include <memory>

// A generated installation pair with three branches, the core wired to its five databases as the
// driver wires it, at edition 2.
class GeneratedPairFixture : public ::testing::Test {
protected:
    static constexpr int kBranches = 3;

    // A derived fixture with its own SetUp has to call this one first, or its databases are not
    // open.
    void SetUp() override {
        GeneratorOptions options;
        options.oldFolder = temp_.windows() + "old";
        options.newFolder = temp_.windows() + "new";
        options.branches = kBranches;
        InstallationGenerator::run(options);
        const QString oldPassword = ";pwd=" + Conventions::oldPassword();
        const QString newPassword = ";pwd=" + Conventions::newPassword();
        oldDb_ = jet::OpenDatabase(options.oldFolder + "\\" + Conventions::oldMainDatabase(), oldPassword);
        newDb_ = jet::OpenDatabase(options.newFolder + "\\" + Conventions::newMainDatabase(), newPassword);
        oldMailDb_ =
            jet::OpenDatabase(options.oldFolder + "\\" + Conventions::oldMailDatabase(), oldPassword);
        newMailDb_ =
            jet::OpenDatabase(options.newFolder + "\\" + Conventions::newMailDatabase(), newPassword);
        convertDb_ = jet::OpenDatabase(options.newFolder + "\\" + Conventions::supportDatabase(), ";pwd=");
        core_.setOldDatabase(oldDb_);
        core_.setNewDatabase(newDb_);
        core_.setOldMailDatabase(oldMailDb_);
        core_.setNewMailDatabase(newMailDb_);
        core_.setConvertDatabase(convertDb_);
        core_.setProcessProgress(std::make_shared<cProcessProgress>([] {}));
        core_.setOldApplicationFiles(std::make_shared<cGroupItems>());
        core_.setProcessedSourceFiles(std::make_shared<cGroupItems>());
        core_.setProcessedTargetFiles(std::make_shared<cGroupItems>());
        core_.setOldApplicationPath(options.oldFolder);
        core_.setConvertEdition(2);
    }

    // Declared first because members are destroyed in reverse order: the core and the databases go
    // before the folder holding their files. log_ also needs its path during construction.
    TempDir temp_;
    LogCapture log_{temp_.windows()};
    jet::Database oldDb_;
    jet::Database newDb_;
    jet::Database oldMailDb_;
    jet::Database newMailDb_;
    jet::Database convertDb_;
    cZelkDbConvertCore core_;
};
