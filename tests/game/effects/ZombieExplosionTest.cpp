/*
 * Checks the blast of an exploding zombie: its delay, how damage falls with distance, who is hit,
 * and that it goes off once. Targets are small boxes set along the x axis at chosen distances from
 * the blast at the origin. One blast hits them together, so a single run covers the zombies, a
 * trigger volume and the player.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/KeyValueStore.h"
#include "game/effects/ZombieExplosion.h"
#include "game/enemies/CharacterDamage.h"
#include "game/player/FPSPlayer.h"
#include "game/progression/equip.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {
namespace {

class ZombieExplosionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        // The player's shields come from equipment; this scene's player has none.
        equip::Equips().clear();
        blast = engine::GameObject::Create("Exploder")->AddComponent<ZombieExplosion>();
    }
    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    // The box is only 0.1 wide, so measuring to its surface or to its centre makes little
    // difference.
    engine::GameObject* Place(const std::string& name, int layer, float distance, bool trigger = false)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform().SetPosition(glm::vec3(distance, 0.0f, 0.0f));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(glm::vec3(0.1f));
        box->SetIsTrigger(trigger);
        return object;
    }

    // Zombies sit on layer 13. With 500 hit points they survive the blast, so the damage can be
    // read from what is left.
    CharacterDamage* PlaceZombie(float distance, bool trigger = false)
    {
        auto* record = Place("Zombie", 13, distance, trigger)->AddComponent<CharacterDamage>();
        record->hitPoints = 500.0f;
        return record;
    }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    engine::Runtime runtime;
    ZombieExplosion* blast = nullptr;
};

TEST_F(ZombieExplosionTest, DamageFallsOffLinearlyToNothingAtTheEdge)
{
    struct Case {
        const char* what;
        float distance;
        bool trigger;
        float hitPoints;
    };
    // The numbers fit 200 damage at the centre and a radius of 7: at 1.75 it is 200 * 0.75 = 150,
    // leaving 350, and at 3.5 it is 100. At 6.97 it would be about 0.86, less than a point, and
    // nothing is taken. Trigger volumes are passed over.
    const Case cases[] = {
        {"a quarter of the radius", 1.75f, false, 350.0f},
        {"half the radius", 3.5f, false, 400.0f},
        {"less than a point at the edge", 6.97f, false, 500.0f},
        {"a trigger volume", 1.75f, true, 500.0f},
    };
    std::vector<CharacterDamage*> zombies;
    for (const Case& c : cases) zombies.push_back(PlaceZombie(c.distance, c.trigger));
    // Layer 11 is the player's. 5.25 is three quarters of the radius, so a quarter of 200 arrives
    // and 50 points are taken.
    auto* player = Place("Player", 11, 5.25f)->AddComponent<FPSPlayer>();
    runtime.Tick();

    blast->PlayExplosion();
    // The blast is still waiting at 0.15 s and has gone off by 0.25 s.
    runtime.RunFor(0.15f);
    EXPECT_FALSE(blast->audioPlayed) << "the blast waits its delay";
    EXPECT_FLOAT_EQ(zombies[0]->hitPoints, 500.0f);
    runtime.RunFor(0.1f);
    EXPECT_TRUE(blast->audioPlayed);
    for (std::size_t i = 0; i < zombies.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(zombies[i]->hitPoints, cases[i].hitPoints, 0.01f);
    }
    EXPECT_NEAR(player->hitPoints, 50.0f, 0.01f) << "the player's layer takes the same fall-off";

    blast->PlayExplosion();
    // Longer than the first delay, so a second blast would have happened by now and taken the
    // zombie from 350 to 200.
    runtime.RunFor(0.5f);
    EXPECT_NEAR(zombies[0]->hitPoints, 350.0f, 0.01f) << "an enemy explodes once";
}

} // namespace
} // namespace game::testing
