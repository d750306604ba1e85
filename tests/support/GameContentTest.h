#pragma once

#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace game::testing {

// Whole matches on the game's own content (or a copy of it, see `ContentRoot`) with a store of
// their own; the content root and the store that were there before are put back afterwards.
template <class Base = ::testing::Test>
class GameContentTest : public Base {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        previousRoot = engine::Resources::root();
        engine::Resources::SetRoot(ContentRoot());
        engine::Resources::ClearCache();
        RegisterGameComponents();
    }
    void TearDown() override
    {
        engine::Resources::SetRoot(previousRoot);
        engine::Resources::ClearCache();
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    virtual std::filesystem::path ContentRoot() const { return FIRELINE_CONTENT_DIR; }

    std::filesystem::path previousRoot;
    std::unique_ptr<engine::KeyValueStore> previousStore;
};

} // namespace game::testing
