#pragma once

#include "game/progression/CharacterItem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace game {

// Owns the character catalogue and the player's owned flags, kept in the archive under
// "character" as one digit per record (1 owned, 0 not). The first character of each camp
// (positions 0 and 3) is always owned.
class CharacterManager {
public:
    static constexpr const char* CataloguePath = "DataConfig/CharacterItems.json";
    static constexpr const char* SaveKey = "character";
    // The always-owned characters.
    static constexpr std::size_t FreeCharacters[] = {0, 3};

    // The authored catalogue; ids that do not follow the order and stars outside 1 to 3 are
    // reported and put right.
    static std::vector<CharacterItem> LoadCatalogue();

    // Takes the catalogue and loads the owned flags (InitCharacter). The first manager made
    // becomes Instance() until it is destroyed.
    explicit CharacterManager(std::vector<CharacterItem> catalogue);
    ~CharacterManager();
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

    static CharacterManager* Instance();

    std::vector<CharacterItem> characters;
    // Asked after every save made with upload; the cloud save installs it.
    std::function<void()> cloudUpload;

    // Writes the archive only on a fresh installation, so a damaged text stays until the player
    // changes something.
    void InitCharacter();
    void Save2File(bool isUpload);
    std::string CharacterString() const;
    void InitCharactersSavedString();

    // The selected character ("FirstCharacter"), whose bonuses the weapon in use takes; nullptr,
    // after an error line, when the stored selection is not a catalogue position.
    const CharacterItem* SelectedCharacter() const;

    // Only an owned character can be selected.
    bool SelectCharacter(std::size_t position);
    // Gold purchase. False, with nothing charged or changed, when it is owned, not for gold, or
    // the gold does not cover the price. The bought character is not selected.
    bool BuyCharacter(std::size_t position);
    // Once the archive's reward videos reach the record's rewardTimes, the character is granted.
    bool UnlockRewardCharacter(std::size_t position);
    // A character given as a reward: owned, saved and uploaded.
    void GrantCharacter(std::size_t position);

private:
    // Characters of a stored text beyond this catalogue, written back unchanged.
    std::string storedTail;
};

} // namespace game
