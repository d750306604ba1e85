#pragma once

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace game {

// A fresh in-memory archive and the game's real content folder for every test; WriteContent
// switches to a private folder of the test's own files instead.
class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        previousRoot = engine::Resources::root();
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    }

    void TearDown() override
    {
        engine::Resources::SetRoot(previousRoot);
        engine::KeyValueStore::InstallShared(std::move(previousStore));
        if (!contentFolder.empty()) std::filesystem::remove_all(contentFolder);
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::Shared(); }

    // Writes `text` at the resource path and makes the private folder the content root.
    void WriteContent(const std::string& path, const std::string& text)
    {
        if (contentFolder.empty()) {
            static int folderCount = 0;
            contentFolder = std::filesystem::temp_directory_path() /
                            ("fireline-progression-" + std::to_string(::getpid()) + "-" + std::to_string(++folderCount));
            std::filesystem::remove_all(contentFolder);
            engine::Resources::SetRoot(contentFolder);
        }
        const std::filesystem::path file = contentFolder / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    std::filesystem::path previousRoot;
    std::filesystem::path contentFolder;
};

} // namespace game
