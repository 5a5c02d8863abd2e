/*
 * Applies the layer check to the real source tree and tests the check itself on small made-up
 * input. Two tests read the tree under VMR_SOURCE_ROOT and print the breaches they find. The
 * others hand paths, source text, CMake text or libraries built in memory to LayerFence, so a
 * mistake in the rules shows apart from a breach in the tree.
 */
#include "tests/fence/LayerFence.h"

#include <gtest/gtest.h>

namespace {

// A failure prints one "file: header" line for each breach, which names the include to remove or
// the folder to move.
TEST(LayerFenceTest, EachFolderIncludesOnlyItsOwnAndLowerLayers) {
    const QStringList breaches = LayerFence::breaches(QStringLiteral(VMR_SOURCE_ROOT));
    EXPECT_TRUE(breaches.isEmpty()) << breaches.join(u'\n').toStdString();
}

// The check itself: what it lets through and what it stops.
TEST(LayerFenceTest, TellsAllowedIncludesFromBreaches) {
    // Only the texts of the paths are judged; nothing is opened, so the files need not exist.
    const struct {
        const char* file;
        const char* header;
        bool allowed;
    } cases[] = {
        {"dbconv/cZelkDbConvertCore.h", "convert/IDbConvertCore.h", true},
        {"dbconv/cZelkDbConvertCore.cpp", "convert/common/cZelkConvertCommon.h", true},
        {"app/console/fConvertTest.cpp", "app/mCommon.h", true},
        {"platform/jet/Connection.cpp", "platform/fs/FileSystem.h", true},
        {"tests/app/WizardEndToEndTest.cpp", "dbconv/cZelkDbConvertCore.h", true},
        // A driver that knows its concrete cores: the factory that makes them lives above it.
        {"convert/ConvertFactory.cpp", "dbconv/cZelkDbConvertCore.h", false},
        {"convert/common/cZelkConvertCommon.cpp", "convert/cConverterCommon.h", false},
        {"services/cLogger2.cpp", "app/mCommon.h", false},
        {"fileconv/cZelkFileConvertCore.cpp", "dbconv/cZelkDbConvertCore.h", false},
        {"platform/fs/FileSystem.cpp", "platform/profile/PrivateProfile.h", false},
        {"platform/profile/IniDocument.cpp", "platform/jet/Connection.h", false},
        {"tools/mkinstall/Conventions.cpp", "services/cLogger2.h", false},
        // The windows sit above the conversion: a box on screen reaches it only through its interface.
        {"app/fConvertWizardEx.cpp", "widgets/cFolderDialog.h", true},
        {"widgets/QtMessageBox.cpp", "services/MessageBoxService.h", true},
        {"services/MessageBoxService.cpp", "widgets/QtMessageBox.h", false},
        {"compose/ProgramCores.cpp", "widgets/QtMessageBox.h", false},
        {"widgets/QtFolderBrowser.cpp", "app/AppContext.h", false},
    };
    for (const auto& c : cases) {
        const QString from = LayerFence::folderOf(QString::fromLatin1(c.file));
        const QString to = LayerFence::folderOf(QString::fromLatin1(c.header));
        // An empty folder on either side counts as allowed, as it does in the walk over the tree.
        // The case under tests/ passes for this reason and not by its layer.
        EXPECT_EQ(from.isEmpty() || to.isEmpty() || LayerFence::allows(from, to), c.allowed)
            << c.file << " includes " << c.header;
    }
}

// Of the four lines only the two with quotes come out, in the order of the text: blanks around the
// # are accepted, and a comment that mentions an include is not taken for one.
TEST(LayerFenceTest, ReadsTheProjectIncludesOfASource) {
    const QString text = QStringLiteral(
        "#include \"convert/cConverterCommon.h\"\n"
        "  #  include \"platform/vb/VbError.h\"\n"
        "#include <QString>\n"
        "// #include in a comment: \"db/x.h\" is not at a line's start\n");
    EXPECT_EQ(LayerFence::includesOf(text),
              QStringList({"convert/cConverterCommon.h", "platform/vb/VbError.h"}));
}

// Covers links inherited through other libraries as well, so the folder named in a failure may not
// itself declare the outside library.
TEST(LayerFenceTest, EachLibraryLinksOnlyWhatItsLayerMayUse) {
    const QStringList breaches = LayerFence::linkBreaches(QStringLiteral(VMR_SOURCE_ROOT));
    EXPECT_TRUE(breaches.isEmpty()) << breaches.join(u'\n').toStdString();
}

// The call is broken over two lines, and the PRIVATE of the target_sources call after it must not
// reach the result.
TEST(LayerFenceTest, ReadsALibraryAndItsLinks) {
    const std::optional<LayerFence::Library> library = LayerFence::libraryOf(
        QStringLiteral("# The desktop's services.\n"
                       "vmr_library(win LINKS vb text\n  fs Qt6::Core PRIVATE Qt6::Gui)\n"
                       "target_sources(win PRIVATE extra.cpp)\n"));
    // Must stop the test here, as the lines below dereference the value.
    ASSERT_TRUE(library);
    EXPECT_EQ(library->name, "win");
    EXPECT_EQ(library->links, QStringList({"vb", "text", "fs", "Qt6::Core"}));
    EXPECT_EQ(library->privateLinks, QStringList({"Qt6::Gui"}));
    EXPECT_FALSE(LayerFence::libraryOf(QStringLiteral("add_executable(tool main.cpp)\n")));
}

// The check itself: a link up or sideways, and an outside library used or inherited where the
// layers do not let it.
TEST(LayerFenceTest, TellsAllowedLinksFromBreaches) {
    using Library = LayerFence::Library;
    const struct {
        const char* what;
        // Keyed by folder; the value holds the library's name, the links it passes on and its
        // private ones. Links use the name: "platform/win" is linked as "win".
        QMap<QString, Library> libraries;
        // In sorted order, as linkBreaches returns them. In "inherits Gui two links up" services
        // alone is named: it links win privately and so gets Qt6::Gui, but passes nothing on to
        // dbconv.
        QStringList breaches;
    } cases[] = {
        {"links down",
         {{"platform/vb", {"vb", {"Qt6::Core"}, {}}}, {"services", {"services", {"vb", "Qt6::Core"}, {}}}},
         {}},
        {"links up",
         {{"platform/vb", {"vb", {"services"}, {}}}, {"services", {"services", {"Qt6::Core"}, {}}}},
         {"platform/vb: services"}},
        {"links a sibling",
         {{"dbconv", {"dbconv", {"fileconv"}, {}}}, {"fileconv", {"fileconv", {}, {}}}},
         {"dbconv: fileconv"}},
        {"inherits Gui passed on below",
         {{"platform/win", {"win", {"Qt6::Gui"}, {}}}, {"services", {"services", {"win"}, {}}}},
         {"services: Qt6::Gui"}},
        {"Gui kept below",
         {{"platform/win", {"win", {"Qt6::Core"}, {"Qt6::Gui"}}}, {"services", {"services", {"win"}, {}}}},
         {}},
        {"inherits Gui two links up",
         {{"platform/win", {"win", {"Qt6::Gui"}, {}}},
          {"services", {"services", {}, {"win"}}},
          {"dbconv", {"dbconv", {"services"}, {}}}},
         {"services: Qt6::Gui"}},
        {"Widgets below the windows",
         {{"dbconv", {"dbconv", {"Qt6::Widgets"}, {}}}},
         {"dbconv: Qt6::Widgets"}},
        {"Widgets in the windows", {{"app", {"app", {"Qt6::Widgets"}, {}}}}, {}},
        {"an outside library no one listed", {{"db", {"db", {"Qt6::Network"}, {}}}}, {"db: Qt6::Network"}},
    };
    // Lists are compared whole, so a breach too many fails like a missing one.
    for (const auto& c : cases) EXPECT_EQ(LayerFence::linkBreaches(c.libraries), c.breaches) << c.what;
}

}  // namespace
