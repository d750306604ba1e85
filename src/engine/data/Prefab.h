#pragma once

#include "engine/data/JsonValue.h"

#include <memory>
#include <string>

namespace engine {

// A template: a stored object hierarchy that Instantiate turns into live objects. Loaded once per
// resource path and shared; an empty Prefab stands for "no template" (a missing resource).
class Prefab {
public:
    struct Asset {
        std::string path;   // the resource path, "Templates/Props/Barrel"
        std::string source; // the file name used in messages
        JsonValue root;     // the template's root object
    };

    Prefab() = default;
    explicit Prefab(std::shared_ptr<const Asset> asset) : asset_(std::move(asset)) {}

    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& path() const;
    const Asset& asset() const { return *asset_; }

    bool operator==(const Prefab& other) const { return asset_ == other.asset_; }

private:
    std::shared_ptr<const Asset> asset_;
};

} // namespace engine
