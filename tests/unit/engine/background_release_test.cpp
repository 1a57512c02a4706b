#include "platform/sound/background_release.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace {

// Its destruction waits until the test lets it finish, as a player's waits for its thread.
struct HeldRelease {
    std::latch& mayFinish;
    std::atomic<int>& released;
    std::thread::id& releasedOn;
    ~HeldRelease() {
        releasedOn = std::this_thread::get_id();
        mayFinish.wait();
        ++released;
    }
};

}  // namespace

TEST(BackgroundRelease, LetsGoAwayFromTheCallerAndWaitsForEveryObjectWhenAsked) {
    std::latch mayFinish(1);
    std::atomic<int> released{0};
    std::thread::id firstOn;
    std::thread::id secondOn;
    BackgroundRelease release;

    // Were either let go of on this thread, the test would hang here on the latch.
    release.Release(std::make_shared<HeldRelease>(mayFinish, released, firstOn));
    release.Release(std::make_shared<HeldRelease>(mayFinish, released, secondOn));
    EXPECT_EQ(released, 0);

    mayFinish.count_down();
    release.WaitForAll();
    EXPECT_EQ(released, 2);
    EXPECT_NE(firstOn, std::this_thread::get_id());
    EXPECT_NE(secondOn, std::this_thread::get_id());
}

TEST(BackgroundRelease, ItsEndWaitsForWhatItWasHanded) {
    std::latch mayFinish(0);
    std::atomic<int> released{0};
    std::thread::id on;
    {
        BackgroundRelease release;
        release.Release(std::make_shared<HeldRelease>(mayFinish, released, on));
    }
    EXPECT_EQ(released, 1);
}
