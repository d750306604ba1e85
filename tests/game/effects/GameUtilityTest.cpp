/*
 * Covers two helpers of GameUtility: the search for a named descendant and callbacks that run
 * after a delay. The delay test counts callbacks while it changes the time scale, adds a match
 * controller and cancels pending waits, so its steps depend on their order.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/effects/GameUtility.h"
#include "game/match/GameControllerNormalMode.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

class GameUtilityTest : public ::testing::Test {
protected:
    // Must stay above utility: member initialisers run in declaration order, so the runtime exists
    // before the helper object is created.
    engine::Runtime runtime;
    GameUtility* utility = engine::GameObject::Create("Helper")->AddComponent<GameUtility>();
};

// Direct children first, then each child's descendants in order.
TEST_F(GameUtilityTest, FindDeepChildPrefersTheNearestInOrder)
{
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* a = engine::GameObject::Create("A", &root->transform());
    engine::GameObject* deepText = engine::GameObject::Create("Text", &a->transform());
    engine::GameObject* b = engine::GameObject::Create("B", &root->transform());
    engine::GameObject::Create("Text", &b->transform());
    EXPECT_EQ(GameUtility::FindDeepChild(root->transform(), "Text"), &deepText->transform());
    // Created last, so it follows A and B among the children; it still wins, which shows that
    // direct children are compared before any of them is descended into.
    engine::GameObject* direct = engine::GameObject::Create("Text", &root->transform());
    EXPECT_EQ(GameUtility::FindDeepChild(root->transform(), "Text"), &direct->transform());
    EXPECT_EQ(GameUtility::FindDeepChild(root->transform(), "Missing"), nullptr);
}

// The wait is in real time; an in-game callback is dropped once no match runs.
TEST_F(GameUtilityTest, DelayTimeWaitsInRealTimeAndMayNeedAMatch)
{
    int always = 0;
    int inGame = 0;
    engine::Time::SetTimeScale(0.0f);
    utility->DelayTime(0.5f, [&] { ++always; }, false);
    utility->DelayTime(0.5f, [&] { ++inGame; }, true);
    runtime.RunFor(0.6f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(always, 1) << "paused game time does not hold it up";
    EXPECT_EQ(inGame, 0) << "no match is running";

    engine::GameObject::Create("Solo")->AddComponent<GameControllerNormalMode>();
    utility->DelayTime(0.2f, [&] { ++inGame; }, true);
    utility->DelayTime(0.2f, [&] { ++always; }, false);
    utility->stopAllDelayTime();
    runtime.RunFor(0.3f);
    EXPECT_EQ(always, 1) << "stopped";
    // The count of 1 after this wait shows both that the cancelled in-game callback never fired
    // and that new waits still work after stopAllDelayTime.
    utility->DelayTime(0.2f, [&] { ++inGame; }, true);
    runtime.RunFor(0.3f);
    EXPECT_EQ(inGame, 1);
}

} // namespace
} // namespace game::testing
