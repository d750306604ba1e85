/*
 * Checks the weapon templates under the content directory against the weapon catalogue. The
 * catalogue's display names give the template names; each template is instantiated under the
 * scene's pivot, inspected and run for one tick, and errors logged on the way are reported
 * together at the end. The content root is shared by everything that loads through
 * engine::Resources, so it is set before the first load and put back after the last.
 */
#include "WeaponScene.h"

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/progression/WeaponManager.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace game::testing {
namespace {

// Maps a display name to its template name by dropping the spaces, so "Night Owl" would give
// "NightOwl"; case and other characters stay as they are.
std::string TemplateName(std::string displayName)
{
    std::erase(displayName, ' ');
    return displayName;
}

// Every catalogue record has a weapon template at its own weapon number (bare hands at 0), and each
// template loads cleanly, starts in the player's hands and keeps its own feel.
TEST_F(WeaponTest, EveryCatalogueRecordHasAWeaponTemplate)
{
    const std::filesystem::path previousRoot = engine::Resources::root();
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    const std::vector<WeaponItem> catalogue = WeaponManager::LoadCatalogue();
    ASSERT_GE(catalogue.size(), 12u);
    std::vector<std::string> names{"BareHands"};
    // Bare hands hold slot 0, so the record at catalogue index i lands at names[i + 1].
    for (const WeaponItem& item : catalogue) names.push_back(TemplateName(item.displayName));

    engine::LogCapture log;
    std::set<float> rates;
    for (std::size_t number = 0; number < names.size(); ++number) {
        SCOPED_TRACE(names[number]);
        const engine::Prefab prefab = engine::Resources::LoadPrefab("Templates/Weapons/" + names[number]);
        ASSERT_TRUE(prefab);
        engine::GameObject* object = engine::Instantiate(prefab, &pivot->transform());
        ASSERT_NE(object, nullptr);
        auto* held = object->GetComponent<WeaponBehavior>();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->weaponNumber, static_cast<int>(number));
        // The shop packs hold their place in the order but are never fired.
        const bool pack = number > 0 && catalogue[number - 1].IsPack() && catalogue[number - 1].shopType != WeaponItem::HiddenShopType;
        EXPECT_EQ(held->unarmed, number == 0 || pack);
        if (!held->unarmed) {
            // A set keeps equal rates once, so the count checked at the end is of distinct fire
            // rates.
            rates.insert(held->fireRate);
            EXPECT_GT(held->fireRate, 0.0f);
            if (held->doReload && !held->IsMeleeWeapon()) {
                EXPECT_NE(held->fireSnd, nullptr);
                EXPECT_TRUE(held->muzzleFlash);
                EXPECT_EQ(held->bulletsLeft, held->bulletsPerClip);
            }
            EXPECT_FALSE(object->GetComponentsInChildren<engine::MeshRenderer>().empty());
        }
        runtime.Tick();
        // The object stays in the scene, so it is switched off to keep it out of the ticks of
        // later templates.
        object->SetActive(false);
    }
    for (const std::string& error : log.errors()) ADD_FAILURE() << error;
    EXPECT_GE(rates.size(), 10u);

    const auto launcher = engine::Resources::LoadPrefab("Templates/Weapons/Thunder");
    auto* rocketLauncher = engine::Instantiate(launcher, &pivot->transform())->GetComponent<WeaponBehavior>();
    EXPECT_TRUE(rocketLauncher->bulletRpg2);
    const auto shotgun = engine::Resources::LoadPrefab("Templates/Weapons/Breacher");
    EXPECT_TRUE(engine::Instantiate(shotgun, &pivot->transform())->GetComponent<WeaponBehavior>()->IsShellWeapon());
    engine::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace game::testing
