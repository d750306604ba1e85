#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program runs offscreen and silent. Under the sanitizers its leak check is off: Mesa's
// driver, unloaded as the program ends, leaves allocations no one can name (the in-process window
// tests keep it loaded and check for leaks in full).
int RunProgram(const std::string& arguments)
{
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                                std::string(FIRELINE_PROGRAM) + " " +
                                arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WindowProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::filesystem::temp_directory_path() / ("fireline-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    std::filesystem::path scratch;
};

TEST_F(WindowProgramTest, AScreenshotRunWritesAPngOfTheLastFrameAndEnds)
{
    const auto picture = scratch / "shots" / "sandbox.png";
    ASSERT_EQ(RunProgram("--data-dir " + scratch.string() + " --scene Sandbox --frames 3 --screenshot " + picture.string()), 0);
    std::ifstream file(picture, std::ios::binary);
    ASSERT_TRUE(file) << "the picture's folder is made";
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(picture), 4000u) << "a picture of a scene, not of an empty screen";
}

TEST_F(WindowProgramTest, AnUnknownSceneOrABadFrameCountIsRefusedWithoutAPicture)
{
    const auto picture = scratch / "never.png";
    EXPECT_EQ(RunProgram("--data-dir " + scratch.string() + " --scene NoSuchScene --screenshot " + picture.string()), 2);
    EXPECT_NE(RunProgram("--data-dir " + scratch.string() + " --scene Sandbox --frames 0 --screenshot " + picture.string()), 0);
    EXPECT_FALSE(std::filesystem::exists(picture));
}

} // namespace
