/*
 * Declares the shared base that puts a single conversion driver behind the IConverter interface.
 * Answers come from two places: the definition, which no method here changes after construction,
 * and the driver, which holds whatever the setters pass in. A caller sets the edition and
 * application type, then the old installation's folder, and only then opens the databases, since
 * the old paths and password are computed when the folder is set.
 */
#pragma once

#include "convert/IConverter.h"
#include "convert/ProfileDefinition.h"
#include "convert/cConverterCommon.h"

// What both product profiles share: fixed texts from their definition, database paths derived from
// the old installation's folder and the program folder, and everything else forwarded to the one
// driver the profile owns.
class cConverterProfile : public IConverter {
public:
    void setProcessProgress(std::shared_ptr<cProcessProgress> progress) override;
    QString ApplicationTitle() const override;
    QString ApplicationDescription() const override;
    QString Resource() const override { return definition_.resource; }
    QString ApplicationSymbol() const override { return QStringLiteral("C"); }
    void setApplicationType(qint32 type) override;
    qint32 ApplicationType() const override { return driver_.ApplicationType(); }
    QString OldApplicationName() const override;
    // Changing the edition does not recompute the old paths and password already handed to the
    // driver; only setOldApplicationPath does that. An edition the definition refuses makes that
    // call fail.
    void setConvertEdition(qint32 edition) override { driver_.setConvertEdition(edition); }
    qint32 ConvertEdition() const override { return driver_.ConvertEdition(); }
    void setOldApplicationPath(const QString& path) override;
    QString OldApplicationPath() const override { return driver_.OldApplicationPath(); }
    void setOldApplicationFiles(cGroupItemsPtr files) override;
    QString OldDatabasePath() const override;
    // Builds a new rule on each call from the old database's file name alone, so it works before
    // any folder or edition is set. The constructor gives the driver the same rule.
    OldInstallation OldInstallationRule() const override {
        return OldInstallation(definition_.oldDatabaseFile);
    }
    QString OldMailDatabasePath() const override;
    QString OldDatabasePassword() const override;
    QString NewDatabasePath() const override;
    QString NewMailDatabasePath() const override;
    QString NewDatabasePassword() const override;
    QString NewSystemConfigPath() const override;
    QString ConvertDatabasePath() const override;
    // Refuses to open with a password entry missing from conv.ini: the result text says which.
    bool OpenDb() override;
    bool CloseDb() override { return driver_.CloseDB(); }
    bool Check() override { return driver_.Check(definition_.expectedNewSeries); }
    bool Backup() override { return driver_.Backup(); }
    bool Compact() override { return driver_.Compact(); }
    bool Convert(const QString& selection) override { return driver_.Convert(selection); }
    bool OutProcessedfile(const QString& path) override { return driver_.OutProcessedfile(path); }
    void setAbort(bool abort) override { driver_.setAbort(abort); }
    bool Abort() const override { return driver_.Abort(); }
    void setForceOverride(bool force) override { driver_.setForceOverride(force); }
    void setExclusionHtml(bool exclude) override { driver_.setExclusionHtml(exclude); }
    void setExclusionJpeg(bool exclude) override { driver_.setExclusionJpeg(exclude); }
    void setExclusionTemp(bool exclude) override { driver_.setExclusionTemp(exclude); }
    void setExclusionDraw(bool exclude) override { driver_.setExclusionDraw(exclude); }
    QString VersionMark() const override { return definition_.versionMark; }
    // The driver does not get this path at construction as it does the database paths, so it is
    // passed in with the call.
    void MarkConverted() override { driver_.MarkConverted(NewSystemConfigPath()); }
    // This list and the folder list are static in the driver's class, so they do not depend on the
    // type, edition or paths set on this object.
    QString DatabaseList() const override { return cConverterCommon::DatabaseList(); }
    QString FolderList() const override { return cConverterCommon::FolderList(); }
    QStringList PassedOverKeys() const override { return driver_.PassedOverKeys(); }
    QString SettingsProblem() const override;

    // The driver, for the tests' eyes.
    const cConverterCommon& driver() const { return driver_; }

protected:
    // Protected, so a profile is created only through a derived class that supplies its
    // definition. The definition needs an entry at types[0], which is read during construction.
    explicit cConverterProfile(ProfileDefinition definition);

private:
    // The texts of the current application type, or none for another type.
    const ProfileDefinition::Texts* texts() const;
    QString oldDatabaseFilePath(const QString& file) const;
    QString programFilePath(const QString& relative) const;
    void checkEdition() const;

    // Texts pointers returned by texts() point into this member, so they are valid only as long as
    // the profile itself.
    ProfileDefinition definition_;
    cConverterCommon driver_;
};
