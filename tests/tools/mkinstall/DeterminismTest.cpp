#include "tests/tools/mkinstall/GeneratedPair.h"

#include <gtest/gtest.h>

TEST(DeterminismTest, TheSameSeedGivesTheSameInstallationAnotherSeedAnother) {
    const GeneratedPair first(42), second(42), other(43);
    const QMap<QString, long> counts = first.rowCounts();
    EXPECT_EQ(counts, second.rowCounts());
    EXPECT_GT(counts.value("db\\C6VmrDB.mdb/T_取扱物件"), 0);
    const QMap<QString, QByteArray> files = first.plainFiles();
    const QMap<QString, QByteArray> again = second.plainFiles();
    ASSERT_EQ(files.keys(), again.keys());
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(it.value(), again.value(it.key())) << it.key().toStdString();
    EXPECT_NE(files, other.plainFiles());
}
