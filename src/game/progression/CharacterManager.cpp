/*
 * Keeps the player's owned flags in step with the character catalogue, with a record's position as
 * the link between the two. The constructor takes the catalogue and then reads the flags from the
 * key-value store. Buying or granting a character sets its flag and writes the whole flag text
 * back through Save2File, which can also ask for a cloud upload. Gold, reward videos and the
 * selected character are held by ArchiveData.
 */
#include "game/progression/CharacterManager.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/archive/ArchiveData.h"
#include "game/progression/CatalogueLoader.h"

#include <algorithm>

namespace game {

namespace {
// The static lives inside a function, so it is initialised before its first use, whichever source
// file asks first.
CharacterManager*& InstanceSlot()
{
    static CharacterManager* instance = nullptr;
    return instance;
}
} // namespace

std::vector<CharacterItem> CharacterManager::LoadCatalogue()
{
    std::vector<CharacterItem> records = CatalogueLoader<CharacterItem>::Load(CataloguePath);
    for (std::size_t i = 0; i < records.size(); ++i) {
        CharacterItem& record = records[i];
        // SelectCharacter stores the id and SelectedCharacter uses it as a position, so the two
        // must agree. If record 2 kept an id of 5, selecting it would bring back character 5.
        if (record.id != static_cast<int>(i)) {
            engine::Log::Error("{}: record {} ({}) has id {}, but its place makes it character {}; {} is used",
                               CataloguePath, i, record.displayName, record.id, i, i);
            record.id = static_cast<int>(i);
        }
        if (record.stars < 1 || record.stars > 3) {
            engine::Log::Error("{}: record {} ({}) has {} stars; characters have 1 to 3", CataloguePath, i,
                               record.displayName, record.stars);
            record.stars = std::clamp(record.stars, 1, 3);
        }
    }
    // The last free position is 3, so 4 records are the minimum. A shorter catalogue is reported
    // but still returned.
    if (records.size() <= FreeCharacters[1])
        engine::Log::Error("{} holds {} characters; the game needs at least 4, one free character per camp",
                           CataloguePath, records.size());
    return records;
}

CharacterManager::CharacterManager(std::vector<CharacterItem> catalogue) : characters(std::move(catalogue))
{
    if (!InstanceSlot()) InstanceSlot() = this;
    InitCharacter();
}

CharacterManager::~CharacterManager()
{
    // A manager made while another was registered does not own the slot and leaves it alone.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

CharacterManager* CharacterManager::Instance() { return InstanceSlot(); }

void CharacterManager::InitCharacter()
{
    const std::string text = engine::KeyValueStore::Shared().GetString(SaveKey, "");
    // A second call must not keep the tail of the text read before.
    storedTail.clear();
    if (text.empty()) {
        InitCharactersSavedString();
        Save2File(false);
    } else {
        bool damaged = false;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // A text shorter than the catalogue leaves the later characters not owned. With five
            // characters, "101" reads as 1, 0, 1, 0, 0, and the free position 3 is set afterwards.
            const char flag = i < text.size() ? text[i] : '0';
            // Only digits are flags; anything else is damage, and damage unlocks nothing.
            const bool digit = flag >= '0' && flag <= '9';
            damaged = damaged || !digit;
            characters[i].owned = digit && flag != '0';
        }
        // With four characters, "100111" gives the flags 1001 and keeps "11", so the next save
        // does not lose it.
        if (text.size() > characters.size()) storedTail = text.substr(characters.size());
        if (damaged)
            engine::Log::Error("The stored {} text '{}' holds characters that are not 0 or 1; they are read as not owned",
                               SaveKey, text);
    }
    // Applied after either branch, so the free characters are owned whatever the text says.
    for (const std::size_t position : FreeCharacters)
        if (position < characters.size()) characters[position].owned = true;
}

void CharacterManager::Save2File(bool isUpload)
{
    // The new text is stored before the upload is asked for, so the callback finds it there.
    engine::KeyValueStore::Shared().SetString(SaveKey, CharacterString());
    if (isUpload && cloudUpload) cloudUpload();
}

std::string CharacterManager::CharacterString() const
{
    std::string text;
    text.reserve(characters.size() + storedTail.size());
    for (const CharacterItem& record : characters) text += record.owned ? '1' : '0';
    return text + storedTail;
}

void CharacterManager::InitCharactersSavedString()
{
    // Starts at 1, so the first record keeps its flag; InitCharacter then sets it as a free
    // character.
    for (std::size_t i = 1; i < characters.size(); ++i) characters[i].owned = false;
}

const CharacterItem* CharacterManager::SelectedCharacter() const
{
    const int selected = ArchiveData::GetInstance().GetFirstCharacterIndex();
    // The sign is tested before the cast, which would turn -1 into a huge position.
    if (selected >= 0 && static_cast<std::size_t>(selected) < characters.size())
        return &characters[static_cast<std::size_t>(selected)];
    engine::Log::Error("The stored FirstCharacter {} is not one of the {} characters; no character bonus applies",
                       selected, characters.size());
    return nullptr;
}

bool CharacterManager::SelectCharacter(std::size_t position)
{
    if (position >= characters.size() || !characters[position].owned) return false;
    ArchiveData::GetInstance().SetFirstCharacterIndex(characters[position].id);
    return true;
}

bool CharacterManager::BuyCharacter(std::size_t position)
{
    if (position >= characters.size()) return false;
    CharacterItem& record = characters[position];
    auto& archive = ArchiveData::GetInstance();
    if (record.owned || record.price <= 0 || archive.GetPlayerMoney() < record.price) return false;
    archive.UseMoney(record.price);
    record.owned = true;
    Save2File(true);
    return true;
}

bool CharacterManager::UnlockRewardCharacter(std::size_t position)
{
    if (position >= characters.size()) return false;
    const CharacterItem& record = characters[position];
    if (record.owned || record.rewardTimes <= 0) return false;
    // The video count is compared but not reduced here, so one total can unlock several
    // characters.
    if (ArchiveData::GetInstance().GetRewardTimes() < record.rewardTimes) return false;
    GrantCharacter(position);
    return true;
}

void CharacterManager::GrantCharacter(std::size_t position)
{
    // Ownership is not checked: granting an owned character changes no flag but saves and uploads
    // again.
    if (position >= characters.size()) return;
    characters[position].owned = true;
    Save2File(true);
}

} // namespace game
