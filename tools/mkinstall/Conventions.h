#pragma once

#include <QString>
#include <QStringList>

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
    // What early old databases lack, so that the conversion's missing-table paths can be run.
    static QStringList laterMainTables() {
        return {QStringLiteral("ステップ認証マスタ"), QStringLiteral("管理者マスタ"),
                QStringLiteral("オプション機能マスタ"), QStringLiteral("重複処理済")};
    }
    static QStringList laterMainColumns() { return {QStringLiteral("図面マスタ.項目分割")}; }
    static QStringList laterMailTables() { return {QStringLiteral("メッセージIDマスタ")}; }

    // conv.ini beside the converter: its folder history and the passwords by version mark.
    static QString settingsSection() { return QStringLiteral("ConveterSettings"); }
    static QString folderHistoryKey() { return QStringLiteral("FolderHistory"); }
    static QString passwordSection() { return QStringLiteral("DatabasePasswords"); }
    static QString oldPasswordKey() { return QStringLiteral("C6Vmr"); }
    static QString newPasswordKey() { return QStringLiteral("C7Vmr"); }
};
