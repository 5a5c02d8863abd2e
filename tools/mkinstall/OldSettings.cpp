/*
 * Generates sample settings files below an old installation folder, with ordinary, empty,
 * malformed and user-prefixed values side by side. write() runs the groups in a fixed order; they
 * fill IniText objects in memory and hand them to save(), except for a few XML files that are
 * written directly. The groups share root_, rng_ and files_. Time stamps are drawn from rng_, so
 * the order of the files decides which stamp each one gets, and the last group relies on the
 * system folder created by the earlier ones.
 */
#include "tools/mkinstall/OldSettings.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "tools/mkinstall/IniText.h"
#include "tools/mkinstall/SampleText.h"

namespace {

// MastSortItem0 and DBDelSortItem0 both take this list, so a change here alters two settings.
const QString kSortItems0 = QStringLiteral("物件番号,種目コード,賃料,坪賃料,間取,画像有無コード,車長");
const QString kSortItems1 = QStringLiteral("物件番号,賃料,間取番号,間取,総戸数,特色コード");

}  // namespace

OldSettings::OldSettings(const QString& root, Prng rng) : root_(root), rng_(rng) {}

// The folder is everything before the last backslash: system\find\1.ini first creates root_ +
// system\find. relative is appended to root_ as it stands, so it must not start with a backslash.
void OldSettings::save(const QString& relative, const IniText& ini) {
    const QString path = root_ + relative;
    fs::createFolderPath(path.left(path.lastIndexOf(u'\\')));
    ini.write(path);
    // The stamp has to follow the write, which would otherwise set the time to now. Each call
    // draws from rng_, so a file inserted in the middle changes the stamps of the files after it.
    fs::setLastWriteTime(path, SampleText::dateTime(rng_));
    ++files_;
}

void OldSettings::write() {
    writeSysCfg();
    writeSysDat();
    writeWebAndInfo();
    writeFurtherIni();
    writeSearchConditions();
    writeCsvPresets();
    writeGridLayouts();
    writeFlyers();
    writePassThrough();
}

// Paths built from root_ lie inside the old installation and C:\Tools\ftp.exe lies outside it, so
// both kinds occur. OldPublishedFiles adds more Upload keys to SysCfg.ini and then restores its
// time stamp.
void OldSettings::writeSysCfg() {
    IniText ini;
    // section() makes a section current and returns the IniText itself, so the chained set() calls
    // fill that section until the next section() call.
    ini.section("SYSTEM")
        .set("SystemName", "＠harbel-Velmor(Branchnet賃貸版)")
        .set("ProgramName", "賃貸管理システム");
    ini.section("Option")
        .set("MailMax", "500")
        .set("Startup", "1")
        .set("ChkBackUp", "1")
        .set("BackUpName", root_ + "db\\backup\\daily")
        .set("MastSortItem0", kSortItems0)
        .set("MastSortItem1", kSortItems1)
        .set("MastSortItem3", "物件番号,種目コード,賃料")
        .set("DBDelSortItem0", kSortItems0)
        .set("EstPrintSortItem2", "物件番号,向き,駐車場料金,賃料");
    ini.section("Upload")
        .set("UseFtpClient", "")
        .set("OuterFtpCmdHp", root_ + "temp\\ftp\\upload_hp.bat")
        .set("OuterFtpCmdPm", "C:\\Tools\\ftp.exe");
    ini.section("Printer")
        .set("Company", "株式会社○△□不動産")
        .set("Address", "〒000-0000　○○県△△△市□□□000-00-00")
        .set("Tel", "００-００００-００００")
        .set("Fax", "03-1234-5678")
        .set("License", "○○○知事免許（△）□□□□□号")
        .set("Member1", "（社）○○○○協会会員");
    ini.section("Area").set("Default", "1").set("Name1", "東京都");
    ini.section("Internet").set("HomePage", "http://www.example.jp/");
    ini.section("MEMBER").set("Use", "1");
    ini.section("Schedule").set("StartTime", "9").set("EndTime", "19");
    ini.section("Evaluation").set("Use", "1");
    ini.section("Default").set("Kind", "0");
    ini.section("Custom").set("NotCarried", "1");
    save("system\\SysCfg.ini", ini);

    // The branch file has a limit with a fraction and an empty backup folder, against 500 and a
    // full path in the main file.
    IniText branch;
    branch.section("SYSTEM").set("SystemName", "支店用");
    branch.section("Option").set("MailMax", "300.5").set("ChkBackUp", "0").set("BackUpName", "");
    save("system\\syscfg01.ini", branch);
}

