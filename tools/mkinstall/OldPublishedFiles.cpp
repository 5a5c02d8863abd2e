#include "tools/mkinstall/OldPublishedFiles.h"

#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "tools/mkinstall/DataFolders.h"
#include "tools/mkinstall/IniText.h"

namespace {

QByteArray utf8WithMark(const QString& text) {
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace

OldPublishedFiles::OldPublishedFiles(const QString& root, int branches, Prng rng)
    : root_(root), branches_(branches), rng_(rng) {}

void OldPublishedFiles::write() {
    writeOutput();
    writeFlyers();
    writeSns();
    writeDyn();
    writeSettingsPaths();
}

void OldPublishedFiles::writeOutput() {
    DataFolders out(root_, rng_.fork(2));
    out.write(QStringLiteral("output\\見積書_0001.pdf"),
              QByteArray("%PDF-1.4\n", 9) + QByteArray(300, '\x20'));
    out.writeCp932(QStringLiteral("output\\reports\\Monthly.TXT"),
                   QStringLiteral("月報 %1 件\r\n").arg(branches_));
    // Exported lists stay behind, whatever the case of their extension.
    out.writeCp932(QStringLiteral("output\\export\\物件一覧.csv"),
                   QStringLiteral("物件番号,物件名\r\n1,メゾン桜\r\n"));
    out.writeCp932(QStringLiteral("output\\export\\Customers.Csv"),
                   QStringLiteral("顧客番号,氏名\r\n1,山田\r\n"));
    files_ += out.filesWritten();
}

// One flyer per branch folder of the output folder, each with its own image numbers; the second one
// asks for its numbers to be kept.
void OldPublishedFiles::writeFlyers() {
    DataFolders out(root_, rng_.fork(3));
    for (int branch = 1; branch <= branches_; ++branch) {
        IniText flyer;
        flyer.section("C6VMR").set("BUG252", branch == 2 ? "1" : "0");
        flyer.section("ADV1")
            .set("Title", QStringLiteral("支店%1のおすすめ").arg(branch))
            .set("Font", "メイリオ");
        flyer.section("ADV2").set("Image10", QString::number(branch % 25)).set("Image20", "24");
        flyer.section("ADV4")
            .set("Image10", QString::number((branch + 8) % 26))
            .set("Image11", "08")
            .set("Image13", "2");
        flyer.section("ADV8").set("Image10", "").set("Image12", "3");
        flyer.section("Print").set("Copies", branch);
        out.write(QStringLiteral("output\\%1\\Flyer%1.ADV").arg(branch), flyer.bytes());
    }
    IniText top;
    top.section("ADV1").set("Title", "店頭掲示");
    top.section("ADV2").set("Image10", "0").set("Image11", "1").set("Image21", "3a");
    out.write(QStringLiteral("adv\\Top.adv"), top.bytes());
    files_ += out.filesWritten();
}

// Templates in UTF-8 with the agents' tags in both forms; one holds a stray CP932 line, which the
// rewrite must keep byte for byte.
void OldPublishedFiles::writeSns() {
    DataFolders out(root_, rng_.fork(4));
    QByteArray mixed = utf8WithMark(QStringLiteral("<template>\r\n<tel>%客付業者TEL%</tel>\r\n<!-- "));
    mixed += QByteArray("\x95\x5C\x8E\xA6", 4);  // 表示 in CP932
    mixed += QStringLiteral(" -->\r\n<fax>%元付業者FAX%</fax>\r\n</template>\r\n").toUtf8();
    out.write(QStringLiteral("sns\\custom\\snsTemplate.xml"), mixed);
    out.write(QStringLiteral("sns\\settings.xml"),
              utf8WithMark(QStringLiteral("<sns><account>@客付業者TEL@</account></sns>\r\n")));
    files_ += out.filesWritten();
}

void OldPublishedFiles::writeDyn() {
    DataFolders out(root_, rng_.fork(5));
    out.writeCp932(QStringLiteral("dyn\\orig\\list\\p1.html"),
                   QStringLiteral("<html><body>一覧</body></html>\r\n"));
    out.writeCp932(QStringLiteral("dyn\\css\\Dyn.css"), QStringLiteral("body { margin: 0; }\r\n"));
    files_ += out.filesWritten();
}

// Upload commands of the system settings: one below the old folder in a prefixed temp folder, one on a
// network share in a folder named like an installation, one that only looks like one.
void OldPublishedFiles::writeSettingsPaths() {
    const QString sysCfg = root_ + QStringLiteral("system\\SysCfg.ini");
    const QString section = QStringLiteral("Upload");
    const QDateTime time = fs::lastWriteTime(sysCfg);
    profile::writeString(sysCfg, section, QStringLiteral("OuterFtpCmdHpsort"),
                         root_ + QStringLiteral("B_Temp\\ftp\\sort.bat"));
    profile::writeString(sysCfg, section, QStringLiteral("OuterFtpCmdFlash"),
                         QStringLiteral("\\\\fileserver\\share\\c6bn\\temp\\flash.bat"));
    profile::writeString(sysCfg, section, QStringLiteral("OuterFtpCmdMailForm"),
                         QStringLiteral("C:\\c2data\\temp\\mailform.bat"));
    fs::setLastWriteTime(sysCfg, time);
}
