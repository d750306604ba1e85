/*
 * Saves a block of pixels as a PNG and proposes a file name for it from the local time. The two
 * functions share no state: a caller can take a path from NextFileIn and hand it to WritePng,
 * which checks the size, makes the folder and encodes the file. Each failure WritePng finds is
 * logged and comes back as false.
 */
#include "device/Screenshot.h"

#include "engine/core/Log.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace device {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& pixels)
{
    // The encoder is not told the buffer's size, so it must match exactly: a 2x3 picture needs 24
    // bytes. The casts keep the product out of int arithmetic.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        engine::Log::Error("Screenshot '{}': {} bytes do not make a {}x{} picture", file.string(), pixels.size(), width, height);
        return false;
    }
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        engine::Log::Error("Screenshot '{}': the folder cannot be made: {}", file.string(), error.message());
        return false;
    }
    if (stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        engine::Log::Error("Screenshot '{}' could not be written", file.string());
        return false;
    }
    engine::Log::Info("Screenshot written to '{}'", file.string());
    return true;
}

std::filesystem::path Screenshot::NextFileIn(const std::filesystem::path& folder)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    const std::string stem = fmt::format("fireline-{:%Y%m%d-%H%M%S}", local);
    std::filesystem::path file = folder / (stem + ".png");
    // The first picture of a second carries no number; if its name is taken, -2 is tried, then -3,
    // until one is free.
    for (int n = 2; std::filesystem::exists(file); ++n) file = folder / fmt::format("{}-{}.png", stem, n);
    return file;
}

} // namespace device
