/*
 * Runs tables of input and expected text through the two display functions: displayPath gets a
 * whole string as one path, displayText finds paths on the Z: drive inside a longer message.
 */
#include "platform/fs/DisplayPath.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* input;
    const char* expected;
};

TEST(DisplayPathTest, PathsOnThePseudoDriveReadNatively) {
    const Case cases[] = {
        {"Z:\\srv\\old", "/srv/old"},
        {"z:\\srv\\old\\", "/srv/old"},
        {"Z:\\", "/"},
        {"Z:", "/"},
        {"Z:\\物件\\a b.txt", "/物件/a b.txt"},
        {"C:\\c2data", "C:\\c2data"},  // not this system's drive: left as it is
        {"\\\\server\\share", "\\\\server\\share"},
        {"", ""},
    };
    // Both sides go through fromUtf8 because some rows hold Japanese text; the raw input is
    // printed to tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(fs::displayPath(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(DisplayPathTest, PathsInsideMessagesReadNatively) {
    // "AZ:\\" has a letter before the drive and "Z:1" no backslash after it, so neither counts as
    // a path.
    const Case cases[] = {
        {"[8 個中 3 個まで処理完了] Z:\\srv\\old\\agent\\a.txt をコピーしました。",
         "[8 個中 3 個まで処理完了] /srv/old/agent/a.txt をコピーしました。"},
        {"復元: Z:\\srv\\new\\db\\restore\\CNV_a.mdb\r\n次: z:\\x\\y",
         "復元: /srv/new/db/restore/CNV_a.mdb\r\n次: /x/y"},
        {"AZ:\\notadrive", "AZ:\\notadrive"},
        {"比率 Z:1", "比率 Z:1"},
        {"no path here", "no path here"},
        {"Z:", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs::displayText(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

}  // namespace
