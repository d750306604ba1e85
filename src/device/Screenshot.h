#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace device {

// Pictures of the window as PNG files.
class Screenshot {
public:
    // Writes RGBA8 pixels (rows from the top) to `file`, making its folder; false when the file
    // cannot be written, with the reason in the log.
    static bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& pixels);
    // A file name in `folder` that no earlier screenshot has taken: fireline-YYYYMMDD-HHMMSS[-n].png.
    static std::filesystem::path NextFileIn(const std::filesystem::path& folder);
};

} // namespace device
