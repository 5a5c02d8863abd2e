#pragma once

#include <QString>

// The fixed values that make a product profile: texts per application type (0 standalone,
// 1 multi-branch), database file names, password keys of conv.ini and the driver's names.
struct ProfileDefinition {
    struct Texts {
        QString title;
        QString oldVersionLine;
        QString newVersionLine;
        QString oldApplicationName;
        QString productName;  // the driver's, handed to the file core as the system name
        bool closingLines;    // the description ends with an empty line and the closing line
    };

    QString converterName;
    QString versionMark;
    QString resource;
    Texts types[2];
    QString oldDatabaseFile;
    QString oldMailDatabaseFile;
    QString newDatabaseFile;
    QString newMailDatabaseFile;
    QString oldPasswordKey;
    QString newPasswordKey;
    qint32 edition;
    bool expectedNewSeries;
    // The old database getters refuse this edition with error 17.
    bool (*editionRefused)(qint32 edition);
};
