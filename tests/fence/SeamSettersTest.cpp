/*
 * Holds the names that SeamGuard records against the setters found in the source tree's headers,
 * and tries the header reader on one small header.
 */
#include "tests/fence/SeamSetters.h"
#include "tests/support/SeamGuard.h"

#include <gtest/gtest.h>

namespace {

// A new process-wide setter is a seam a test may leave replaced: the guard must know it.
TEST(SeamSettersTest, TheGuardKnowsEveryProcessWideSetter) {
    const QString guarded = SeamGuard::Record().names().join(u'\n');
    // Looks for the name in parentheses, so that a setter does not count as known because a longer
    // name contains it.
    for (const QString& setter : SeamSetters::all(QStringLiteral(VMR_SOURCE_ROOT)))
        EXPECT_TRUE(guarded.contains(u'(' + setter + u')'))
            << setter.toStdString() << " is missing from tests/support/SeamGuard";
}

TEST(SeamSettersTest, FindsTheSettersOfAHeader) {
    // Two lines must stay out: settle has no capital after "set", and setRowHook is a plain
    // member, not a static one.
    const QString header = QStringLiteral(
        "namespace fs {\n"
        "using SyncHook = std::function<void()>;\n"
        "void setSyncHook(SyncHook hook);\n"
        "void settle();\n"
        "class Lane {\n"
        "public:\n"
        "    static void setEnabled(bool on);\n"
        "    void setRowHook(std::function<void()> hook);\n"
        "};\n"
        "}  // namespace fs\n"
        "void SetProgramTitle(const QString& title);\n");
    EXPECT_EQ(SeamSetters::declaredIn(header),
              QStringList({"fs::setSyncHook", "fs::Lane::setEnabled", "SetProgramTitle"}));
}

}  // namespace
