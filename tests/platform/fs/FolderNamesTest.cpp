#include "platform/fs/FolderNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct Added {
    QString name;
    std::optional<QString> apart;  // what add hands back to keep apart
};

}  // namespace

// The first variant of each folded name is the least in exact order, whatever order the names come
// in; the other is handed back once, a name seen before not at all.
TEST(FolderNames, KeepsTheFirstVariantAndHandsBackTheOther) {
    const struct {
        const char* what;
        std::vector<Added> added;
        QString folded;
        QString first;
    } cases[] = {
        {"one name", {{"a.jpg", {}}}, "a.jpg", "a.jpg"},
        {"the lesser second", {{"a.jpg", {}}, {"A.jpg", "a.jpg"}}, "a.jpg", "A.jpg"},
        {"the greater second", {{"A.jpg", {}}, {"a.jpg", "a.jpg"}}, "a.jpg", "A.jpg"},
        {"a name again", {{"A.jpg", {}}, {"A.jpg", {}}}, "a.jpg", "A.jpg"},
        {"three variants", {{"a.JPG", {}}, {"A.jpg", "a.JPG"}, {"A.JPG", "A.jpg"}}, "a.jpg", "A.JPG"},
        {"a fold apart from the name",
         {{QString::fromUtf8("ΣΑ写真.JPG"), {}}},
         QString::fromUtf8("σα写真.jpg"),
         QString::fromUtf8("ΣΑ写真.JPG")},
        {"missing", {{"a.jpg", {}}}, "b.jpg", ""},
    };
    for (const auto& c : cases) {
        fs::FolderNames names;
        for (const Added& a : c.added) EXPECT_EQ(names.add(a.name.toCaseFolded(), a.name), a.apart) << c.what;
        EXPECT_EQ(names.first(c.folded), c.first) << c.what;
        EXPECT_EQ(names.contains(c.folded), !c.first.isEmpty()) << c.what;
    }
}

// A folder of many thousand names: each is found, by any case, after the table has grown many times.
TEST(FolderNames, FindsEveryNameOfALargeFolder) {
    fs::FolderNames names;
    std::vector<QString> added;
    for (int n = 0; n < 50000; ++n) {
        const QString name = QStringLiteral("IMG_%1.Jpg").arg(n, 6, 10, QChar(u'0'));
        names.add(name.toCaseFolded(), name);
        added.push_back(name);
    }
    EXPECT_EQ(names.size(), qsizetype(added.size()));
    for (const QString& name : added) {
        ASSERT_EQ(names.first(name.toUpper().toCaseFolded()), name);
        ASSERT_FALSE(names.contains(name.toCaseFolded() + u'x'));
    }
}
