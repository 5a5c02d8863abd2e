#pragma once

#include "services/IFolderBrowser.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

// Lets the user pick a folder. Holds the current folder (selected when the dialog opens, the chosen
// one after a successful browse) and the root of the tree; both start as the desktop.
class cFolderDialog {
public:
    static constexpr qint32 kStatusText = 4;
    static constexpr qint32 kStatusTextUsageHintNoNewFolder = 772;

    // The browser defaults to the dialog on screen.
    explicit cFolderDialog(std::shared_ptr<IFolderBrowser> browser = {});

    const QString& FolderPath() const { return folder_; }
    // A folder that does not exist leaves the current folder as it was.
    void setFolderPath(const QString& path);
    bool FolderIDSet(qint32 id);
    const QString& RootFolderPath() const { return root_; }
    void setRootFolderPath(const QString& path);
    qint32 RootFolderID() const { return rootFolderId_; }
    void setRootFolderID(qint32 id);
    const QString& FolderDisplayName() const { return displayName_; }
    QWidget* DialogOwnerHWnd() const { return owner_.data(); }
    void setDialogOwnerHWnd(QWidget* owner) { owner_ = owner; }
    const QString& DialogTitle() const { return title_; }
    void setDialogTitle(const QString& title) { title_ = title; }
    const QString& DialogCaption() const { return caption_; }
    void setDialogCaption(const QString& caption) { caption_ = caption; }
    qint32 DialogStyle() const { return style_; }
    void setDialogStyle(qint32 style) { style_ = style; }

    // True when the user chose a folder, which is then the current folder.
    bool FolderBrowse();

private:
    static QString resolved(const QString& path);

    std::shared_ptr<IFolderBrowser> browser_;
    QString folder_;
    QString root_;
    qint32 rootFolderId_ = 0;
    QString title_;
    QString displayName_;
    QString caption_;
    qint32 style_ = 0;
    QPointer<QWidget> owner_;
};
