/*
 * Checks a registry kept in a file: keys below a root handle, found without regard to case, that
 * hold string and dword values. Each test starts with a new file in its own temporary folder, and
 * a key has to be created before a value can be written to it. Where a test opens another store on
 * the same file, it checks what was really written there and not just what the first store holds
 * in memory.
 */
#include "platform/win/RegistryStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using win::RegistryStore;

namespace {

const QString kKey = QStringLiteral("Software\\Harbel\\Converter");

class RegistryStoreTest : public ::testing::Test {
protected:
    QString file() const { return dir_.nativeFile(QStringLiteral("registry.ini")); }

    // Has to stay before store_, whose initializer calls file(): members are built in the order of
    // declaration, so the other way round dir_ would be used before it exists.
    TempDir dir_;
    RegistryStore store_{file()};
};

TEST_F(RegistryStoreTest, WritesNeedAnExistingKey) {
    EXPECT_EQ(
        store_.writeString(RegistryStore::CurrentUser, kKey, QStringLiteral("Path"), QStringLiteral("x")),
        RegistryStore::NotFound);
    // The refused write must not have created the key on the way.
    EXPECT_FALSE(store_.keyExists(RegistryStore::CurrentUser, kKey));
    EXPECT_EQ(store_.createKey(RegistryStore::CurrentUser, kKey), RegistryStore::Success);
    // Creating a deep key creates its parents too, so Software\Harbel exists now, and it is found
    // in other letter case.
    EXPECT_TRUE(store_.keyExists(RegistryStore::CurrentUser, QStringLiteral("software\\HARBEL")));
    EXPECT_EQ(
        store_.writeString(RegistryStore::CurrentUser, kKey, QStringLiteral("Path"), QStringLiteral("x")),
        RegistryStore::Success);
    // The same path under another root is a separate key, and a handle that is not a known root is
    // refused.
    EXPECT_FALSE(store_.keyExists(RegistryStore::LocalMachine, kKey));
    EXPECT_EQ(store_.createKey(0x12345u, kKey), RegistryStore::InvalidHandle);
}

TEST_F(RegistryStoreTest, StringValuesSurviveAsWrittenInANewStore) {
    ASSERT_EQ(store_.createKey(RegistryStore::CurrentUser, kKey), RegistryStore::Success);
    // Texts that an ini format could alter: nothing at all, a trailing backslash, commas, quotes,
    // a semicolon, outer blanks, the @Variant notation of QSettings, and line breaks.
    const QStringList values = {
        QString(),
        QStringLiteral("Z:\\opt\\表示\\"),
        QStringLiteral("a, b, c"),
        QStringLiteral("\"quoted\" ;semi = eq"),
        QStringLiteral("  blanks  "),
        QStringLiteral("@Variant(\\0)"),
        QStringLiteral("line\r\nbreak\ttab"),
        QStringLiteral("sz:dword:1"),
    };
    for (int i = 0; i < values.size(); ++i)
        ASSERT_EQ(
            store_.writeString(RegistryStore::CurrentUser, kKey, QStringLiteral("v%1").arg(i), values[i]),
            RegistryStore::Success);
    // Opened while store_ is still alive, so each write must have reached the file without waiting
    // for the destructor. The names are read with a capital V though written with a small one.
    RegistryStore reopened(file());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(reopened.readString(RegistryStore::CurrentUser, kKey, QStringLiteral("V%1").arg(i)),
                  values[i])
            << i;
}

TEST_F(RegistryStoreTest, NamesKeepSeparatorsAndTheDefaultValue) {
    ASSERT_EQ(store_.createKey(RegistryStore::CurrentUser, kKey), RegistryStore::Success);
    // The empty name is the key's default value and must stay apart from a value really named @.
    // Each value holds its own name after an equals sign, so two names falling together in the
    // file would show up as a wrong text.
    const QStringList names = {QString(),
                               QStringLiteral("a\\b"),
                               QStringLiteral("c/d"),
                               QStringLiteral("@"),
                               QStringLiteral("50%"),
                               QStringLiteral("%%"),
                               QStringLiteral("名前")};
    for (const QString& name : names)
        ASSERT_EQ(store_.writeString(RegistryStore::CurrentUser, kKey, name, QStringLiteral("=") + name),
                  RegistryStore::Success);
    RegistryStore reopened(file());
    for (const QString& name : names)
        EXPECT_EQ(reopened.readString(RegistryStore::CurrentUser, kKey, name), QStringLiteral("=") + name)
            << name.toStdString();
    QStringList expected = names;
    // Names are listed in order without regard to case, not in the order they were written.
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(reopened.valueNames(RegistryStore::CurrentUser, kKey), expected);

    const QString odd = kKey + QStringLiteral("\\a/b@50%");  // a key name may hold "/", "@" and "%"
    ASSERT_EQ(store_.createKey(RegistryStore::CurrentUser, odd), RegistryStore::Success);
    EXPECT_TRUE(RegistryStore(file()).keyExists(RegistryStore::CurrentUser, odd.toUpper()));
    // The sub-key is listed by its last part alone and as it was spelled at creation, even though
    // it was looked up in capitals.
    EXPECT_EQ(store_.subKeys(RegistryStore::CurrentUser, kKey), QStringList{QStringLiteral("a/b@50%")});
}

TEST_F(RegistryStoreTest, DwordValuesAndTypesStayApart) {
    ASSERT_EQ(store_.createKey(RegistryStore::LocalMachine, kKey), RegistryStore::Success);
    // 0 must be told from a missing value, and 0xFFFFFFFF does not fit a signed 32-bit number.
    for (quint32 value : {0u, 12u, 0xFFFFFFFFu}) {
        ASSERT_EQ(store_.writeDword(RegistryStore::LocalMachine, kKey, QStringLiteral("Count"), value),
                  RegistryStore::Success);
        EXPECT_EQ(RegistryStore(file()).readDword(RegistryStore::LocalMachine, kKey, QStringLiteral("count")),
                  value);
    }
    // Reading a value as the other type gives nothing rather than a converted text or number.
    EXPECT_EQ(store_.readString(RegistryStore::LocalMachine, kKey, QStringLiteral("Count")), std::nullopt);
    // Replaces the dword, since COUNT and Count are one value. Its type changes to string, but the
    // listed name keeps the spelling of the first write.
    store_.writeString(RegistryStore::LocalMachine, kKey, QStringLiteral("COUNT"), QStringLiteral("12abc"));
    EXPECT_EQ(store_.readDword(RegistryStore::LocalMachine, kKey, QStringLiteral("Count")), std::nullopt);
    EXPECT_EQ(store_.readString(RegistryStore::LocalMachine, kKey, QStringLiteral("count")),
              QStringLiteral("12abc"));
    EXPECT_EQ(store_.valueNames(RegistryStore::LocalMachine, kKey), QStringList{QStringLiteral("Count")});
    EXPECT_EQ(store_.readString(RegistryStore::LocalMachine, kKey, QStringLiteral("Missing")), std::nullopt);
    EXPECT_EQ(store_.readDword(RegistryStore::CurrentUser, kKey, QStringLiteral("Count")), std::nullopt);
}

TEST_F(RegistryStoreTest, KeysAreEnumeratedAndDeletedLikeThePlatform) {
    // Four calls leave three sub-keys: ALPHA is the existing alpha and keeps that spelling, and
    // Gamma comes into being as the parent of Inner.
    for (const char* name : {"Beta", "alpha", "Gamma\\Inner", "ALPHA"})
        ASSERT_EQ(store_.createKey(RegistryStore::CurrentUser, kKey + u'\\' + QString::fromUtf8(name)),
                  RegistryStore::Success);
    EXPECT_EQ(RegistryStore(file()).subKeys(RegistryStore::CurrentUser, kKey),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    EXPECT_TRUE(store_.subKeys(RegistryStore::CurrentUser, kKey + QStringLiteral("\\alpha")).isEmpty());
    // A missing key also gives an empty list, so subKeys alone cannot tell it from a key without
    // sub-keys.
    EXPECT_TRUE(store_.subKeys(RegistryStore::CurrentUser, QStringLiteral("Software\\None")).isEmpty());

    const QString gamma = kKey + QStringLiteral("\\gamma");
    EXPECT_EQ(store_.deleteKey(RegistryStore::CurrentUser, gamma),
              RegistryStore::AccessDenied);  // has a sub-key
    // Deletion has to go from the inside out: once Inner is gone, Gamma can be deleted, and a
    // further attempt finds no key.
    EXPECT_EQ(store_.deleteKey(RegistryStore::CurrentUser, gamma + QStringLiteral("\\inner")),
              RegistryStore::Success);
    EXPECT_EQ(store_.deleteKey(RegistryStore::CurrentUser, gamma), RegistryStore::Success);
    EXPECT_EQ(store_.deleteKey(RegistryStore::CurrentUser, gamma), RegistryStore::NotFound);
    EXPECT_EQ(store_.subKeys(RegistryStore::CurrentUser, kKey),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta")}));
}

TEST_F(RegistryStoreTest, DeletingAValueLeavesTheKey) {
    ASSERT_EQ(store_.createKey(RegistryStore::CurrentUser, kKey), RegistryStore::Success);
    store_.writeString(RegistryStore::CurrentUser, kKey, QStringLiteral("Path"), QStringLiteral("x"));
    EXPECT_EQ(store_.deleteValue(RegistryStore::CurrentUser, kKey, QStringLiteral("PATH")),
              RegistryStore::Success);
    EXPECT_EQ(store_.deleteValue(RegistryStore::CurrentUser, kKey, QStringLiteral("Path")),
              RegistryStore::NotFound);
    // The key outlives its last value even in a new store, so the file has to record the key
    // itself and not only its values.
    EXPECT_TRUE(RegistryStore(file()).keyExists(RegistryStore::CurrentUser, kKey));
    EXPECT_TRUE(store_.valueNames(RegistryStore::CurrentUser, kKey).isEmpty());
}

}  // namespace
