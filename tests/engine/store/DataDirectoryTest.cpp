/*
 * Checks that DataDirectory::Resolve picks a folder in a fixed order and creates it: an explicit
 * path, then a fireline folder under XDG_DATA_HOME, then .local/share/fireline under HOME. Both
 * tests work in real folders below the test temp directory, in a root whose name carries the
 * process id, and remove it at the end. The environment belongs to the whole process, so it is
 * changed only through a scope object that restores it.
 */
#include "engine/store/DataDirectory.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears a variable for one scope and puts the old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        // The text is copied before setenv runs, because setenv may overwrite or move what getenv
        // points at.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // An empty old_ means the variable did not exist, which is put back as unset and not as an
        // empty string.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectoryTest, ResolvesInOrderOverrideDataHomeThenHome)
{
    const fs::path root = fs::path(testing::TempDir()) / fmt::format("fireline-data-{}", ::getpid());
    fs::remove_all(root);
    const fs::path home = root / "home";
    const fs::path dataHome = root / "data-home";
    const fs::path chosen = root / "chosen" / "deep";
    const fs::path underHome = home / ".local" / "share" / "fireline";

    struct Case {
        const char* name;
        std::optional<fs::path> overridePath;
        std::optional<std::string> dataHomeVariable;
        fs::path expected;
    };
    const Case cases[] = {
        {"override wins", chosen, dataHome.string(), chosen},
        {"data home", std::nullopt, dataHome.string(), dataHome / "fireline"},
        {"empty data home", std::nullopt, std::string(), underHome},
        {"relative data home", std::nullopt, std::string("relative/data"), underHome},
        {"no data home", std::nullopt, std::nullopt, underHome},
    };
    const ScopedEnvironment homeVariable("HOME", home.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases expect the same folder under home, so the root is cleared each time to prove
        // that this call created it.
        fs::remove_all(root);
        const ScopedEnvironment dataHomeVariable("XDG_DATA_HOME",
                                                 c.dataHomeVariable ? c.dataHomeVariable->c_str() : nullptr);
        EXPECT_EQ(DataDirectory::Resolve(c.overridePath), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    fs::remove_all(root);
}

TEST(DataDirectoryTest, FolderThatCannotBeCreatedThrowsNamingIt)
{
    const fs::path root = fs::path(testing::TempDir()) / fmt::format("fireline-data-{}", ::getpid());
    fs::create_directories(root);
    // A plain file stands where a parent folder is needed, so creating the path fails whatever the
    // user's rights.
    std::ofstream(root / "plain") << "not a folder";
    const fs::path impossible = root / "plain" / "data";
    try {
        DataDirectory::Resolve(impossible);
        ADD_FAILURE() << "created " << impossible;
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(impossible.string()));
    }
    fs::remove_all(root);
}

} // namespace
} // namespace engine
