#include "services/MessageBoxService.h"
#include "tests/fakes/FakeMessageBox.h"

#include <gtest/gtest.h>

namespace {

// A box set for a while answers instead of the program's own, which answers again once it goes.
TEST(MessageBoxService, ASetBoxStandsInForTheProgramsOwn) {
    const auto own = std::make_shared<FakeMessageBox>();
    const auto stand = std::make_shared<FakeMessageBox>();
    SetProgramMessageBox(own);
    MessageBoxService().Show("一");
    SetMessageBoxService(stand);
    MessageBoxService().Show("二");
    SetMessageBoxService(nullptr);
    MessageBoxService().Show("三");
    SetProgramMessageBox(nullptr);
    EXPECT_EQ(own->prompts(), QStringList({"一", "三"}));
    EXPECT_EQ(stand->prompts(), QStringList({"二"}));
}

// Without a box of its own a program cannot ask anyone: it stops and says what it would have asked,
// rather than wait for a box that no one sees or answer in the user's place.
TEST(MessageBoxServiceDeathTest, WithoutABoxAskingStopsTheProgramWithThePrompt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(MessageBoxService().Show("上書きしますか？", IMessageBox::vbYesNo),
                 "none is in place: 上書きしますか？");
}

}  // namespace