void OldSettings::writeSysDat() {
    IniText ini;
    ini.section("Window").set("Left", "120").set("Top", "80").set("Width", "1024").set("Height", "768");
    ini.section("System").set("LastUser", "admin");
    ini.section("Task").set("Interval", "15");
    ini.section("CheckCols-1").set("物件番号", "1").set("物件名", "1");
    ini.section("Panel-1").set("Height", "2400");
    ini.section("Thumbnail").set("Size", "120");
    ini.section("SrchSetting-0").set("Mode", "1");
    // The first two paths name presets that writeCsvPresets() creates, so a renamed preset must be
    // renamed here too. The other two values are two spaces and an empty string, to tell a blank
    // value from one of no length.
    ini.section("OutPutCSV")
        .set("RegulationsFile_T_取扱物件", root_ + "system\\output\\bukken.set")
        .set("RegulationsFile_顧客マスタ", root_ + "system\\output\\kokyaku.set1")
        .set("RegulationsFile_送信済みリスト", "  ")
        .set("RegulationsFile_元付業者マスタ", "");
    ini.section("PcMail").set("Signature", "株式会社サンプル不動産");
    ini.section("Unit").set("ExciseTax", "1.05").set("Area", "㎡");
    ini.section("CsvOutPutFolder").set("CsvOutFld", root_ + "output");
    ini.section("ReinsFolder").set("ReFld", root_ + "reins");
    ini.section("CsvGetFolder").set("CsvGetFld", "D:\\csv");
    ini.section("RankName").set("Rank1", "Ａランク");
    // The reference is ini itself, so the loop must finish before another section() call changes
    // the current section. The slots have gaps: ImageDef5 is followed by ImageDef11, whose text is
    // 外観11.
    IniText& comments = ini.section("DefaultEasyComment");
    for (int slot : {0, 1, 2, 4, 5, 11, 13, 28})
        comments.set(QStringLiteral("ImageDef%1").arg(slot), QStringLiteral("外観%1").arg(slot));
    ini.section("FileManageFolder")
        .set("FileManager", root_ + "filemanager")
        .set("AgentFileManager", root_ + "b_agent")
        .set("CustFileManager", root_ + "custfilemanager");
    ini.section("Edition").set("Version_C6Vmr", "OK");
    save("system\\SysDat.ini", ini);
}

void OldSettings::writeWebAndInfo() {
    IniText hp;
    hp.section("HomePage").set("NewID", "").set("PriceChangeID", "Price");
    hp.section("Kyojyu")
        .set("BukkenFont", "ＭＳ Ｐゴシック")
        .set("BukkenFontSize", "9")
        .set("DescriptionFont", "メイリオ");
    hp.section("Jigyo").set("BukkenFont", "メイリオ").set("BukkenBorderColor", "&H00C0C0C0&");
    hp.section("HPColor").set("Back", "&H00FFFFFF&");
    save("system\\syshp.ini", hp);

    // BUG252 is 0 here and 1 in the b_system\sysinf.ini of OldSystemSettings, while
    // AgentSelect2_0u is 24 in both, so the same number appears under either mark. The value abc
    // is no number at all.
    IniText inf;
    inf.section("C6VMR").set("BUG252", "0");
    inf.section("COLOR").set("Title", "&H00800000&");
    inf.section("FONT").set("Name", "メイリオ");
    inf.section("IMAGE")
        .set("AgentSelect2_0u", "24")
        .set("AgentSelect4_3d", "10")
        .set("AgentSelect9_7", "abc");
    save("system\\sysinf.ini", inf);

    IniText step;
    step.section("Property").set("SendHour", "10").set("Sender", "info@example.jp");
    save("system\\sysstep.ini", step);
}

