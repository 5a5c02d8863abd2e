#pragma once

#include <QString>

// What a run of the generator made, for the user and for tests.
struct GeneratorReport {
    QString adminName;
    QString adminPassword;
    int properties = 0;
    int customers = 0;
    int files = 0;  // data and settings files of the old installation, databases not counted
    qint64 milliseconds = 0;
};
