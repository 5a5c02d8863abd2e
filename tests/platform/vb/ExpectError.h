#pragma once

#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

// Runs `call` and checks that it raises the runtime error `number`.
template <typename Call>
void expectVbError(long number, Call call) {
    try {
        call();
        ADD_FAILURE() << "no error raised, expected " << number;
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), number);
    }
}
