/*
 * Checks which fighters the roster visits as their objects are disabled, deactivated, destroyed or
 * spawned. The tests create bare objects with a health or damage record and compare the names the
 * visits yield, so the order of the visit is checked as well. One case adds a soldier from inside
 * the visit itself.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/FighterRoster.h"
#include "game/enemies/HealthScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

class FighterRosterTest : public ::testing::Test {
protected:
    // Soldiers come first and zombies after them, whatever order they were created in; within a
    // kind, the expected lists follow creation order.
    static std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        FighterRoster::ForEachSoldier([&](HealthScript& soldier) { names.push_back(soldier.gameObject().name()); });
        FighterRoster::ForEachZombie([&](CharacterDamage& zombie) { names.push_back(zombie.gameObject().name()); });
        return names;
    }

    engine::Runtime runtime;
};

// The roster answers what a search of the scene would: the records on active objects, enabled or
// not, and none of an object that has gone.
TEST_F(FighterRosterTest, ListsTheRecordsOnActiveObjectsAndForgetsDestroyedOnes)
{
    engine::GameObject* soldier = engine::GameObject::Create("Soldier");
    // Disabling the component does not take it off the roster; what counts is whether its object
    // is active.
    soldier->AddComponent<HealthScript>()->SetEnabled(false);
    engine::GameObject* zombie = engine::GameObject::Create("Zombie");
    zombie->AddComponent<CharacterDamage>();
    engine::GameObject* reserve = engine::GameObject::Create("Reserve");
    reserve->AddComponent<HealthScript>();
    // Reserve was created after Zombie but is listed before it, because it is a soldier.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Soldier", "Reserve", "Zombie"}));

    reserve->SetActive(false);
    // Destroyed at once, not at the end of the frame, so the very next visit must already leave it
    // out.
    engine::Object::DestroyImmediate(zombie);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Soldier"}));
    // Waking the object again puts it back on the roster, without a second entry.
    reserve->SetActive(true);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Soldier", "Reserve"}));
}

TEST_F(FighterRosterTest, AFighterSpawnedDuringAVisitIsVisitedToo)
{
    engine::GameObject::Create("First")->AddComponent<HealthScript>();
    std::vector<std::string> visited;
    FighterRoster::ForEachSoldier([&](HealthScript& soldier) {
        visited.push_back(soldier.gameObject().name());
        // The spawn may grow the list that is being walked, so the visit must cope with that. The
        // size check limits it to one spawn; without it, each visited newcomer would add another
        // and the visit would not end.
        if (visited.size() == 1) engine::GameObject::Create("Second")->AddComponent<HealthScript>();
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"First", "Second"}));
}

} // namespace
} // namespace game
