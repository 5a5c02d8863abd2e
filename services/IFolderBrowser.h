#pragma once

#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

// The modal folder-browse dialog. Folders are Windows-form paths.
class IFolderBrowser {
public:
    struct Request {
        QPointer<QWidget> owner;
        QString rootFolder;   // top of the tree
        QString startFolder;  // selected when the dialog opens
        QString title;        // text line above the tree; none when empty
        QString caption;      // window caption; the dialog's own when empty
        qint32 style = 0;
    };
    struct Choice {
        QString folder;
        QString displayName;
    };

    virtual ~IFolderBrowser() = default;
    // The folder chosen, or nothing when the user cancelled.
    virtual std::optional<Choice> browse(const Request& request) = 0;
};
