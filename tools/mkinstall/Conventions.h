#pragma once

#include <QString>

// Names and passwords the converter expects of the two installations.
class Conventions {
public:
    static QString oldMainDatabase() { return QStringLiteral("db\\C6VmrDB.mdb"); }
    static QString oldMailDatabase() { return QStringLiteral("db\\C6VmrMailDB.mdb"); }
    static QString newMainDatabase() { return QStringLiteral("db\\C7VmrDB.mdb"); }
    static QString newMailDatabase() { return QStringLiteral("db\\C7VmrMailDB.mdb"); }
    static QString supportDatabase() { return QStringLiteral("db\\ConvertDB.mdb"); }

    // The passwords of the old and the new main and mail databases; conv.ini carries them.
    static QString oldPassword() { return QStringLiteral("k8rt2wq7zm"); }
    static QString newPassword() { return QStringLiteral("n3jd8pv6tb"); }
    // conv.ini beside the converter: its folder history and the passwords by version mark.
    static QString settingsSection() { return QStringLiteral("ConveterSettings"); }
    static QString folderHistoryKey() { return QStringLiteral("FolderHistory"); }
    static QString passwordSection() { return QStringLiteral("DatabasePasswords"); }
    static QString oldPasswordKey() { return QStringLiteral("C6Vmr"); }
    static QString newPasswordKey() { return QStringLiteral("C7Vmr"); }
};
