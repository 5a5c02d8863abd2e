#include "compose/ProgramCores.h"

#include <gtest/gtest.h>

namespace {

// The tests of the program run its own cores unless a test puts others in place.
class ProgramCoresEnvironment : public testing::Environment {
public:
    void SetUp() override { InstallProgramCores(); }
};

[[maybe_unused]] testing::Environment* const kProgramCores =
    testing::AddGlobalTestEnvironment(new ProgramCoresEnvironment);

}  // namespace
