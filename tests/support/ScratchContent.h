#pragma once

#include "engine/data/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

// A content folder of the test's own, written file by file; the resources read from it while it
// lives and from the previous folder again afterwards.
class ScratchContent {
public:
    ScratchContent() : previous_(Resources::root())
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("fireline-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        Resources::SetRoot(folder_);
    }
    ~ScratchContent()
    {
        Resources::SetRoot(previous_);
        Resources::ClearCache();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    void Write(const std::string& path, const std::string& text) const
    {
        const auto file = folder_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        Resources::ClearCache();
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

} // namespace engine
