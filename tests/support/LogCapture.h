#pragma once

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"

#include <QString>

// Sends the process-wide log to a file of the given folder at debug level and clears the result text
// and the run's shortfalls; switches the log off again at the end.
class LogCapture {
public:
    explicit LogCapture(const QString& folder) : path_(folder + QStringLiteral("conv-test.log")) {
        Logger().setOutputPath(path_);
        Logger().setOutputLevel(cLogger2::Debug);
        Logger().setAllowOutput(true);
        ResultText().Clear();
        Shortfalls().Clear();
    }
    ~LogCapture() { Logger().setAllowOutput(false); }

    QString log() const { return fs::fileExists(path_) ? text::decodeCp932(fs::readFile(path_)) : QString(); }
    QString result() const { return ResultText().Text(); }

private:
    QString path_;
};
