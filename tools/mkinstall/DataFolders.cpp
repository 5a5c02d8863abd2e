/*
 * Fills a folder tree with small sample files. writeOldData() goes from the property files to the
 * fixed samples and then to the bulk files, and this order counts: the bulk loop only tops up what
 * files_ has reached by then. Files go through write(), directly or by way of the two encoding
 * helpers, so folders, write times and the count are handled in one place. write() and picture()
 * draw from the same rng_, so an extra file shifts the values drawn after it.
 */
#include "tools/mkinstall/DataFolders.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "tools/mkinstall/PageFolders.h"
#include "tools/mkinstall/SampleText.h"

#include <QDateTime>

namespace {

// Cuts at the last backslash and drops it: C:\old\temp\a.txt gives C:\old\temp. The root ends in a
// backslash, so a file directly in it still has one to cut at.
QString folderOf(const QString& path) {
    return path.left(path.lastIndexOf(u'\\'));
}

// Bulk files rotate through these folders; "b_" and "t_" prefixes and a numbered mail folder
// are spellings that old installations have.
const QStringList kBulkFolders = {
    "mail\\inbox",        "mail1\\inbox", "b_agent",   "t_reins", "filemanager\\docs",
    "custfilemanager\\1", "inquiry",      "placement", "icon",    "b_log"};

}  // namespace

DataFolders::DataFolders(const QString& root, Prng rng) : root_(root), rng_(rng) {}

void DataFolders::write(const QString& relative, const QByteArray& bytes) {
    const QString path = root_ + relative;
    fs::createFolderPath(folderOf(path));
    fs::writeFile(path, bytes);
    // The time comes last because writing the file would set it to now.
    fs::setLastWriteTime(path, SampleText::dateTime(rng_));
    ++files_;
}

void DataFolders::writeCp932(const QString& relative, const QString& text) {
    write(relative, text::encodeCp932(text));
}

