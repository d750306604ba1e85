#pragma once

#include "game/progression/WeaponManager.h"

#include <memory>
#include <string>

namespace game {

// Starts a match the way the front end does, in the current runtime: what the boot scene would
// have made (the boot object, the weapon catalogue) is made first, the map and its level are
// selected in the map catalogue, and the map's scene is loaded.
class MatchLoader {
public:
    struct Loaded {
        std::string scene;
        // The weapon catalogue, when the loader had to make it; it must outlive the match.
        std::unique_ptr<WeaponManager> catalogueOfWeapons;
    };

    // A solo map's `level`, or the battles won a battle is played at. With `autoplay` the
    // built-in pilot plays the player. Throws std::runtime_error when the map's scene is missing.
    static Loaded Load(const std::string& map, int level, bool autoplay);
};

} // namespace game
