// Every test starts with the game's random source seeded (SUMCROSS_SEED, else a fresh seed from
// the system) and the seed printed: a test that draws without seeding can still be replayed.
#include <gtest/gtest.h>

#include "TestSeed.h"
#include "platform/core/Random.h"

namespace {

class SeedEveryTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*info*/) override {
        testsupport::SeedRandom(platform::Random::SystemSeed(), "at the test's start");
    }
};

// Registered before gtest_main runs the tests; gtest owns the listener.
const bool REGISTERED = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedEveryTest);
    return true;
}();

}  // namespace