void DataFolders::writeUtf8(const QString& relative, const QString& text) {
    write(relative, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

QByteArray DataFolders::picture(const QString& relative) {
    // A JPEG start marker and some bytes: enough for a file that looks like a picture by size.
    QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
    // The path makes files with different names differ in content, even when length and value of
    // the filler agree.
    bytes += relative.toUtf8();
    bytes += QByteArray(static_cast<int>(rng_.between(64, 512)), static_cast<char>(rng_.below(256)));
    return bytes;
}

void DataFolders::writeOldData(const QStringList& propertyFiles, int total) {
    for (const QString& file : propertyFiles) {
        if (file.endsWith(QStringLiteral(".txt"))) {
            // The last path part up to its first p is the number: 12p4.txt gives 12, and the text
            // then names \jpeg\4\12p4.jpg. The picture itself is written only if propertyFiles
            // lists it too.
            const QString number = file.section(u'\\', -1).section(u'p', 0, 0);
            writeCp932(file,
                       QStringLiteral("[Global]\r\nCount=1\r\n\r\n[Object-1]\r\nFile=\\jpeg\\4\\%1p4.jpg\r\n")
                           .arg(number));
        } else {
            write(file, picture(file));
        }
    }
    writeFixedFiles();
    static const QStringList kExtensions = {".eml", ".eml",  ".txt", ".csv", ".pdf",
                                            ".doc", ".html", ".png", ".ico", ".log"};
    // Runs until total files are written, but at least once through the ten folders: with 490
    // written and a total of 500 it adds 10, and with 600 written it still adds 10. The name
    // contains i, so bulk names do not repeat.
    for (int i = 0; files_ < total || i < kBulkFolders.size(); ++i) {
        // The slot picks folder and extension together, so both lists must keep the same length
        // and order. For i = 19 the slot is 9 and the file is b_log\c_2000-000019.log.
        const int slot = i % kBulkFolders.size();
        QString name = QStringLiteral("%1%2").arg(i, 6, 10, QChar(u'0')).arg(kExtensions.at(slot));
        if (slot == kBulkFolders.size() - 1) name = QStringLiteral("c_2000-") + name;
        write(kBulkFolders.at(slot) + u'\\' + name, picture(name));
    }
}

void DataFolders::writeFixedFiles() {
    writeCp932(QStringLiteral("temp\\temptou\\designtemplate_h_tz.html"),
               QStringLiteral("<html><head><title>%タイトル%</title>%GoogleAnlytics%\r\n"
                              "<link rel=\"stylesheet\" href=\"z_bukken.css\"></head>\r\n"
                              "<body>%価格(棟)%%GoogleAnlytics%</body></html>\r\n"));
    writeCp932(QStringLiteral("temp\\temptou\\designtemplate_tz.html"),
               QStringLiteral("<html><title>%タイトル%</title><body>%価格(棟)%</body></html>\r\n"));
    writeCp932(QStringLiteral("temp\\mailtemplate.txt"),
               QStringLiteral("%顧客名% 様\r\nいつもお世話になっております。\r\n"));
    writeCp932(QStringLiteral("html\\option\\css\\content.css"),
               QStringLiteral("body { font-size: 12px; }\r\n"));
    writeCp932(QStringLiteral("html\\option\\top.htm"),
               QStringLiteral("<html><body>おすすめ物件</body></html>\r\n"));
    writeCp932(QStringLiteral("html\\index.html"),
               QStringLiteral("<html><body>トップページ</body></html>\r\n"));
    writeCp932(QStringLiteral("html\\top.htm"), QStringLiteral("<html><body>会社案内</body></html>\r\n"));
    writeCp932(QStringLiteral("html\\i\\list\\p1.html"),
               QStringLiteral("<html><body>一覧</body></html>\r\n"));
    writeCp932(QStringLiteral("html\\kaiin\\list\\p1.html"),
               QStringLiteral("<html><body>会員一覧</body></html>\r\n"));
    write(QStringLiteral("html\\a\\e3D.jar"), QByteArray("PK\x03\x04", 4));
    writeUtf8(
        QStringLiteral("sns\\snsTemplate.xml"),
        QStringLiteral("<template><tel>%元付業者TEL%</tel><fax>%客付業者FAX%</fax><at>@元付業者TEL@</at>"
                       "</template>\r\n"));
    writeUtf8(QStringLiteral("TweetSettings.xml"),
              QStringLiteral("<settings><text>@物件名@ @客付業者FAX@ @元付業者TEL@</text></settings>\r\n"));
    writeCp932(QStringLiteral("dyn_srv.ini"), QStringLiteral("[Server]\r\nHost=dyn.example.jp\r\n"));
    write(QStringLiteral("plugin\\YouTubeMov\\a.mp4"), QByteArray(256, '\x01'));
    // Same name as the file above but another byte, so a copy taken from the wrong plugin folder
    // shows.
    write(QStringLiteral("plugin\\other\\a.mp4"), QByteArray(256, '\x02'));
    write(QStringLiteral("zipup\\a.ZIP"), QByteArray("PK\x05\x06", 4));
    writeCp932(QStringLiteral("zipup\\a.txt"), QStringLiteral("アップロード待ち\r\n"));
    writeCp932(QStringLiteral("dyn\\orig\\a.html"),
               QStringLiteral("<html><body>動的ページ</body></html>\r\n"));
    write(QStringLiteral("icon\\cc_iclib.dll"), QByteArray("MZ", 2));
    write(QStringLiteral("icon\\Thumbs.db"), QByteArray(64, '\0'));
    writeCp932(QStringLiteral("output\\list.CSV"), QStringLiteral("物件番号,物件名\r\n1,メゾン桜\r\n"));
    writeCp932(QStringLiteral("b_log\\c_2000-0401.log"), QStringLiteral("2019/04/01 起動\r\n"));
    writeCp932(QStringLiteral("b_log\\2000-x.log"), QStringLiteral("対象外のログ\r\n"));
    write(QStringLiteral("reins\\reins.dat"), QByteArray(128, '\x03'));
    write(QStringLiteral("agents\\readme.txt"), QByteArray("not the agent folder\r\n"));
    // Databases that the folder migration copies as plain files.
    write(QStringLiteral("db\\GoogleCalenderDB.mdb"),
          QByteArray("Standard Jet DB\0", 16) + QByteArray(2048, '\0'));
    // The explicit 16 keeps the zero byte behind the fifteen characters, which a constructor
    // reading up to a terminator would drop.
    write(QStringLiteral("db\\StepmailLogDB.mdb"),
          QByteArray("Standard Jet DB\0", 16) + QByteArray(2048, '\0'));
    PageFolders(*this, rng_.fork(0x9A6E)).write();
}
