/*
 * Pins down when InstallationGenerator::run may write into its two target folders. Bad options or
 * folders must end in a std::runtime_error with no main database written, while a second run over
 * an earlier installation needs overwrite to be set. Each run works below a TempDir, and refused()
 * turns the exception into a yes or no.
 */
#include "platform/fs/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

struct Refusal {
    const char* name;
    // Receives root with its closing separator and options that already name both folders, then
    // brings about the one condition under test.
    std::function<void(const QString& root, GeneratorOptions& options)> arrange;
};

// Really runs the generator, so a false return means that the run went through. Only
// std::runtime_error counts as a refusal; another exception type leaves the helper and fails the
// test.
bool refused(const GeneratorOptions& options) {
    try {
        InstallationGenerator::run(options);
    } catch (const std::runtime_error&) {
        return true;
    }
    return false;
}

}  // namespace

// Every refusal leaves what was there untouched and writes nothing.
TEST(TargetFolderTest, RefusesWhatItMustNotWriteInto) {
    const Refusal cases[] = {
        {"old folder not empty",
         [](const QString& root, GeneratorOptions&) {
             fs::createFolderPath(root + "old");
             fs::writeFile(root + "old\\keep.txt", "mine");
         }},
        {"new folder not empty, overwrite without an installation there",
         [](const QString& root, GeneratorOptions& o) {
             fs::createFolderPath(root + "new\\db");
             fs::writeFile(root + "new\\db\\keep.txt", "mine");
             o.overwrite = true;
         }},
        {"new folder inside the old one",
         [](const QString& root, GeneratorOptions& o) { o.newFolder = root + "old\\new"; }},
        {"the same folder twice",
         [](const QString& root, GeneratorOptions& o) { o.newFolder = root + "OLD"; }},
        {"no branch", [](const QString&, GeneratorOptions& o) { o.branches = 0; }},
        {"too many branches for three digits",
         [](const QString&, GeneratorOptions& o) { o.branches = 1001; }},
        {"scale 0", [](const QString&, GeneratorOptions& o) { o.scale = 0; }},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        fs::createFolderPath(temp.windows() + "old");
        GeneratorOptions options;
        options.oldFolder = temp.windows() + "old";
        options.newFolder = temp.windows() + "new";
        c.arrange(temp.windows(), options);
        EXPECT_TRUE(refused(options));
        EXPECT_FALSE(fs::fileExists(temp.windows() + "old\\" + Conventions::oldMainDatabase()));
        EXPECT_FALSE(fs::fileExists(temp.windows() + "new\\" + Conventions::newMainDatabase()));
        // Only the first two cases put a keep.txt down, so a missing file passes here; one that
        // exists must still read "mine".
        for (const char* file : {"old\\keep.txt", "new\\db\\keep.txt"}) {
            const QString path = temp.windows() + QString::fromUtf8(file);
            EXPECT_TRUE(!fs::fileExists(path) || fs::readFile(path) == "mine") << file;
        }
    }
}

TEST(TargetFolderTest, OverwriteReplacesAnInstallationMadeBefore) {
    TempDir temp;
    GeneratorOptions options;
    options.oldFolder = temp.windows() + "old";
    options.newFolder = temp.windows() + "new";
    InstallationGenerator::run(options);
    // The stray file shows whether overwriting clears the old folder: merely writing new files
    // over the earlier ones would leave it there.
    fs::writeFile(temp.windows() + "old\\stray.txt", "left over");
    EXPECT_TRUE(refused(options));
    options.overwrite = true;
    options.branches = 2;
    InstallationGenerator::run(options);
    EXPECT_FALSE(fs::fileExists(temp.windows() + "old\\stray.txt"));
    EXPECT_TRUE(fs::fileExists(temp.windows() + "new\\" + Conventions::newMainDatabase()));
}
