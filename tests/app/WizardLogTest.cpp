#include "platform/text/Cp932.h"
#include "tests/app/WizardFixture.h"

#include <QDir>

namespace {

struct LogCase {
    const char* name;
    bool debug;
    const char* start;
    const char* end;
};

class WizardLogTest : public WizardFixture, public ::testing::WithParamInterface<LogCase> {};

// The day's log beside the program: a start record when the wizard loads, an end record when it goes.
TEST_P(WizardLogTest, DaysLogHasTheStartAndEndRecords) {
    mCommon::SetSwitches(GetParam().debug, false, false);
    open();
    wizard_.reset();
    const QStringList logs = QDir(programDir_.native()).entryList({"conv????????.log"});
    ASSERT_EQ(logs.size(), 1);
    QFile file(programDir_.nativeFile(logs[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = text::decodeCp932(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(GetParam().start)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(GetParam().end)) << lines[1].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Switch, WizardLogTest,
                         ::testing::Values(LogCase{"Plain", false, "-- Start --", "-- End --"},
                                           LogCase{"Debug", true, "-- Debug Start --", "-- Debug End --"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
