#pragma once

#include <gtest/gtest.h>

namespace korvane::test {

// Process-wide start-up that every test executable shares: the processor
// feature flags, as the program reads them before any image exists. Later
// start-up steps (pools, image system) join here as they are built.
class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

} // namespace korvane::test
