#include "db/cImageObject.h"
#include "dbconv/SavedSearchCheck.h"
#include "dbconv/cBukkenSearchSqlConverter.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/GeneratedPairWizardFixture.h"
#include "tests/db/PrintQString.h"
#include "tools/mkinstall/Conventions.h"

#include <QHash>

namespace {

// What a whole run over a generated pair leaves in the new main database.
class ConvertedDatabaseEndToEndTest : public GeneratedPairWizardFixture {
protected:
    jet::Database database(const char* folder, const QString& database, const QString& password) {
        return jet::OpenDatabase(root_.windows() + folder + "\\" + database, ";pwd=" + password);
    }
    jet::Database oldMain() {
        return database("old", Conventions::oldMainDatabase(), Conventions::oldPassword());
    }
    jet::Database newMain() {
        return database("new", Conventions::newMainDatabase(), Conventions::newPassword());
    }

    // The generator leaves some movie rows without their file: each gets one, so that the image check
    // deletes nothing and recomputes no summary of its own.
    void giveEveryMovieItsFile() {
        jet::Database db = oldMain();
        jet::Recordset movies = db.OpenRecordset("SELECT ファイル名 FROM 画像マスタ WHERE 種類=5");
        for (; !movies.Eof(); movies.MoveNext()) {
            const QString name = vb::Text(movies.value("ファイル名"));
            const QString old = root_.windows() + "old\\";
            bool found = false;
            for (const char* folder : {"html\\a\\", "html\\kaiin\\a\\", "jpeg\\a\\"})
                found = found || fs::fileExists(old + folder + name);
            if (!found) fs::writeFile(old + "html\\a\\" + name, "movie");
        }
        movies.Close();
        db.Close();
    }

    // The statements of one table by key.
    static QHash<QString, QString> statements(jet::Database& db, const QString& table, const QString& key,
                                              const QString& column) {
        QHash<QString, QString> result;
        jet::Recordset rs = db.OpenRecordset("SELECT * FROM [" + table + "]");
        for (; !rs.Eof(); rs.MoveNext()) result.insert(vb::Text(rs.value(key)), vb::Text(rs.value(column)));
        rs.Close();
        return result;
    }
};

// Every saved search is stored either rewritten, passing the check, or as it was: a kind list, a
// condition joined by OR and slots of a picture joined by OR in each table of the generated pair.
// The kept ones are counted on the result page of a run that ends done.
TEST_F(ConvertedDatabaseEndToEndTest, SavedSearchesAreRewrittenSoundlyOrKeptAndCounted) {
    runWizard();
    jet::Database before = oldMain();
    jet::Database after = newMain();
    const struct {
        QString table;
        QString key;
        QString column;
    } tables[] = {{"検索条件マスタ", "番号", "検索SQL"},
                  {"検索条件マスタ1", "番号", "検索SQL"},
                  {"検索条件マスタ2", "番号", "検索SQL"},
                  {"固定キーマスタ", "オートNo", "固定キー定義"}};
    constexpr int kKeptForms = 4;
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table.toStdString());
        const QHash<QString, QString> saved = statements(before, t.table, t.key, t.column);
        const QHash<QString, QString> stored = statements(after, t.table, t.key, t.column);
        ASSERT_EQ(stored.keys().size(), saved.keys().size());
        int kept = 0;
        int rewritten = 0;
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            const QString& old = it.value();
            const QString& now = stored.value(it.key());
            if (now == old) {
                ++kept;
                EXPECT_EQ(cBukkenSearchSqlConverter::TryConvert(old), std::nullopt) << old.toStdString();
                continue;
            }
            ++rewritten;
            EXPECT_EQ(SavedSearchCheck::statementFault(now), std::nullopt) << now.toStdString();
            EXPECT_EQ(cBukkenSearchSqlConverter::TryConvert(old), now) << old.toStdString();
        }
        EXPECT_EQ(kept, kKeptForms);
        EXPECT_GT(rewritten, kKeptForms);
        EXPECT_TRUE(ResultText().Text().contains(t.table + ": 書き換えられず元のまま保存した検索条件 " +
                                                 QString::number(kKeptForms) + " 件"))
            << ResultText().Text().toStdString();
    }
}

// In a run where no movie row is deleted, the picture summaries of every property equal what its
// converted pictures give: those the publication pass changed are computed again all the same.
TEST_F(ConvertedDatabaseEndToEndTest, PictureSummariesFollowTheConvertedPictures) {
    giveEveryMovieItsFile();
    runWizard();
    ASSERT_FALSE(ResultText().Text().contains("動画データ")) << ResultText().Text().toStdString();
    jet::Database db = newMain();

    struct Summary {
        QString code = QString(29, '0');
        bool published = false;
        bool unpublished = false;
        int mode() const { return published && unpublished ? 3 : unpublished ? 1 : published ? 2 : 0; }
    };
    QHash<qint64, Summary> expected;
    jet::Recordset pictures = db.OpenRecordset("SELECT 物件番号,種類,表示順,画像公開 FROM 画像マスタ");
    cImageObject images;
    for (; !pictures.Eof(); pictures.MoveNext()) {
        Summary& s = expected[pictures.value("物件番号").toLongLong()];
        const int kind = pictures.value("種類").toInt();
        const int slot = images.PictureFolder(kind, pictures.value("表示順").toInt()).toInt();
        s.code[std::min(slot, 28)] = '1';
        if (kind == 1 || kind == 2 || kind == 5)
            (pictures.value("画像公開").toInt() == 1 ? s.published : s.unpublished) = true;
    }
    pictures.Close();

    int properties = 0;
    int withPictures = 0;
    for (const char* table : {"T_取扱物件", "T_不要物件"}) {
        jet::Recordset rows =
            db.OpenRecordset(QString("SELECT 物件番号,画像有無コード,画像公開方式 FROM %1").arg(table));
        for (; !rows.Eof(); rows.MoveNext(), ++properties) {
            const qint64 number = rows.value("物件番号").toLongLong();
            const Summary s = expected.value(number);
            withPictures += expected.contains(number);
            EXPECT_EQ(vb::Text(rows.value("画像有無コード")), s.code) << table << " " << number;
            EXPECT_EQ(rows.value("画像公開方式").toInt(), s.mode()) << table << " " << number;
        }
        rows.Close();
    }
    EXPECT_GT(properties, 0);
    EXPECT_GT(withPictures, 0);
}

}  // namespace
