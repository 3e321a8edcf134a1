/*
 * Checks RunOutcome's result flags: the exit code they give, whether bits set from several threads
 * survive, and the conditional replacements. It also checks that AutoResetEvent starts signalled
 * and is reset by a wait. The exit-code test fixes the bit numbers of several results through the
 * codes they produce.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/auto_reset_event.h"
#include "platform/run_outcome.h"

namespace vantor {
namespace {

TEST(RunOutcome, ExitCodeIsTwoHundredPlusLowestSetBit) {
    RunOutcome state;
    EXPECT_EQ(state.exitCode(), 0);
    state.setResultBit(kResultDeviceError);
    state.setResultBit(kResultNoAnswer);
    // NoAnswer is bit 2 and DeviceError bit 4, so the lower bit decides the code, 202; clearing
    // NoAnswer leaves 204, and NotRecognised alone gives 206.
    EXPECT_EQ(state.exitCode(), 202);
    state.clearResultBit(kResultNoAnswer);
    EXPECT_EQ(state.exitCode(), 204);
    state.replaceResultFlags(1u << kResultNotRecognised);
    EXPECT_EQ(state.exitCode(), 206);
}

TEST(RunOutcome, BitsSetConcurrentlyAreNotLost) {
    RunOutcome state;
    std::vector<std::thread> threads;
    for (int bit = 0; bit < 7; ++bit)
        threads.emplace_back([&state, bit] {
            for (int i = 0; i < 1000; ++i) {
                state.setResultBit(bit);
                // Thread 6 sets and clears its bit over and over while the other threads set
                // theirs, so an update that is not atomic would drop another thread's bit; the
                // 0x3F mask leaves out bit 6, which ends cleared.
                if (bit == 6) state.clearResultBit(bit);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(state.resultFlags() & 0x3F, 0x3Fu);
}

TEST(RunOutcome, ConditionalReplacements) {
    const struct {
        std::uint32_t before;
        bool onlyIfEqual;  // true: replace if equal to `test`; false: unless equal to it
        std::uint32_t test, value, after;
    } cases[] = {
        {4, true, 4, 8, 8},      {4 | 2, true, 4, 8, 4 | 2}, {0, true, 4, 8, 0},       {8, false, 8, 4, 8},
        {8 | 1, false, 8, 4, 4}, {0, false, 8, 4, 4},        {16 | 2, false, 8, 4, 4},
    };
    // The comparison covers the whole flag word: 4|2 against 4 is not equal, so the If case keeps
    // it, and 8|1 differs from 8, so the Unless case replaces it with 4.
    for (const auto& c : cases) {
        RunOutcome state;
        state.replaceResultFlags(c.before);
        if (c.onlyIfEqual)
            EXPECT_EQ(state.replaceResultFlagsIf(c.test, c.value), c.before == c.test) << c.before;
        else
            state.replaceResultFlagsUnless(c.test, c.value);
        EXPECT_EQ(state.resultFlags(), c.after) << c.before << (c.onlyIfEqual ? " if " : " unless ") << c.test;
    }
}

TEST(AutoResetEvent, StartsSignalledAndResetsOnWait) {
    AutoResetEvent jobDone(true);
    // A zero timeout only polls; the first call uses up the initial signal, so the second finds
    // none.
    EXPECT_TRUE(jobDone.waitFor(0));
    EXPECT_FALSE(jobDone.waitFor(0));
    jobDone.set();
    EXPECT_TRUE(jobDone.waitFor(0));
}

}  // namespace
}  // namespace vantor
