#pragma once
// The base of every test fixture: each test starts and ends with the process-wide state
// as the program starts with it (rt::reset_all: the runtime, the engine's services, the
// game's configuration). Members of the fixture are made after the reset and gone before
// the one at the end, so a headless back-end or an installed stand-in is a plain member.
#include <gtest/gtest.h>

#include "runtime/Reset.h"

namespace testing_support {

class FreshState : public ::testing::Test {
protected:
    FreshState() { rt::reset_all(); }
    ~FreshState() override { rt::reset_all(); }
};

}  // namespace testing_support
