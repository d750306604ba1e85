/*
 * Builds a temporary copy of the game's content for one test, edits it there and deletes it at the
 * end. The constructor copies the folder and then completes the player template by walking its
 * object tree; tests may afterwards replace scenes in the copy. The folder lives exactly as long
 * as the object, so matches must load from it before the object goes.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace game::testing {

// A content folder for whole matches: the game's content, with test scenes standing in for the
// map scenes that are not there yet. The player's rig is given its weapon order here when its
// template does not carry one yet, so that the inventory can select and switch weapons.
class MatchContent {
public:
    // The process id keeps test processes running side by side apart. Two live objects with the
    // same name in one process would share a folder, and the second would wipe the first one's.
    // Leftovers are removed before copying, as copying over existing files would fail.
    explicit MatchContent(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("fireline-match-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::copy(FIRELINE_CONTENT_DIR, folder_, std::filesystem::copy_options::recursive);
        GiveThePlayerAWeaponOrder();
    }
    ~MatchContent()
    {
        // The error code overload reports a failed removal instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    MatchContent(const MatchContent&) = delete;
    MatchContent& operator=(const MatchContent&) = delete;

    // Plays the test scene `testScene` (from the tests' content) as the map scene `sceneName`.
    void StandIn(const std::string& sceneName, const std::string& testScene) const
    {
        std::filesystem::copy_file(std::filesystem::path(FIRELINE_TEST_CONTENT_DIR) / "Scenes" / (testScene + ".json"),
                                   folder_ / "Scenes" / (sceneName + ".json"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    const std::filesystem::path& folder() const { return folder_; }

private:
    static nlohmann::json Read(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

    void GiveThePlayerAWeaponOrder() const
    {
        const auto file = folder_ / "Templates" / "Player" / "Player.json";
        nlohmann::json player = Read(file);
        Visit(player, "");
        std::ofstream(file) << player.dump(1);
    }

    // Adds an empty list when there is none, so the caller can loop over the result and change the
    // components in place.
    static nlohmann::json& Components(nlohmann::json& object)
    {
        if (!object.contains("components")) object["components"] = nlohmann::json::array();
        return object["components"];
    }

    // Walks the tree depth first, with `path` holding the names from below the root down to
    // `object`. For an object at "A/B" whose WeaponPivot holds "Grenade", the entry is
    // "A/B/WeaponPivot/Grenade". Orders follow the children's order in the file.
    void Visit(nlohmann::json& object, const std::string& path) const
    {
        for (nlohmann::json& component : Components(object)) {
            // An order that the template already carries is left alone.
            if (component["type"] != "PlayerWeapons" || component.contains("weaponOrder")) continue;
            nlohmann::json order = nlohmann::json::array();
            for (const nlohmann::json& child : object["children"]) {
                if (child["name"] != "WeaponPivot") continue;
                for (const nlohmann::json& weapon : child["children"]) {
                    // A weapon entry without a name of its own refers to a template, and the name
                    // is read from that template's file.
                    const std::string name = weapon.contains("name")
                                                 ? weapon["name"].get<std::string>()
                                                 : Read(folder_ / (weapon["template"].get<std::string>() + ".json"))["name"]
                                                       .get<std::string>();
                    order.push_back(path + "/WeaponPivot/" + name);
                }
            }
            component["weaponOrder"] = order;
            // The slash in the suffix makes the whole name match: "SmokeGrenade" would not count.
            for (const auto& entry : order)
                if (entry.get<std::string>().ends_with("/Grenade")) component["grenadeOrder"] = {entry};
        }
        if (!object.contains("children")) return;
        for (nlohmann::json& child : object["children"]) {
            // Without a name no path can be built, and a child with neither components nor
            // children has nothing to complete.
            if (!child.contains("name") || (!child.contains("components") && !child.contains("children"))) continue;
            Visit(child, path.empty() ? child["name"].get<std::string>() : path + "/" + child["name"].get<std::string>());
        }
    }

    std::filesystem::path folder_;
};

} // namespace game::testing