// Each file gets its own IniText because sections pile up in the object: reusing env for the
// prefixed file would carry MAP and ImageFolder into it.
void OldSettings::writeFurtherIni() {
    IniText env;
    env.section("Mailer").set("Smtp", "smtp.example.jp");
    env.section("MAP").set("Url", "http://map.example.jp/");
    env.section("ImageFolder").set("Path", root_ + "jpeg");
    save("system\\sysenv.ini", env);
    IniText userEnv;
    userEnv.section("Mailer").set("Smtp", "smtp2.example.jp");
    save("system\\yamadasysenv.ini", userEnv);
    IniText mail;
    mail.section("MailSend").set("Retry", "3");
    mail.section("Parameter").set("Footer", "--");
    save("system\\sysmail.ini", mail);
    IniText win;
    win.section("WINDOW").set("Maximized", "1");
    save("system\\windat.ini", win);
    IniText exp;
    exp.section("Export").set("Columns", "物件番号,物件名,賃料");
    save("system\\sysexp1.ini", exp);
    IniText tax;
    tax.section("PakingTax").set("Rate", "8");
    save("system\\systax.ini", tax);
}

void OldSettings::writeSearchConditions() {
    struct Condition {
        const char* file;
        const char* years;
    };
    static const Condition kConditions[] = {
        {"system\\find\\1.ini", "1"},    {"system\\find\\b3.ini", "1"},    {"system\\find\\b4.ini", "2"},
        {"system\\find2\\b10.ini", "1"}, {"system\\fixedkey\\5.ini", "1"}, {"system\\schedul\\c1.ini", "0"}};
    // Folder, name prefix and years vary from row to row: b4.ini gets txtChikunensu=2, c1.ini gets
    // 0 and the other four get 1.
    for (const Condition& c : kConditions) {
        IniText ini;
        ini.section("Items")
            .set("txtChikunensu", c.years)
            .set("txtChinryoMax", SampleText::fullWidthDigits("12"));
        save(QString::fromUtf8(c.file), ini);
    }
}

void OldSettings::writeCsvPresets() {
    struct Preset {
        const char* file;
        QList<int> fields;
    };
    // Positions in the old field lists, which put some columns elsewhere than the new ones: bukken.set
    // names 物件番号, 沿線 and 賃料 (400 is no column), kokyaku.set1 顧客番号, 氏名, 紹介者 (gone in the new
    // version) and Fax, meijin.set 物件番号 and タイプ; 300 and above in meijin.set name image paths.
    const QList<Preset> presets = {
        {"system\\output\\bukken.set", {1, 6, 3, 400}}, {"system\\output\\kokyaku.set1", {1, 2, 12, 17, -1}},
        {"system\\output\\sent.set2", {0, 3, 9}},       {"system\\output\\agent.set3", {0, 1, 3}},
        {"system\\output\\agent.set4", {1, 2}},         {"output\\meijin.set", {1, 11, 300, 305}}};
    // Keys count from 1 and list positions from 0, hence i + 1 below. The first preset becomes
    // Count=4, Field1=1, Field2=6, Field3=3 and Field4=400. Count is the number of FieldN keys,
    // including entries such as 400 or -1 that name no column.
    for (const Preset& p : presets) {
        IniText ini;
        ini.section("SetCount").set("Count", p.fields.size());
        IniText& fields = ini.section("Fields").set("All", "0");
        for (int i = 0; i < p.fields.size(); ++i)
            fields.set(QStringLiteral("Field%1").arg(i + 1), p.fields.at(i));
        ini.section("Type").set("Quote", "1");
        ini.section("Option").set("Header", "1");
        ini.section("Format").set("Date", "yyyy/mm/dd");
        save(QString::fromUtf8(p.file), ini);
    }
}

