#pragma once

#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace game {

class CharacterDamage;
class HealthScript;

// Every soldier's health record and every zombie's damage record that has woken, in the order
// they woke. The HUD, the map and the pilot look over the fighters every frame or so; this spares
// them a walk over every object of the scene to find them.
class FighterRoster {
public:
    static void Add(HealthScript& soldier);
    static void Add(CharacterDamage& zombie);

    // The records on active objects, as a search of the scene for them would find them (enabled
    // or not). `visit` may spawn fighters; they are visited too.
    template <class Visit>
    static void ForEachSoldier(Visit&& visit)
    {
        ForEachActive(Soldiers(), visit);
    }
    template <class Visit>
    static void ForEachZombie(Visit&& visit)
    {
        ForEachActive(Zombies(), visit);
    }

private:
    static std::vector<engine::Ref<HealthScript>>& Soldiers();
    static std::vector<engine::Ref<CharacterDamage>>& Zombies();

    template <class Record, class Visit>
    static void ForEachActive(std::vector<engine::Ref<Record>>& records, Visit& visit)
    {
        std::erase_if(records, [](const engine::Ref<Record>& record) { return !record; });
        for (std::size_t i = 0; i < records.size(); ++i) {
            Record* record = records[i].get();
            if (record && record->gameObject().activeInHierarchy()) visit(*record);
        }
    }
};

} // namespace game
