/*
 * Holds the two shared lists of fighters as function-local statics, built on first use, so an Add
 * finds its list ready whatever order the program's globals are set up in.
 */
#include "game/enemies/FighterRoster.h"

#include "game/enemies/CharacterDamage.h"
#include "game/enemies/HealthScript.h"

namespace game {

std::vector<engine::Ref<HealthScript>>& FighterRoster::Soldiers()
{
    static std::vector<engine::Ref<HealthScript>> soldiers;
    return soldiers;
}

std::vector<engine::Ref<CharacterDamage>>& FighterRoster::Zombies()
{
    static std::vector<engine::Ref<CharacterDamage>> zombies;
    return zombies;
}

void FighterRoster::Add(HealthScript& soldier)
{
    Soldiers().emplace_back(&soldier);
}

void FighterRoster::Add(CharacterDamage& zombie)
{
    Zombies().emplace_back(&zombie);
}

} // namespace game
