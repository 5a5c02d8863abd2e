/*
 * Generates further settings files for the same old folder as OldSettings, mostly in prefixed
 * folders, in subfolders or under unusual names. write() runs the groups in order; INI content
 * goes through save() and plain text through saveText(), and both create the folder, write, stamp
 * and count. Stamps are drawn from rng_, so the order of the files matters. A path used here must
 * differ from those of OldSettings in more than letter case, because Windows would take both for
 * one file.
 */
#include "tools/mkinstall/OldSystemSettings.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "tools/mkinstall/IniText.h"
#include "tools/mkinstall/SampleText.h"

OldSystemSettings::OldSystemSettings(const QString& root, Prng rng) : root_(root), rng_(rng) {}

// Shifts the printable ASCII characters from 0x21 to 0x7E into the full-width block and leaves the
// rest alone, so text that is already wide passes unchanged. The digit 0 (0x30) becomes 0x30 -
// 0x20 + 0xFF00 = 0xFF10, and a hyphen (0x2D) becomes 0xFF0D.
QString OldSystemSettings::fullWidth(const QString& text) {
    QString wide;
    for (const QChar c : text) {
        // The space needs its own case: the formula below would give 0xFF00, which is no assigned
        // character, while 0x3000 is the full-width space.
        if (c == u' ')
            wide += QChar(0x3000);
        else if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            wide += QChar(c.unicode() - 0x20 + 0xFF00);
        else
            wide += c;
    }
    return wide;
}

void OldSystemSettings::save(const QString& relative, const IniText& ini) {
    const QString path = root_ + relative;
    fs::createFolderPath(path.left(path.lastIndexOf(u'\\')));
    ini.write(path);
    fs::setLastWriteTime(path, SampleText::dateTime(rng_));
    ++files_;
}

// Takes Unicode text and encodes it as CP932 here, so callers pass the string unencoded and with
// its own line ends.
void OldSystemSettings::saveText(const QString& relative, const QString& text) {
    const QString path = root_ + relative;
    fs::createFolderPath(path.left(path.lastIndexOf(u'\\')));
    fs::writeFile(path, text::encodeCp932(text));
    fs::setLastWriteTime(path, SampleText::dateTime(rng_));
    ++files_;
}

void OldSystemSettings::write() {
    writeSystemConfigs();
    writeSystemData();
    writePageAndInfo();
    writeFurtherIni();
    writeSearchConditions();
    writePassThrough();
}

// A branch's settings in the prefixed system folder: a mail limit of 0, an empty backup folder, the
// sample header in full width, sort lists whose removed names sit inside kept ones.
void OldSystemSettings::writeSystemConfigs() {
    IniText branch;
    branch.section("SYSTEM").set("SystemName", "支店B");
    branch.section("Option")
        .set("MailMax", "0")
        .set("ChkBackUp", "1")
        .set("BackUpName", "")
        .set("MastSortItem0", "種目コード,賃料,種目コード,坪賃料単価")
        .set("MastSortItem2", "物件番号,間取番号,間取,更新料金単位,賃料")
        .set("DBDelSortItem3", "");
    branch.section("Upload")
        .set("OuterFtpCmdHpsort", root_ + "b_temp\\ftp\\sort.bat")
        .set("OuterFtpCmdFlash", "");
    // Company keeps its wide signs through fullWidth(), whereas Tel, URL and Email change
    // completely. Member3 ends in a space, which a comparison of whole strings would notice.
    branch.section("Printer")
        .set("Company", fullWidth("株式会社○△□不動産"))
        .set("Tel", fullWidth("00-0000-0000"))
        .set("Fax", fullWidth("00-0000-0000"))
        .set("URL", fullWidth("http://www.xxxxx.co.jp/"))
        .set("Email", fullWidth("info@xxxxx.co.jp"))
        .set("Member2", "（社）△△△△協会会員")
        .set("Member3", "（社）□□□□協会会員 ")
        .set("Member4", "（社）全国賃貸協会会員");
    branch.section("INDEX").set("Start", "1");
    save("b_system\\syscfg03.ini", branch);

    // The limit is no number, and the backup folder is on another drive than a path built from
    // root_ need be.
    IniText letters;
    letters.section("Option").set("MailMax", "abc").set("BackUpName", "D:\\backup");
    save("t_system\\t_syscfg04.ini", letters);

    // Not selected: three digits, and a subfolder.
    IniText ignored;
    // The other files have 500, 300.5, 0 and abc as MailMax, so a converted limit of 999 shows
    // that one of these two was selected.
    ignored.section("Option").set("MailMax", "999");
    save("system\\syscfg123.ini", ignored);
    save("system\\old\\syscfg.ini", ignored);
}

