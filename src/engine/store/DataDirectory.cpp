/*
 * Picks the folder for the installation's data, makes sure it exists and names the database file
 * inside it. A folder passed by the caller wins, and the environment is then not read at all.
 */
#include "engine/store/DataDirectory.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path DefaultFolder()
{
    // The base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset, here and for HOME below.
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "fireline";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "fireline";
    throw std::runtime_error("Cannot find a data folder: neither XDG_DATA_HOME nor HOME is set; name one on the "
                             "command line");
}

} // namespace

std::filesystem::path DataDirectory::Resolve(const std::optional<std::filesystem::path>& overridePath)
{
    std::filesystem::path folder = overridePath ? *overridePath : DefaultFolder();
    std::error_code error;
    // A folder that already exists is no error, so Resolve can run at every start.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw std::runtime_error(
            fmt::format("Cannot create the data folder {} ({})", folder.string(), error.message()));
    return folder;
}

std::filesystem::path DataDirectory::StoreFile(const std::filesystem::path& dataDirectory)
{
    // Only joins the path; nothing is created or checked here.
    return dataDirectory / "prefs.sqlite";
}

} // namespace engine
