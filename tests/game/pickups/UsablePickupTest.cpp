/*
 * Covers what a player sees and gains from usable objects: food and drink that lower a need and
 * heal, the icon shown while touching an object, and an authored food prefab eaten through the use
 * input. The consumable cases call PickUpItem directly, and the icon cases pass a collider to
 * OnTriggerStay and OnTriggerExit by hand. Only the last test goes the whole way, from physics
 * contact through a tap of the input to the player's points, and so needs the player rig instead
 * of the inventory scene.
 */
#include "../player/PlayerRig.h"
#include "../weapons/InventoryScene.h"

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/pickups/DrinkPickup.h"
#include "game/pickups/FoodPickup.h"
#include "game/pickups/WeaponPickup.h"

#include <filesystem>
#include <ostream>

namespace game::testing {
namespace {

// The state of one need and the hit points before and after using an item. needUsed tells whether
// the player has that need at all, and consumed whether the item is gone afterwards.
struct ConsumeCase {
    const char* name;
    bool needUsed;
    float needBefore;
    float hitPointsBefore;
    float needAfter;
    float hitPointsAfter;
    bool consumed;
};

void PrintTo(const ConsumeCase& c, std::ostream* out) { *out << c.name; }

class ConsumableTest : public InventoryTest, public ::testing::WithParamInterface<ConsumeCase> {
protected:
    // Runs the case on food (hunger) or drink (thirst), which follow one rule.
    template <class Item>
    void Run(bool FPSPlayer::*used, float FPSPlayer::*need)
    {
        const ConsumeCase& c = GetParam();
        // Both parameters are pointers to members, so this writes usePlayerHunger for food and
        // usePlayerThirst for drink.
        player->*used = c.needUsed;
        player->*need = c.needBefore;
        player->hitPoints = c.hitPointsBefore;
        engine::GameObject* object = engine::GameObject::Create("Item");
        object->AddComponent<Item>();
        runtime.Tick();
        // Taken before the pick-up, since the raw pointer dangles once the item has been
        // destroyed.
        engine::Ref<engine::GameObject> item = object;
        object->GetComponent<Item>()->PickUpItem();
        runtime.Tick();
        EXPECT_FLOAT_EQ(player->*need, c.needAfter);
        EXPECT_FLOAT_EQ(player->hitPoints, c.hitPointsAfter);
        EXPECT_EQ(!item, c.consumed);
    }
};

TEST_P(ConsumableTest, FoodLowersHungerAndHealsALittle)
{
    Run<FoodPickup>(&FPSPlayer::usePlayerHunger, &FPSPlayer::hungerPoints);
}

TEST_P(ConsumableTest, DrinkLowersThirstAndHealsALittle)
{
    Run<DrinkPickup>(&FPSPlayer::usePlayerThirst, &FPSPlayer::thirstPoints);
}

// A serving takes 15 off the need and gives 5 hit points, so 40 and 100 become 25 and 105. A need
// of 10 stops at 0 instead of going negative, and 198 points stop at 200. With a need of 0, or one
// switched off, the item stays and heals nothing, although the player has room for more points.
INSTANTIATE_TEST_SUITE_P(
    Pickups, ConsumableTest,
    ::testing::Values(ConsumeCase{"Hungry", true, 40.0f, 100.0f, 25.0f, 105.0f, true},
                      ConsumeCase{"LessLeftThanAServing", true, 10.0f, 100.0f, 0.0f, 105.0f, true},
                      ConsumeCase{"HealingStopsAtTheMaximum", true, 40.0f, 198.0f, 25.0f, 200.0f, true},
                      ConsumeCase{"Sated", true, 0.0f, 100.0f, 0.0f, 100.0f, false},
                      ConsumeCase{"NeedSwitchedOff", false, 40.0f, 100.0f, 40.0f, 100.0f, false}),
    [](const ::testing::TestParamInfo<ConsumeCase>& param) { return std::string(param.param.name); });

std::shared_ptr<const engine::Sprite> Icon(const char* name)
{
    // One pixel of four bytes is enough, as the icons are told apart by name alone.
    return std::make_shared<const engine::Sprite>(name, 1, 1, std::vector<std::uint8_t>(4, 255));
}

TEST_F(InventoryTest, TouchingAUsableObjectShowsWhatUsingItWouldDo)
{
    archive().SetFirstWeaponIndex(kRifle);
    PlayerWeapons& pw = StartInventory();
    player->pickupReticle = Icon("pickup");
    player->swapReticle = Icon("swap");
    player->noPickupReticle = Icon("none");
    // Builds a trigger volume tagged as usable and ticks once so its components start. A negative
    // weaponNumber leaves the WeaponPickup out.
    auto usable = [&](int weaponNumber, bool removeOnUse) {
        engine::GameObject* object = engine::GameObject::Create("Usable");
        object->SetTag("Usable");
        auto* volume = object->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        if (weaponNumber >= 0) {
            auto* pickup = object->AddComponent<WeaponPickup>();
            pickup->weaponNumber = weaponNumber;
            pickup->removeOnUse = removeOnUse;
        }
        runtime.Tick();
        return volume;
    };
    struct Case {
        const char* name;
        int weaponNumber;
        bool removeOnUse;
        bool fullInventory;
        bool useSwapReticle;
        const char* icon;
    };
    // For an owned weapon, removeOnUse decides between the "none" and "pickup" icons. The swap
    // icon needs three things at once: a weapon not yet owned, a full inventory and
    // useSwapReticle. Take away either of the last two and the plain pickup icon shows.
    const Case cases[] = {
        {"an owned weapon that stays", kRifle, false, false, true, "none"},
        {"an owned weapon that goes", kRifle, true, false, true, "pickup"},
        {"a weapon that would replace one", kShotgun, true, true, true, "swap"},
        {"a replacement without the swap icon", kShotgun, true, true, false, "pickup"},
        {"a weapon with room for it", kShotgun, true, false, true, "pickup"},
        {"an object without a pickup", -1, true, false, true, "pickup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A limit equal to the number carried leaves no room, while a limit of 10 does.
        pw.maxWeapons = c.fullInventory ? pw.totalWeapons : 10;
        player->useSwapReticle = c.useSwapReticle;
        engine::BoxCollider* volume = usable(c.weaponNumber, c.removeOnUse);
        player->OnTriggerStay(*volume);
        EXPECT_TRUE(player->canPickUp);
        EXPECT_EQ(player->objToPickup.get(), volume);
        // An assertion, because the next line dereferences the icon.
        ASSERT_TRUE(player->pickupTex);
        EXPECT_EQ(player->pickupTex->name(), c.icon);
        // Leaving the volume withdraws the offer, so the next case does not inherit it.
        player->OnTriggerExit(*volume);
        EXPECT_FALSE(player->canPickUp);
    }
    EXPECT_TRUE(weapons[kRifle]->haveWeapon) << "touching shows; only a use takes";
    EXPECT_FALSE(weapons[kShotgun]->haveWeapon);
}

// The authored food lies in the player's way without blocking it and is eaten by a quick tap of
// the use input while the player stands in it; holding the input eats nothing.
TEST_F(PlayerRigTest, AuthoredFoodIsEatenByATapOfTheUseInput)
{
    // The content root is shared by the whole process, so the previous one is remembered and put
    // back at the end.
    const std::filesystem::path previousRoot = engine::Resources::root();
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    player->usePlayerHunger = true;
    player->hungerPoints = 50.0f;
    player->hitPoints = 90.0f;
    engine::GameObject* food = engine::Instantiate(engine::Resources::LoadPrefab("Templates/Pickups/Food"));
    food->transform().SetPosition(Position() + glm::vec3(0.0f, -0.7f, 0.3f));
    engine::Ref<engine::GameObject> item = food;
    // The new position has to reach the physics world before it steps, or contact would be tested
    // at the place where the prefab was created.
    engine::Physics::SyncTransforms();
    runtime.RunFor(0.2f);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*food->GetComponent<engine::BoxCollider>(), *capsule));
    ASSERT_TRUE(player->canPickUp);

    input->useHold = true;
    // Half a second is too long for a tap, so neither the hold nor its release may eat the food.
    runtime.RunFor(0.5f);
    input->useHold = false;
    runtime.RunFor(0.2f);
    EXPECT_FLOAT_EQ(player->hungerPoints, 50.0f) << "a held use is no tap";

    // Down for a single tick and then released, which counts as a tap. The serving takes hunger
    // from 50 to 35 and raises hit points from 90 to 95.
    input->useHold = true;
    runtime.Tick();
    input->useHold = false;
    runtime.RunFor(0.1f);
    EXPECT_FLOAT_EQ(player->hungerPoints, 35.0f);
    EXPECT_FLOAT_EQ(player->hitPoints, 95.0f);
    EXPECT_TRUE(walker->cancelSprint);
    EXPECT_FALSE(item);
    engine::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace game::testing
