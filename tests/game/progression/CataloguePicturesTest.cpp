/*
 * Loads the shop pictures named by the weapon and character catalogues and inspects their decoded
 * pixels. The test gathers the non-empty paths of one catalogue at a time and hands them to
 * ExpectPicturesLoad, which looks for duplicates only within that list.
 */
#include "engine/data/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/progression/CharacterManager.h"
#include "game/progression/WeaponManager.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace game {
namespace {

// Every picture a catalogue names is in the content: a readable PNG, drawn on a transparent
// ground, and no two records share one drawing.
void ExpectPicturesLoad(const std::vector<std::string>& paths)
{
    std::unordered_set<std::string> drawings;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::string error;
        const engine::SpriteHandle sprite = engine::Sprite::Load(path, error);
        // A failed ASSERT leaves only this helper, so the other catalogue is still checked.
        ASSERT_TRUE(sprite) << error;
        const std::vector<std::uint8_t>& pixels = sprite->pixels();
        // Pixels are four bytes each with alpha last, so byte 3 is the first pixel's alpha.
        EXPECT_EQ(pixels[3], 0) << "the top-left corner is see-through";
        std::size_t opaque = 0;
        for (std::size_t i = 3; i < pixels.size(); i += 4) opaque += pixels[i] == 255;
        // A picture of 100 by 100 has 40,000 bytes, so more than 40,000 / 4 / 10 = 1,000 pixels
        // must be fully opaque.
        EXPECT_GT(opaque, pixels.size() / 4 / 10) << "a tenth of the picture is drawn";
        EXPECT_TRUE(drawings.emplace(pixels.begin(), pixels.end()).second) << "the same drawing as another record";
    }
}

TEST(CataloguePicturesTest, EveryWeaponAndCharacterPictureLoads)
{
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    std::vector<std::string> weapons;
    for (const WeaponItem& weapon : WeaponManager::LoadCatalogue()) {
        EXPECT_FALSE(weapon.shopGunSprite.empty()) << weapon.displayName;
        if (!weapon.shopGunSprite.empty()) weapons.push_back(weapon.shopGunSprite);
    }
    ExpectPicturesLoad(weapons);

    std::vector<std::string> characters;
    for (const CharacterItem& character : CharacterManager::LoadCatalogue()) {
        EXPECT_FALSE(character.shopGunSprite.empty()) << character.displayName;
        if (!character.shopGunSprite.empty()) characters.push_back(character.shopGunSprite);
    }
    ExpectPicturesLoad(characters);
}

} // namespace
} // namespace game
