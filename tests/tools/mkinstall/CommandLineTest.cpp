/*
 * Feeds argument lists to CommandLine::parse and checks the GeneratorOptions that come back. A
 * list with all the options tried here is compared field by field, a list of two bare folders
 * shows the defaults, and a table of faulty lists must each throw.
 */
#include "tools/mkinstall/CommandLine.h"

#include <gtest/gtest.h>

#include <QDir>

#include <stdexcept>

TEST(CommandLineTest, ReadsFoldersAndOptions) {
    const GeneratorOptions o =
        CommandLine::parse({"/srv/old", "rel/new", "--branches", "5", "--scale", "100", "--seed",
                            "18446744073709551615", "--overwrite", "--early", "--zone-edges"});
    // Folders come back in Windows form on drive Z:. A relative one is made absolute, so its
    // middle depends on where the test runs and only its two ends are compared.
    EXPECT_EQ(o.oldFolder, "Z:\\srv\\old");
    EXPECT_TRUE(o.newFolder.endsWith("\\rel\\new"));
    EXPECT_TRUE(o.newFolder.startsWith("Z:\\"));
    EXPECT_EQ(o.branches, 5);
    EXPECT_EQ(o.scale, 100);
    // The largest unsigned 64-bit value, 2^64 - 1; reading it through a signed or narrower type
    // would lose it.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.overwrite);
    EXPECT_TRUE(o.early);
    EXPECT_TRUE(o.zoneEdges);
    const GeneratorOptions d = CommandLine::parse({"/a", "/b"});
    EXPECT_EQ(d.branches, 3);
    EXPECT_EQ(d.scale, 1);
    EXPECT_FALSE(d.overwrite);
    EXPECT_FALSE(d.early);
    EXPECT_FALSE(d.zoneEdges);
}

TEST(CommandLineTest, RefusesBadArguments) {
    // Each list breaks one rule: a folder too few, a folder too many, an option without its value,
    // a value that is no number, a negative count, a number beyond 32 bits, an unknown option.
    const QStringList cases[] = {{"/a"},
                                 {"/a", "/b", "/c"},
                                 {"/a", "/b", "--scale"},
                                 {"/a", "/b", "--scale", "x"},
                                 {"/a", "/b", "--branches", "-2"},
                                 {"/a", "/b", "--scale", "99999999999"},
                                 {"/a", "/b", "--fast"}};
    for (const QStringList& args : cases)
        EXPECT_THROW(CommandLine::parse(args), std::runtime_error) << args.join(' ').toStdString();
}
