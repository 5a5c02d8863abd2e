#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "services/cPrivateProfile.h"

namespace {

// "|" lists without the kind code, which the new duplicate check no longer offers; empty elements
// ahead of the first kept one vanish.
QString withoutKindCode(const QString& items) {
    QString joined;
    for (const QString& element : items.split(QLatin1Char('|'))) {
        if (element == QStringLiteral("種目コード")) continue;
        joined = joined.isEmpty() ? element : joined + QLatin1Char('|') + element;
    }
    return joined;
}

// True when the section holds the key, whatever its value.
bool hasKey(const cPrivateProfile& profile, const QString& key) {
    for (const QString& line : profile.GetSectionValues()) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0 && vb::Trim(line.left(equals)).compare(key, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

// The old installation's area settings, read afresh for each conversion: a value the file does not
// hold stays unknown rather than carried over from an earlier run or read from another folder.
void cZelkDbConvertCore::ReadSysCfgArea() {
    reinsArea_.reset();
    trainName_.reset();
    stationName_.reset();
    if (oldApplicationPath_.isEmpty()) return;
    const QString path = oldApplicationPath_ + QStringLiteral("\\system\\SysCfg.ini");
    if (!fs::fileExists(path)) return;
    cPrivateProfile profile;
    profile.setFileName(path);
    profile.setSectionName(QStringLiteral("Area"));
    const QString area = QStringLiteral("ReinsArea");
    const QString train = QStringLiteral("TrainNm");
    const QString station = QStringLiteral("StationNm");
    if (hasKey(profile, area)) {
        profile.setKeyName(area);
        reinsArea_ = vb::CInt(profile.GetInteger());
    }
    if (hasKey(profile, train)) {
        profile.setKeyName(train);
        trainName_ = profile.GetStrValue();
    }
    if (hasKey(profile, station)) {
        profile.setKeyName(station);
        stationName_ = profile.GetStrValue();
    }
}

// In a single-area installation the line and station items name the area's own line and station.
// Only values the settings file actually holds replace an item; a list rewritten from a comma list has
// no such element and stays; an empty station text keeps the station item.
QString cZelkDbConvertCore::rewriteAreaItems(const QString& items) const {
    QStringList elements = items.split(QLatin1Char('|'));
    for (QString& element : elements) {
        if (element == QStringLiteral("沿線番号") && reinsArea_)
            element = QString::number(*reinsArea_);
        else if (element == QStringLiteral("駅番号") && stationName_ && !stationName_->isEmpty())
            element = *stationName_;
    }
    return elements.join(QLatin1Char('|'));
}

ProcedureResult cZelkDbConvertCore::Do重複項目() {
    const QString table = QStringLiteral("重複処理マスタ");
    return runTable(
        QStringLiteral("Do重複項目"), tableCaption(QStringLiteral("重複処理")), [&](bool& result) {
            const bool commaListsAreMode4 = !utilities_->TableExists(oldDb_, QStringLiteral("重複処理済"));
            ReadSysCfgArea();
            convertRowsByRule(oldDb_, QStringLiteral("SELECT * FROM ") + table, newDb_, table,
                              [&](const jet::Recordset& from, jet::Recordset& to) {
                                  QString items = vb::Trim(vb::Text(from.value(QStringLiteral("重複項目"))));
                                  qint32 mode =
                                      vb::CLng(vb::Val(vb::Text(from.value(QStringLiteral("モード")))));
                                  if (commaListsAreMode4 && mode == 3 && items.contains(QLatin1Char(',')))
                                      mode = 4;
                                  if (!items.isEmpty() && mode == 2) items = withoutKindCode(items);
                                  if (mode == 4 && reinsArea_.value_or(0) <= 1)
                                      items = rewriteAreaItems(items);
                                  to.setValue(QStringLiteral("モード"), mode);
                                  to.setValue(QStringLiteral("種別"),
                                              vb::Val(vb::Text(from.value(QStringLiteral("種別")))));
                                  to.setValue(QStringLiteral("重複項目"), vb::Trim(items));
                              });
            result = true;
        });
}
