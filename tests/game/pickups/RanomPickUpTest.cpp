/*
 * Checks that listed items are switched on or off by their percent chance at the start, on each
 * explicit refresh and again after every refresh interval, and that chances outside 0 to 100 are
 * clamped. MakeSwitcher fills the list while the object is inactive, so the start sees complete
 * records. The random generator is seeded for each test, which keeps the statistical checks
 * repeatable.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/pickups/RanomPickUp.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class RanomPickUpTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::InitState(7); }

    RanomPickUp& MakeSwitcher(std::vector<int> chances)
    {
        engine::GameObject* object = engine::GameObject::Create("PickUps");
        object->SetActive(false);
        auto* switcher = object->AddComponent<RanomPickUp>();
        for (int chance : chances) {
            engine::GameObject* item = engine::GameObject::Create("Item");
            items.push_back(item);
            switcher->pickUpList.push_back({item, chance});
        }
        switcher->pickUpList.push_back({nullptr, 100}); // a record without its item is skipped
        object->SetActive(true);
        runtime.Tick();
        return *switcher;
    }

    engine::Runtime runtime;
    std::vector<engine::GameObject*> items;
};

TEST_F(RanomPickUpTest, ChanceDecidesWhichItemsAreOnAtStartAndEveryRefresh)
{
    // Over many refreshes a 100 stays on, a 0 is almost always off and a 50 is on about half the time.
    RanomPickUp& switcher = MakeSwitcher({100, 0, 50});
    int on[3] = {0, 0, 0};
    const int rounds = 400;
    for (int round = 0; round < rounds; ++round) {
        // Counted before the refresh, so the first round covers the draw made at the start.
        for (int i = 0; i < 3; ++i) on[i] += items[i]->activeSelf();
        switcher.RefreshPickUps();
    }
    EXPECT_EQ(on[0], rounds);
    // Of 400 rounds, the 0 chance may be on in fewer than 16 and the 50 chance must be on in 150
    // to 250.
    EXPECT_LT(on[1], rounds / 25);
    EXPECT_NEAR(on[2], rounds / 2, rounds / 8);
}

TEST_F(RanomPickUpTest, RefreshesEveryFortyFiveSeconds)
{
    MakeSwitcher({0});
    // Switched on by hand, so that a refresh shows as the item going off.
    items[0]->SetActive(true);
    runtime.RunFor(RanomPickUp::kRefreshInterval - 1.0f);
    EXPECT_TRUE(items[0]->activeSelf()) << "nothing changes between refreshes";
    int offAfterRefresh = 0;
    for (int i = 0; i < 5; ++i) {
        items[0]->SetActive(true);
        runtime.RunFor(RanomPickUp::kRefreshInterval);
        offAfterRefresh += !items[0]->activeSelf();
    }
    // One miss in five is allowed, because a chance of 0 is almost always off rather than strictly
    // always.
    EXPECT_GE(offAfterRefresh, 4);
}

TEST_F(RanomPickUpTest, ChanceOutsidePercentIsClampedWithAnError)
{
    engine::LogCapture log;
    RanomPickUp& switcher = MakeSwitcher({150, -20});
    // The clamped value is written back to the record, while the logged error names the value that
    // was there before.
    EXPECT_EQ(switcher.pickUpList[0].randomNum, 100);
    EXPECT_EQ(switcher.pickUpList[1].randomNum, 0);
    EXPECT_TRUE(log.Contains("randomNum 150"));
    EXPECT_TRUE(log.Contains("randomNum -20"));
}

} // namespace
} // namespace game
