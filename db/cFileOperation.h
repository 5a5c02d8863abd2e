#pragma once

#include <QString>

// Finds the first file matching a wildcard pattern, and touches a file's last-write time.
class cFileOperation {
public:
    const QString& filePath() const { return filePath_; }
    void setFilePath(const QString& value) { filePath_ = value; }

    // The bare name of the first file of the folder whose name matches the last part of filePath;
    // the empty text when none matches or the search fails.
    QString Find() const;
    // Sets the file's last-write time to now; a file that cannot be reached is left alone.
    void TimeStumpChange() const;

private:
    QString filePath_;
};