void OldSystemSettings::writeSystemData() {
    IniText branch;
    branch.section("Window").set("Left", "40");
    branch.section("OutPutCSV")
        .set("RegulationsFile_元付業者マスタ", root_ + "b_system\\output\\agent.set3")
        .set("RegulationsFile_客付業者マスタ", root_ + "output\\meijin.set");
    // OldSettings writes 1.05, this file 1.050 and the next one 1.05 after a space: one number in
    // three spellings, which are equal only when compared as numbers.
    branch.section("Unit").set("ExciseTax", "1.050");
    branch.section("CsvOutPutFolder").set("CsvOutFld", "");
    branch.section("CsvGetFolder").set("CsvGetFld", root_ + "b_reins\\get");
    branch.section("DefaultEasyComment")
        .set("ImageDef6", "")
        .set("ImageDef9", "間取図")
        .set("ImageDef27", "周辺");
    branch.section("NotCarried").set("Key", "1");
    save("t_system\\t_sysdat02.ini", branch);

    IniText blank;
    blank.section("Unit").set("ExciseTax", " 1.05");
    save("b_system\\sysdat1.ini", blank);
}

void OldSystemSettings::writePageAndInfo() {
    IniText hp;
    hp.section("HomePage").set("NewID", "B").set("TokuID", "");
    hp.section("Chusya").set("DescriptionFont", "ＭＳ ゴシック");
    save("b_system\\syshp.ini", hp);

    // Already renumbered by the old version: the values stay.
    IniText inf;
    inf.section("C6VMR").set("BUG252", "1");
    inf.section("IMAGE").set("AgentSelect2_0u", "24").set("AgentSelect9_0", "3");
    save("b_system\\sysinf.ini", inf);

    IniText step;
    step.section("Property").set("SendHour", "8");
    step.section("Edition").set("Version_C6Vmr", "OK");
    save("t_system\\sysstep.ini", step);
}

void OldSystemSettings::writeFurtherIni() {
    struct Map {
        const char* file;
        const char* area;
    };
    // The elements spell out Map because a loop over a braced list cannot deduce its type from
    // bare braces. The areas are an upper-case name, the same name in lower case, another name and
    // an empty value.
    for (const Map& map :
         {Map{"system\\suzukisysenv.ini", "MAPPLE"}, Map{"b_system\\satosysenv.ini", "mapple"},
          Map{"system\\sub\\tanakasysenv.ini", "ZENRIN"}, Map{"t_system\\sysenv.ini", ""}}) {
        IniText env;
        env.section("Mailer").set("Smtp", "smtp.branch.example.jp");
        env.section("MAP").set("エリア", QString::fromUtf8(map.area)).set("Zoom", "3");
        env.section("MAP_SV").set("Server", "map-sv");
        save(QString::fromUtf8(map.file), env);
    }
    IniText mail;
    mail.section("MailSend").set("Retry", "5");
    mail.section("MailMast").set("From", "branch@example.jp");
    save("b_system\\usr01sysmail.ini", mail);
    IniText win;
    win.section("WINDOW").set("Maximized", "0").set("Left", "10");
    save("system\\sub\\windat.ini", win);
    IniText exp;
    exp.section("Export").set("Columns", "顧客番号,氏名");
    // In CP932 the second byte of both 表 and ソ is 0x5C, the backslash, so key, value and comment
    // each hold a byte that code working on single bytes could take for an escape or a path
    // separator.
    exp.section("Layout").set("表", "ソ").comment("ダメ表示");
    save("b_system\\b_sysexp2.ini", exp);
    // Not selected: no number, and a subfolder.
    save("system\\sysexp.ini", exp);
    save("system\\sub\\sysexp3.ini", exp);
    IniText tax;
    tax.section("PakingTax").set("Rate", "10");
    save("t_system\\systax.ini", tax);
}

void OldSystemSettings::writeSearchConditions() {
    struct Condition {
        const char* file;
        const char* years;
    };
    // The last three rows break the naming used elsewhere: schedul files otherwise start with c,
    // fixedkey files are otherwise plain numbers, and x.ini has no number.
    static const Condition kConditions[] = {
        {"system\\find\\b5.ini", "3"},     {"system\\find3\\B5.ini", "1"},
        {"b_system\\find\\b7.ini", "1"},   {"b_system\\fixedkey\\6.ini", "1"},
        {"system\\schedul2\\c2.ini", "1"}, {"t_system\\schedul\\c3.ini", "2"},
        {"system\\schedul\\1.ini", "1"},   {"system\\fixedkey\\b1.ini", "1"},
        {"system\\find\\x.ini", "1"}};
    for (const Condition& c : kConditions) {
        IniText ini;
        ini.section("Items").set("txtChikunensu", c.years).set("cmbKind", "2");
        save(QString::fromUtf8(c.file), ini);
    }
    // This file has a numbered name but no Items section, so a reader finds neither of the keys it
    // looks for in the others.
    IniText noItems;
    noItems.section("Other").set("Key", "1");
    save("system\\find\\9.ini", noItems);
}

void OldSystemSettings::writePassThrough() {
    // The name attribute contains 表, so a copy that is not made byte for byte can show up in these
    // files as well. The .txt file gets the same text.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<設定 名前=\"表示\"/>\r\n");
    for (const char* name :
         {"system\\GoPanoImgDir.txt", "system\\MappleWindow.xml", "system\\sub\\MapConfig.xml",
          "system\\user1WinPos.xml", "b_system\\SearchFormState.xml", "b_system\\WinPos.xml"})
        saveText(QString::fromUtf8(name), xml);
    // The prefix is on the file name here, not on the folder as in b_system.
    IniText mailCfg;
    mailCfg.section("Account").set("Default", "2");
    save("system\\b_SysMailCfg.ini", mailCfg);
}
