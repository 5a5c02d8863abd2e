/*
 * Fills the page, picture, template and drawing folders of an old installation through the
 * DataFolders it is given, which it holds by reference and which must therefore outlive it. Pages
 * and templates have fixed text, while pictures and other binary files get their content from
 * bytes(). Only bytes() draws from rng_, so adding a binary file changes the content of those
 * after it, but adding a page does not. Names mix upper and lower case, so code that selects them
 * has to ignore case.
 */
#include "tools/mkinstall/PageFolders.h"

namespace {

// It ends in a line break, so the title in the templates starts on a new line.
const char* const kAnalytics = "<script>%GoogleAnlytics%</script>\r\n";

}  // namespace

PageFolders::PageFolders(DataFolders& folders, Prng rng) : folders_(folders), rng_(rng) {}

void PageFolders::write() {
    writeHtml();
    writeJpeg();
    writeTemplates();
    writeDrawings();
}

// Starts with the given text and adds a run of one repeated byte, so two files with different
// names differ even if the drawn byte and length agree. The argument is only content: no path is
// opened, and a plain label such as banner will do.
QByteArray PageFolders::bytes(const QString& relative) {
    QByteArray data = relative.toUtf8();
    data += QByteArray(static_cast<int>(rng_.between(16, 128)), static_cast<char>(rng_.below(256)));
    return data;
}

void PageFolders::writeHtml() {
    // Property images of a prefixed, mixed-case member folder, and the files never copied.
    for (const char* file :
         {"B_Html\\Kaiin\\7\\Photo7.JPG", "B_Html\\Kaiin\\A\\Tour.MP4", "html\\a\\applet.ear",
          "html\\a\\9001.egg", "html\\a\\9001pax.html", "html\\kaiin\\a\\e3D.jar"})
        folders_.write(QString::fromUtf8(file), bytes(QString::fromUtf8(file)));
    // Pages the new installation creates again.
    for (const char* page :
         {"Html\\Kaiin\\Index.HTML", "html\\mail\\index.html", "html\\syousai\\s1.html",
          "html\\kaiin\\i\\list.html", "html\\mail\\syousai\\m1.html", "HTML\\I\\Top.Html"})
        folders_.writeCp932(QString::fromUtf8(page),
                            QStringLiteral("<html><body>再作成されるページ</body></html>\r\n"));
    // Pages and files that are copied.
    folders_.writeCp932(QStringLiteral("html\\mail\\list\\m.htm"),
                        QStringLiteral("<html><body>メール一覧</body></html>\r\n"));
    // List is a folder here, whereas the recreated member page above is a file named list.html in
    // folder i, so the word alone does not decide between them.
    folders_.writeCp932(QStringLiteral("html\\Kaiin\\List\\P2.html"),
                        QStringLiteral("<html><body>会員一覧2</body></html>\r\n"));
    folders_.writeCp932(QStringLiteral("html\\css\\Style.CSS"), QStringLiteral("h1 { color: #333; }\r\n"));
    folders_.write(QStringLiteral("html\\option\\img\\Banner.GIF"), bytes(QStringLiteral("banner")));
    folders_.writeCp932(QStringLiteral("t_html\\Option\\Guide.htm"),
                        QStringLiteral("<html><body>ご案内</body></html>\r\n"));
}

void PageFolders::writeJpeg() {
    for (const char* file :
         {"T_JPEG\\Drw\\12.JPG", "jpeg\\a\\e3D.jar", "jpeg\\Logo\\Logo.GIF", "b_jpeg\\Stamp.PNG"})
        folders_.write(QString::fromUtf8(file), bytes(QString::fromUtf8(file)));
    // Windows keeps its thumbnail cache under this name. The fixed zero bytes take nothing from
    // rng_.
    folders_.write(QStringLiteral("jpeg\\Thumbs.db"), QByteArray(64, '\0'));
}

void PageFolders::writeTemplates() {
    // arg() replaces %1 only: the marks %タイトル% and %GoogleAnalytics% have no digit after the
    // percent sign and stay in the page.
    folders_.writeCp932(QStringLiteral("temp\\temptou\\designtemplate_tk.html"),
                        QStringLiteral("<html><head>%1<title>%タイトル%</title></head></html>\r\n")
                            .arg(QString::fromUtf8(kAnalytics)));
    folders_.writeCp932(QStringLiteral("temp\\temptou\\DesignTemplate_H_TK.HTML"),
                        QStringLiteral("<html><head>%1<title>%タイトル%</title>"
                                       "<link rel=\"stylesheet\" href=\"k_bukken.css\"></head></html>\r\n")
                            .arg(QString::fromUtf8(kAnalytics)));
    // The known name is on the folder this time and the page is Index.html; it has a title and a
    // stylesheet link but no analytics line.
    folders_.writeCp932(QStringLiteral("T_Temp\\TempTou\\designtemplate_h_tp\\Index.html"),
                        QStringLiteral("<html><head><title>%タイトル%</title>"
                                       "<link rel=\"stylesheet\" href=\"p_bukken.css\"></head></html>\r\n"));
    // A template of a known name without any of the texts: copied as it is.
    folders_.writeCp932(QStringLiteral("temp\\temptou\\designtemplate_tp.html"),
                        QStringLiteral("<html><body>%物件名%</body></html>\r\n"));
    // The reverse of the template before it: the title mark is present, but the file name is not
    // one of the designtemplate names.
    folders_.writeCp932(QStringLiteral("temp\\temptou\\other.html"),
                        QStringLiteral("<html>%タイトル%</html>\r\n"));
}

void PageFolders::writeDrawings() {
    // Property numbers start at 1, so list 0 never meets a property's own list.
    folders_.writeCp932(QStringLiteral("B_Draw\\0P3.TXT"), QStringLiteral("[Global]\r\nCount=0\r\n"));
    folders_.writeCp932(QStringLiteral("draw\\memo.txt"), QStringLiteral("図面メモ\r\n"));
    // Same content and kind of name as list 0 above, but one folder deeper and with a number that
    // a property can have.
    folders_.writeCp932(QStringLiteral("draw\\sub\\3p3.txt"), QStringLiteral("[Global]\r\nCount=0\r\n"));
    folders_.write(QStringLiteral("draw\\Plan.EMS"), bytes(QStringLiteral("ems")));
    folders_.write(QStringLiteral("agent\\layout\\Room.DCF"), bytes(QStringLiteral("dcf")));
}
