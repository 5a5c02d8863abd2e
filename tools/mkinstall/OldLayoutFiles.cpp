/*
 * Writes CSV output presets and list layout files into an old installation, plus one customer
 * preset in a folder beside it. write() runs presets, outside preset and layouts in turn, and each
 * new file goes through save(), which makes its folder, writes it, dates it and counts it. The
 * dates come from the one running rng_, so adding or moving a save() shifts the dates of the files
 * after it. system\SysDat.ini is expected to be there already, because its time is read before a
 * key is added.
 */
#include "tools/mkinstall/OldLayoutFiles.h"

#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "tools/mkinstall/IniText.h"
#include "tools/mkinstall/SampleText.h"

#include <QDateTime>
#include <QList>

namespace {

// A preset of the given positions (of the old field list of its kind).
IniText preset(const QList<int>& fields) {
    IniText ini;
    ini.section("SetCount").set("Count", fields.size()).set("Title", "出力設定");
    IniText& section = ini.section("Fields");
    for (int i = 0; i < fields.size(); ++i) {
        // All is set once, between Field1 and Field2, so a preset of a single field would have no
        // such key. For {0, 2, 3} the section gets Field1=0, All=0, Field2=2, Field3=3, with
        // Count=3.
        if (i == 1) section.set("All", "0");
        section.set(QStringLiteral("Field%1").arg(i + 1), fields.at(i));
    }
    ini.section("Type").set("Quote", "1");
    ini.section("Option").set("Header", "1");
    ini.section("Format").set("Date", "yyyy/mm/dd");
    ini.section("Edition").set("Version_C6Vmr", "OK");
    return ini;
}

// A property list section: positions, alignments, row height and frozen columns, and its widths.
void propertyList(IniText& ini, const QString& section, const QStringList& order, int width) {
    // Positions and widths use the same column names as keys, and ini.set() writes to the section
    // opened last, so the Width section may only be opened once the positions are in. With width
    // 900 the first column gets position 1 and width 900, the third position 3 and width 1100. The
    // order must not be empty, as its first column gets the alignment.
    ini.section(section).set("RowHeight", "280").set("FrozenCol", "1");
    for (int i = 0; i < order.size(); ++i) ini.set(order.at(i), i + 1);
    ini.set(order.first() + "Align", "4");
    ini.section(section + "Width");
    for (int i = 0; i < order.size(); ++i) ini.set(order.at(i), width + 100 * i);
}

}  // namespace

OldLayoutFiles::OldLayoutFiles(const QString& root, Prng rng) : root_(root), rng_(rng) {}

QString OldLayoutFiles::outsidePreset(const QString& root) {
    QString folder = root;
    while (folder.endsWith(u'\\')) folder.chop(1);
    return folder + QStringLiteral("_csv\\kyakuzuke.set1");
}

QString OldLayoutFiles::outsidePresetBackup(const QString& root) {
    const QString path = outsidePreset(root);
    return path.left(path.lastIndexOf(u'\\') + 1) + "C7Vmr_" + path.mid(path.lastIndexOf(u'\\') + 1);
}

void OldLayoutFiles::save(const QString& path, const IniText& ini) {
    // The path needs a backslash, as the part before the last one is the folder to create. The
    // time is set after the write, which would otherwise replace it.
    fs::createFolderPath(path.left(path.lastIndexOf(u'\\')));
    ini.write(path);
    fs::setLastWriteTime(path, SampleText::dateTime(rng_));
    ++files_;
}

void OldLayoutFiles::write() {
    writePresets();
    writeOutsidePreset();
    writeLayouts();
}

void OldLayoutFiles::writePresets() {
    save(root_ + "system\\output\\Bukken2.SET", preset({0, 11, 5, -1, 16}));
    save(root_ + "system\\output\\kokyaku2.set1", preset({0, 2, 3}));
    save(root_ + "b_output\\branch.set", preset({1, 3, 11}));
    save(root_ + "t_output\\sent.set2", preset({1, 2}));
    save(root_ + "output\\sub\\agents.set3", preset({0, 2, 5}));
    save(root_ + "b_output\\agents.Set4", preset({0, 1}));
}

void OldLayoutFiles::writeOutsidePreset() {
    const QString path = outsidePreset(root_);
    // A backup left by a conversion of an earlier pair would keep this one from being backed up.
    const QString backup = outsidePresetBackup(root_);
    if (fs::fileExists(backup)) fs::deleteFile(backup);
    // 顧客番号, 氏名 and Tel, at their places in the old customer list.
    save(path, preset({1, 2, 16}));
    // Only the key is added: the file keeps the time it was given.
    const QString sysDat = root_ + "system\\SysDat.ini";
    // Taken before the key is written, because the write changes the file's time.
    const QDateTime time = fs::lastWriteTime(sysDat);
    profile::writeString(sysDat, "OutPutCSV", "RegulationsFile_客付業者マスタ", path);
    fs::setLastWriteTime(sysDat, time);
}

void OldLayoutFiles::writeLayouts() {
    const QStringList standard = {"物件番号", "物件名", "賃料", "間取", "駅名", "面積㎡"};
    // The users' own orders: rent first, the name left out (hidden), the floor plan narrowed to 0.
    const QStringList own = {"賃料", "物件番号", "駅名", "間取"};
    for (int kind = 1; kind <= 2; ++kind) {
        IniText ini;
        propertyList(ini, QStringLiteral("TouBukken%1").arg(kind), standard, 900);
        save(root_ + QStringLiteral("system\\syscolTB%1.ini").arg(kind), ini);
    }
    IniText suzuki;
    propertyList(suzuki, "Bukken0", standard, 1000);
    propertyList(suzuki, "UserBukken0", own, 800);
    // This has to follow the UserBukken0 call directly, while UserBukken0Width is still the open
    // section. There 間取, fourth in the order, was given 800 + 100 * 3 = 1100.
    suzuki.set("間取", "0");
    suzuki.section("Edition").set("Version_C6Vmr", "OK");
    save(root_ + "system\\suzukiSysColB0.ini", suzuki);

    struct SameNamed {
        const char* symbol;
        QStringList sections;
    };
    const QList<SameNamed> lists = {{"BM", {"BukkenMatch", "BukkenSend"}},
                                    {"CL", {"CustList"}},
                                    {"CM", {"CustMatch", "CustMatchSend"}},
                                    {"D", {"DataMaimte1", "DataMaimte3"}},
                                    {"G", {"Gyosya"}},
                                    {"R", {"Rule"}},
                                    {"RE", {"Reins0", "Reins5"}},
                                    {"SI", {"Sign"}},
                                    {"T1", {"Tou1"}},
                                    {"T2", {"Tou2"}}};
    for (const SameNamed& list : lists) {
        IniText ini;
        for (const QString& section : list.sections) {
            // The positions put 名称 before 番号, and 写真1 gets a position but no width.
            ini.section(section).set("番号", 2).set("名称", 1).set("写真1", 3).set("名称Align", 1);
            ini.section(section + "Width").set("番号", 600).set("名称", 1800);
        }
        save(root_ + "system\\syscol" + QString::fromUtf8(list.symbol) + ".ini", ini);
    }
    // This layout has width sections only, with no positions.
    IniText mail;
    mail.section("MailListWidth").set("件名", 2400);
    mail.section("Cust-MailWidth").set("氏名", 1200);
    mail.section("Gyousya-MailWidth").set("業者名", 1200);
    save(root_ + "system\\SysColML.ini", mail);
}
