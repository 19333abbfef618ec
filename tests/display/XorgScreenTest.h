#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "XorgDummy.h"

// Runs each test against its own dummy Xorg, made this process's DISPLAY
// outside any Wayland session. Skips when such a server cannot run here.
class XorgScreenTest : public testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<TXorgDummy> server;
};
