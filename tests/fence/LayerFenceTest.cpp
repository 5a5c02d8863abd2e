#include "tests/fence/LayerFence.h"

#include <gtest/gtest.h>

namespace {

TEST(LayerFenceTest, EachFolderIncludesOnlyItsOwnAndLowerLayers) {
    const QStringList breaches = LayerFence::breaches(QStringLiteral(VMR_SOURCE_ROOT));
    EXPECT_TRUE(breaches.isEmpty()) << breaches.join(u'\n').toStdString();
}

// The check itself: what it lets through and what it stops.
TEST(LayerFenceTest, TellsAllowedIncludesFromBreaches) {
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
        EXPECT_EQ(from.isEmpty() || to.isEmpty() || LayerFence::allows(from, to), c.allowed)
            << c.file << " includes " << c.header;
    }
}

TEST(LayerFenceTest, ReadsTheProjectIncludesOfASource) {
    const QString text = QStringLiteral(
        "#include \"convert/cConverterCommon.h\"\n"
        "  #  include \"platform/vb/VbError.h\"\n"
        "#include <QString>\n"
        "// #include in a comment: \"db/x.h\" is not at a line's start\n");
    EXPECT_EQ(LayerFence::includesOf(text),
              QStringList({"convert/cConverterCommon.h", "platform/vb/VbError.h"}));
}

}  // namespace
