/*
 * Lays down a fresh installation: first the folders, then three databases, then the ini files. The
 * databases are built from their schema texts for one branch and hold few rows: the main one gets
 * counters at zero, ranks, a step-mail series and leftover work rows, the support one a style
 * sheet and a series of its own, the mail one none. Each database and ini file adds one to files_,
 * which makes 13 in a full run.
 */
#include "tools/mkinstall/NewInstallation.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/IniText.h"
#include "tools/mkinstall/RowWriter.h"
#include "tools/mkinstall/SchemaBuilder.h"
#include "tools/mkinstall/SchemaSource.h"
#include "tools/mkinstall/TableFiller.h"

namespace {

const QStringList kWorkTables = {"削除履歴マスタ", "ワークエリアマスタ", "ワーク駅名マスタ", "抜取表",
                                 "重複チェックリスト"};

// Begins and ends with a line break, so that it stays on lines of its own when put behind an
// existing style sheet.
const QString kContentCss = QStringLiteral(
    "\r\n/* interior_movie */\r\n.interior_movie { width: 480px; margin: 8px auto; }\r\n"
    ".interior_movie video { width: 100%; }\r\n");

// The step-mail series: one category, one scenario, manuscripts each sent by one step.
void writeSeries(jet::Database& db, const QString& category, int branch) {
    // Parents go before children, because later rows store the keys of earlier ones: category,
    // scenario, manuscript, step.
    RowWriter categories(db, QStringLiteral("ステップメール区分マスタ"));
    categories.begin();
    categories.set(QStringLiteral("分類"), 0);
    categories.set(QStringLiteral("区分名"), category);
    categories.set(QStringLiteral("表示順"), 1);
    categories.set(QStringLiteral("分割番号"), branch);
    // The key is not set here, so it comes from the engine; it has to be read while the row is
    // open, between begin() and end().
    const QVariant categoryId = categories.value(QStringLiteral("区分ID"));
    categories.end();
    RowWriter scenarios(db, QStringLiteral("シナリオマスタ"));
    scenarios.begin();
    scenarios.set(QStringLiteral("区分ID"), categoryId);
    scenarios.set(QStringLiteral("シナリオ名"), QStringLiteral("反響後フォロー（標準）"));
    scenarios.set(QStringLiteral("表示順"), 1);
    scenarios.set(QStringLiteral("分割番号"), branch);
    const QVariant scenarioId = scenarios.value(QStringLiteral("シナリオID"));
    scenarios.end();
    RowWriter manuscripts(db, QStringLiteral("ステップ原稿マスタ"));
    RowWriter steps(db, QStringLiteral("ステップマスタ"));
    for (int i = 1; i <= 2; ++i) {
        manuscripts.begin();
        manuscripts.set(QStringLiteral("区分ID"), categoryId);
        manuscripts.set(QStringLiteral("タイトル"), QStringLiteral("標準フォロー%1").arg(i));
        manuscripts.set(QStringLiteral("件名テキスト"), QStringLiteral("お問い合わせありがとうございます"));
        manuscripts.set(QStringLiteral("本文テキスト"),
                        QStringLiteral("%顧客名% 様\r\n\r\nその後のお部屋探しはいかがですか。"));
        manuscripts.set(QStringLiteral("表示順"), i);
        manuscripts.set(QStringLiteral("分割番号"), branch);
        const QVariant manuscriptId = manuscripts.value(QStringLiteral("原稿ID"));
        manuscripts.end();
        // Joins the two sides: the scenario the step belongs to and the manuscript it sends. No
        // branch number is set here, unlike in the other three tables.
        steps.begin();
        steps.set(QStringLiteral("シナリオID"), scenarioId);
        steps.set(QStringLiteral("ステップNo"), i);
        // This label and 間隔 both use i * 7, so the steps get 7 and 14 and each label agrees with
        // its number.
        steps.set(QStringLiteral("ステップ名"), QStringLiteral("%1日後").arg(i * 7));
        steps.set(QStringLiteral("PC原稿ID"), manuscriptId);
        steps.set(QStringLiteral("間隔"), i * 7);
        steps.end();
    }
}

}  // namespace

NewInstallation::NewInstallation(const QString& root, Prng rng) : root_(root), rng_(rng) {}

// Files of a fresh installation carry its installation time, the same on every run.
void NewInstallation::writeFile(const QString& relative, const IniText& ini) {
    ini.write(root_ + relative);
    fs::setLastWriteTime(root_ + relative, QDateTime(QDate(2025, 4, 1), QTime(9, 0)));
    ++files_;
}

QString NewInstallation::seriesName() {
    return QStringLiteral("＠harbel標準ステップメール");
}

void NewInstallation::write() {
    // IniText::write() needs its folder to exist, so this comes before the rest. Folders that get
    // no file here stay empty.
    for (const char* folder : {"db", "system", "html", "jpeg", "temp", "draw", "plan", "mail", "log",
                               "output", "icon", "agent", "reins", "Placement", "dyn"})
        fs::createFolderPath(root_ + QString::fromUtf8(folder));
    writeMainDatabase();
    writeMailDatabase();
    writeSupportDatabase();
    writeSettings();
    writeConvIni();
}