void OldSettings::writeGridLayouts() {
    // Writes a pair of sections, one with column positions from 1 (物件番号) to 7 (駅名) and one, with
    // Width added to its name, giving each column 1200. The alignment keys must be set before the
    // Width section opens, or they would land among the widths.
    auto columns = [](IniText& ini, const QString& section) {
        ini.section(section).set("RowHeight", "300").set("FrozenCol", "2");
        const QStringList names = {"物件番号", "物件名", "賃料", "写真1", "間取", "エリア番号", "駅名"};
        for (int i = 0; i < names.size(); ++i) ini.set(names.at(i), i + 1);
        ini.set("賃料Align", "2").set("物件名Align", "0");
        ini.section(section + "Width");
        for (const QString& n : names) ini.set(n, 1200);
    };
    // Two calls on one IniText give four sections. For B1 these are Bukken1, Bukken1Width,
    // UserBukken1 and UserBukken1Width in syscolB1.ini; the digit is the last character of the
    // symbol.
    for (const QString& symbol : {QStringLiteral("B0"), QStringLiteral("B1"), QStringLiteral("B2")}) {
        IniText ini;
        columns(ini, "Bukken" + symbol.right(1));
        columns(ini, "UserBukken" + symbol.right(1));
        save("system\\syscol" + symbol + ".ini", ini);
    }
    IniText b3, tb0, gb, cust, send, tou, user;
    columns(b3, "Bukken3");
    save("system\\syscolB3.ini", b3);
    columns(tb0, "TouBukken0");
    save("system\\syscolTB0.ini", tb0);
    columns(gb, "GyoBukken");
    save("system\\syscolGB.ini", gb);
    cust.section("Cust").set("顧客番号", 1).set("氏名", 2);
    cust.section("CustWidth").set("顧客番号", 800).set("氏名", 1600);
    save("system\\syscolC.ini", cust);
    // 動画 has a position but no width, so the two sections do not list the same columns. The Tou0
    // layout below leaves out a width in the same way.
    send.section("Send").set("顧客番号", 1).set("写真1", 2).set("物件名", 3).set("動画", 4);
    send.section("SendWidth").set("顧客番号", 800).set("写真1", 900).set("物件名", 2000);
    save("system\\syscolS.ini", send);
    tou.section("Tou0").set("棟番号", 1).set("棟物件名", 2);
    tou.section("Tou0Width").set("棟番号", 800);
    save("system\\syscolT0.ini", tou);
    columns(user, "Bukken1");
    save("system\\yamadasyscolB1.ini", user);
}

// The three flyers lie in different folders and have BUG252 as 0, as 1 and not at all. Image10 of
// ADV2 is 3 in both flyer1.adv and flyer2.adv, so only the mark differs for that number; the first
// also has an empty number in ADV4.
void OldSettings::writeFlyers() {
    IniText flyer;
    flyer.section("C6VMR").set("BUG252", "0");
    flyer.section("ADV1").set("Title", "今月のおすすめ").set("Font", "メイリオ");
    flyer.section("ADV2").set("Image10", "3").set("Image20", "24");
    flyer.section("ADV4").set("Image10", "").set("Image11", "5");
    flyer.section("ADV8").set("Image10", "9").set("Image13", "25").set("Image17", "23");
    flyer.section("Other").set("NotCarried", "1");
    save("output\\flyer1.adv", flyer);
    IniText kept;
    kept.section("C6VMR").set("BUG252", "1");
    kept.section("ADV2").set("Image10", "3");
    save("adv\\flyer2.adv", kept);
    IniText inHtml;
    inHtml.section("ADV1").set("Title", "会員向け");
    save("html\\flyer3.adv", inHtml);
}

// The XML files bypass save() and create no folder, so this group must run after one that has
// saved into system. Their text is encoded as CP932 to agree with the Shift_JIS declaration in it.
void OldSettings::writePassThrough() {
    for (const char* name : {"WinPos.xml", "GoPanoConfig.xml", "MapConfig.xml", "SearchFormState.xml"}) {
        const QString path = root_ + "system\\" + QString::fromUtf8(name);
        fs::writeFile(path, text::encodeCp932(QStringLiteral(
                                "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<設定/>\r\n")));
        fs::setLastWriteTime(path, SampleText::dateTime(rng_));
        // save() counts its own files, so this direct write has to add to the total itself.
        ++files_;
    }
    IniText mailCfg;
    mailCfg.section("Account").set("Default", "1");
    save("system\\SysMailCfg.ini", mailCfg);
}
