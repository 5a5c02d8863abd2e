/*
 * Builds the setting a conversion test runs in: an old installation and a program folder on disk,
 * and a core wired to lists and panels the test can read back. A file added to the old side lands
 * on disk and in the scanned list, one added to the new side on disk only. The program folder and
 * the message box service are set outside the fixture object, so the destructor resets them for
 * the next test.
 */
#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "services/ProgramFolder.h"
#include "services/mShlwVB.h"

FileCoreFixture::FileCoreFixture()
    : oldFolder_(temp_.windows() + QStringLiteral("old\\c6bn")),
      newFolder_(temp_.windows() + QStringLiteral("new")) {
    fs::createFolderPath(oldFolder_);
    fs::createFolderPath(newFolder_);
    SetProgramFolder(newFolder_);
    progress_->bindSecondaryMessage(captions_);
    progress_->bindSecondaryDescription(details_);
    progress_->bindSecondaryProgress(bar_);
    core_.setProcessProgress(progress_);
    core_.setOldApplicationFiles(scanned_);
    core_.setProcessedSourceFiles(processedSource_);
    core_.setProcessedTargetFiles(processedTarget_);
    core_.setOldApplicationPath(oldFolder_);
    core_.setConvertEdition(2);
    core_.setVersionMark(QStringLiteral("C7Vmr"));
}

FileCoreFixture::~FileCoreFixture() {
    SetProgramFolder(QString());
    SetMessageBoxService(nullptr);
}

QString FileCoreFixture::addOldFile(const QString& relative, const QByteArray& bytes, const QDateTime& time) {
    const QString path = oldFolder_ + QLatin1Char('\\') + relative;
    const QString folder = FindPathName(path, false);
    fs::createFolderPath(folder);
    fs::writeFile(path, bytes);
    // The time is set last, since writing the file would move it.
    fs::setLastWriteTime(path, time);
    // Files of one folder share a group found by its path, so output\a.txt and output\b.txt become
    // two entries of one group.
    cGroupItemPtr group = scanned_->FindItem(1, folder);
    if (!group) group = scanned_->Add(QString(), folder);
    group->cSubItems().Add(QString(), path)->setValue(qint64(bytes.size()));
    return path;
}

QString FileCoreFixture::addNewFile(const QString& relative, const QByteArray& bytes, const QDateTime& time) {
    const QString path = newFolder_ + QLatin1Char('\\') + relative;
    fs::createFolderPath(FindPathName(path, false));
    fs::writeFile(path, bytes);
    fs::setLastWriteTime(path, time);
    return path;
}

cSubItemPtr FileCoreFixture::registered(const cGroupItems& list, const QString& path) {
    const cGroupItemPtr group = list.FindItem(1, FindPathName(path, false));
    return group ? group->cSubItems().FindItem(1, path) : nullptr;
}