void NewInstallation::writeMainDatabase() {
    const SchemaBuilder schema(SchemaSource::text(QStringLiteral("C7VmrDB")));
    jet::Database db =
        jet::CreateDatabase(root_ + Conventions::newMainDatabase(), Conventions::newPassword());
    schema.build(db, 1);
    RowWriter numbering(db, QStringLiteral("共通定義マスタ"));
    numbering.begin();
    for (const char* column : {"物件番号", "顧客番号", "沿線オートNo", "ルールNo", "アクションNo", "棟番号"})
        numbering.set(QString::fromUtf8(column), 0);
    numbering.end();
    static const QStringList kRanks = {"新規", "見込み", "追客中", "成約", "休眠"};
    RowWriter ranks(db, QStringLiteral("ランクマスタ"));
    for (int i = 0; i < kRanks.size(); ++i) {
        ranks.begin();
        ranks.set(QStringLiteral("番号"), i + 1);
        // Number and order count from 1, this flag from 32: the fourth rank, 成約, gets number 4,
        // flag 35 and order 4.
        ranks.set(QStringLiteral("切替フラグ"), 32 + i);
        ranks.set(QStringLiteral("ランク名称"), kRanks.at(i));
        ranks.set(QStringLiteral("表示順位"), i + 1);
        ranks.end();
    }
    writeSeries(db, QStringLiteral("新規反響フォロー"), 0);
    // A leftover row in each work table, which a conversion must clear.
    for (const QString& table : kWorkTables) {
        // The stream depends on the table's name, not on its place in the list, so adding or
        // moving a table leaves the other tables' rows as they are.
        Prng rng = rng_.fork(Prng::salt(table));
        if (const jet::DdlTable* def = schema.table(table)) TableFiller::fill(db, *def, table, 1, rng);
    }
    db.Close();
    ++files_;
}

void NewInstallation::writeMailDatabase() {
    const SchemaBuilder schema(SchemaSource::text(QStringLiteral("C7VmrMailDB")));
    jet::Database db =
        jet::CreateDatabase(root_ + Conventions::newMailDatabase(), Conventions::newPassword());
    schema.build(db, 1);
    db.Close();
    ++files_;
}

void NewInstallation::writeSupportDatabase() {
    const SchemaBuilder schema(SchemaSource::text(QStringLiteral("ConvertDB")));
    // Created without a password, unlike the main and mail databases, so conv.ini has no entry for
    // it.
    jet::Database db = jet::CreateDatabase(root_ + Conventions::supportDatabase());
    schema.build(db, 1);
    RowWriter css(db, QStringLiteral("CSS"));
    css.begin();
    css.set(QStringLiteral("ID"), 1);
    css.set(QStringLiteral("名称"), QStringLiteral("content.css"));
    css.set(QStringLiteral("内容"), kContentCss);
    css.end();
    // Same four tables and same shape as in the main database, but under another category name, so
    // the two series can be told apart.
    writeSeries(db, seriesName(), 0);
    db.Close();
    ++files_;
}

void NewInstallation::writeSettings() {
    auto save = [this](const QString& name, const IniText& ini) {
        writeFile(QStringLiteral("system\\") + name, ini);
    };
    IniText cfg;
    cfg.section("SYSTEM")
        .set("SystemName", "＠harbel-Velmor(Branchnet賃貸版)")
        .set("ProgramName", "賃貸営業支援システム");
    cfg.section("Option").set("MailMax", "100").set("Startup", "0").set("NewOption", "1");
    cfg.section("Upload").set("UseFtpClient", "0").set("FtpMode", "passive");
    cfg.section("Printer").set("Company", "").set("Member4", "").set("Member5", "").set("Logo", "logo.png");
    cfg.section("Area").set("Default", "0");
    cfg.section("Ver7").set("Theme", "standard");
    save("syscfg.ini", cfg);
    IniText dat;
    dat.section("Window").set("Left", "0").set("Top", "0");
    dat.section("Unit").set("ExciseTax", "1.10");
    dat.section("DefaultEasyComment").set("ImageDef_k_1", "間取図");
    dat.section("Ver7Only").set("Flag", "1");
    save("sysdat.ini", dat);
    IniText hp;
    hp.section("Homepage").set("NewID", "NewV7").set("TokuID", "Toku");
    hp.section("Kyojyu").set("ToulistFont", "メイリオ");
    save("syshp.ini", hp);
    IniText inf;
    inf.section("IMAGE").set("AgentSelect2_0u", "1");
    save("sysinf.ini", inf);
    for (const char* name : {"sysstep.ini", "sysenv.ini", "sysmail.ini", "windat.ini", "systax.ini"}) {
        // A new object for each file, since an IniText keeps its lines after writing and the
        // sections would pile up.
        IniText plain;
        plain.section("Default").set("Created", "mkinstall");
        save(QString::fromUtf8(name), plain);
    }
}

// The passwords come from the same Conventions calls that created the databases, so file and
// databases cannot drift apart. The history key is written with an empty value, as FolderHistory=,
// and the file goes into the root, not into system.
void NewInstallation::writeConvIni() {
    IniText conv;
    conv.section(Conventions::settingsSection()).set(Conventions::folderHistoryKey(), QString());
    conv.section(Conventions::passwordSection())
        .set(Conventions::oldPasswordKey(), Conventions::oldPassword())
        .set(Conventions::newPasswordKey(), Conventions::newPassword());
    writeFile(QStringLiteral("conv.ini"), conv);
}
