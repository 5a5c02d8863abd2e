/*
 * Builds the databases for a conversion test and reads back what the conversion left in them.
 * SetUp creates four files in the test's temporary folder and hands them to the core, so a derived
 * fixture must run it before using the databases. The static helpers then seed rows and query
 * results directly, without going through the core.
 */
#include "tests/dbconv/CoreFixture.h"

#include "tests/schemas/SchemaCopy.h"

namespace {

jet::Database makeDatabase(const TempDir& temp, const QString& schema, int branches) {
    return SchemaCopy::create(temp.windows() + schema + QStringLiteral(".mdb"), schema, branches);
}

}  // namespace

CoreFixture::CoreFixture(int branches) : branches_(branches) {}

void CoreFixture::SetUp() {
    oldDb_ = makeDatabase(temp_, QStringLiteral("C6VmrDB"), branches_);
    // The new side always starts with one branch, so a test with three branches finds tables such
    // as 顧客マスタ1 in the old database only.
    newDb_ = makeDatabase(temp_, QStringLiteral("C7VmrDB"), 1);
    oldMailDb_ = makeDatabase(temp_, QStringLiteral("C6VmrMailDB"), branches_);
    newMailDb_ = makeDatabase(temp_, QStringLiteral("C7VmrMailDB"), 1);
    progress_->bindSecondaryMessage(captions_);
    progress_->bindSecondaryDescription(details_);
    progress_->bindSecondaryProgress(bar_);
    core_.setOldDatabase(oldDb_);
    core_.setNewDatabase(newDb_);
    core_.setOldMailDatabase(oldMailDb_);
    core_.setNewMailDatabase(newMailDb_);
    core_.setProcessProgress(progress_);
    // Without an edition, procedures such as Do顧客 raise error 17 before they convert anything.
    core_.setConvertEdition(2);
}

void CoreFixture::addRow(jet::Database& db, const QString& table, const QVariantMap& values) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']'));
    rs.AddNew();
    for (auto it = values.begin(); it != values.end(); ++it) rs.setValue(it.key(), it.value());
    rs.Update();
}

long CoreFixture::count(jet::Database& db, const QString& table, const QString& where) {
    const QString suffix = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    return valueOf(db, QStringLiteral("SELECT COUNT(*) FROM [") + table + QLatin1Char(']') + suffix)
        .toLongLong();
}

QVariant CoreFixture::valueOf(jet::Database& db, const QString& sql) {
    jet::Recordset rs = db.OpenRecordset(sql);
    // An empty result gives an invalid QVariant, which toInt() reads as 0 and toString() as empty
    // text, so a missing row can look like a zero.
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

QStringList CoreFixture::writeOrder(jet::Database& db, const QString& table, const QString& column) {
    QStringList values;
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']'));
    for (; !rs.Eof(); rs.MoveNext()) values << rs.value(column).toString();
    return values;
}

qint64 CoreFixture::nextCounter(jet::Database& db, const QString& table, const QString& column) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']'));
    // The counter value can be read from the pending row; CancelUpdate then discards that row, so
    // the table gains none.
    rs.AddNew();
    const qint64 next = rs.value(column).toLongLong();
    rs.CancelUpdate();
    return next;
}
