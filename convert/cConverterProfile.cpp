/*
 * Turns a fixed product definition into the paths, passwords and display texts of a conversion and
 * hands them to the driver that does the work. Values for the new databases reach the driver at
 * construction; those for the old ones follow once the old installation's folder is known.
 * Application type, edition and old folder are kept in the driver alone, and the getters here read
 * them back from it. Opening the databases begins with a check of the password entries.
 */
#include "convert/cConverterProfile.h"

#include "convert/mConvIni.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/mShlwVB.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// The parameter has been moved from, so the body reads definition_ instead. Virtual calls made
// here reach this class's versions, even where a derived class overrides them. The product name of
// type 0 applies until setApplicationType selects another. The old paths are not set yet, because
// their getters refuse while the old folder is empty.
cConverterProfile::cConverterProfile(ProfileDefinition definition) : definition_(std::move(definition)) {
    driver_.setConverterName(definition_.converterName);
    driver_.setVersionMark(VersionMark());
    driver_.setApplicationName(definition_.types[0].productName);
    driver_.setConvertEdition(definition_.edition);
    driver_.setNewDatabasePath(NewDatabasePath());
    driver_.setNewMailDatabasePath(NewMailDatabasePath());
    driver_.setNewDatabasePassword(NewDatabasePassword());
    driver_.setConvertDatabasePath(ConvertDatabasePath());
    driver_.setOldInstallation(OldInstallationRule());
}

const ProfileDefinition::Texts* cConverterProfile::texts() const {
    const qint32 type = driver_.ApplicationType();
    // For a type other than 0 or 1, such as 2 or -1, the result is null, so callers test it before
    // reading a text.
    return type == 0 || type == 1 ? &definition_.types[type] : nullptr;
}

void cConverterProfile::setProcessProgress(std::shared_ptr<cProcessProgress> progress) {
    driver_.setProcessProgress(std::move(progress));
}

QString cConverterProfile::ApplicationTitle() const {
    return texts() ? texts()->title : QString();
}

QString cConverterProfile::ApplicationDescription() const {
    const ProfileDefinition::Texts* shown = texts();
    if (!shown) return QString();
    QString description =
        shown->oldVersionLine + kCrLf + shown->newVersionLine + kCrLf +
        QStringLiteral("「管理者(Administrators)」権限のWindowsユーザーで実行してください。");
    if (shown->closingLines)
        description += kCrLf + kCrLf + QStringLiteral("よろしければ「次へ」ボタンを押してください。");
    return description;
}

void cConverterProfile::setApplicationType(qint32 type) {
    // The driver must hold the new type before texts() reads it back. With a type outside 0 and 1
    // the previous product name stays.
    driver_.setApplicationType(type);
    if (const ProfileDefinition::Texts* shown = texts()) driver_.setApplicationName(shown->productName);
}

QString cConverterProfile::OldApplicationName() const {
    return texts() ? texts()->oldApplicationName : QString();
}

void cConverterProfile::setOldApplicationPath(const QString& path) {
    driver_.setOldApplicationPath(path);
    // These getters build on the folder just stored, so it has to be set first. All three run
    // before the first result is passed on: a refusal leaves the driver's old paths and password
    // as they were.
    const QString oldDatabase = OldDatabasePath();
    const QString oldMailDatabase = OldMailDatabasePath();
    const QString oldPassword = OldDatabasePassword();
    driver_.setOldDatabasePath(oldDatabase);
    driver_.setOldMailDatabasePath(oldMailDatabase);
    driver_.setOldDatabasePassword(oldPassword);
}

void cConverterProfile::setOldApplicationFiles(cGroupItemsPtr files) {
    driver_.setOldApplicationFiles(std::move(files));
}

void cConverterProfile::checkEdition() const {
    if (definition_.editionRefused(driver_.ConvertEdition())) vb::raise(17, definition_.converterName);
}

QString cConverterProfile::oldDatabaseFilePath(const QString& file) const {
    checkEdition();
    if (driver_.OldApplicationPath().isEmpty()) vb::raise(17, definition_.converterName);
    return OldInstallation::DatabasePath(driver_.OldApplicationPath(), file);
}

QString cConverterProfile::programFilePath(const QString& relative) const {
    // The separator is added if the folder lacks one: C:\App and system\syscfg.ini give
    // C:\App\system\syscfg.ini.
    return AddBackslash(ProgramFolder()) + relative;
}

QString cConverterProfile::OldDatabasePath() const {
    return oldDatabaseFilePath(definition_.oldDatabaseFile);
}

QString cConverterProfile::OldMailDatabasePath() const {
    return oldDatabaseFilePath(definition_.oldMailDatabaseFile);
}

QString cConverterProfile::OldDatabasePassword() const {
    checkEdition();
    return DatabasePassword(definition_.oldPasswordKey);
}

QString cConverterProfile::NewDatabasePath() const {
    return programFilePath(QStringLiteral("db\\") + definition_.newDatabaseFile);
}

QString cConverterProfile::NewMailDatabasePath() const {
    return programFilePath(QStringLiteral("db\\") + definition_.newMailDatabaseFile);
}

QString cConverterProfile::NewDatabasePassword() const {
    return DatabasePassword(definition_.newPasswordKey);
}

QString cConverterProfile::NewSystemConfigPath() const {
    return programFilePath(QStringLiteral("system\\syscfg.ini"));
}

QString cConverterProfile::ConvertDatabasePath() const {
    return programFilePath(QStringLiteral("db\\ConvertDB.mdb"));
}

// The old databases' entry matters only while the edition fits the profile (the getters refuse
// otherwise); the new databases' entry always.
QString cConverterProfile::SettingsProblem() const {
    if (!definition_.editionRefused(driver_.ConvertEdition())) {
        // The old entry is tested first, so if both have a problem only this one is reported. An
        // empty result means no problem.
        const QString oldProblem = DatabasePasswordProblem(definition_.oldPasswordKey);
        if (!oldProblem.isEmpty()) return oldProblem;
    }
    return DatabasePasswordProblem(definition_.newPasswordKey);
}

bool cConverterProfile::OpenDb() {
    const QString problem = SettingsProblem();
    // The driver tries to open only when the settings are in order; otherwise the problem goes to
    // both the log and the result text.
    if (problem.isEmpty()) return driver_.OpenDB();
    Logger().WarnOut(QStringLiteral("[") + definition_.converterName + QStringLiteral(".OpenDB] ") + problem);
    ResultText().AppendLine(problem);
    return false;
}
