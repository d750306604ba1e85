/*
 * Bakes the interface font into Dear ImGui's shared atlas and grows it as texts bring new
 * characters. The constructor reads the file, seeds the glyph set and bakes once. After that
 * Require only adds to the set and marks it dirty, and RebuildIfNeeded does the costly bake once
 * for all the texts noted since. ImGui locks the atlas while a frame is open, so a rebuild belongs
 * between frames.
 */
#include "device/FontAtlas.h"

#include "engine/core/Log.h"

#include <imgui_internal.h>

#include <fstream>
#include <iterator>

namespace device {

namespace {

// Latin with the accents Portuguese needs, general punctuation, CJK punctuation, kana and the
// full-width forms; the ideographs come as texts need them.
constexpr ImWchar kBaseRanges[][2] = {
    {0x0020, 0x00FF}, {0x2000, 0x206F}, {0x3000, 0x30FF}, {0xFF00, 0xFFEF}};

} // namespace

FontAtlas::FontAtlas(std::string fontFile) : fontFile_(std::move(fontFile))
{
    std::ifstream in(fontFile_, std::ios::binary);
    if (in) fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty())
        engine::Log::Error("Interface font '{}' cannot be read; texts show in the built-in Latin font", fontFile_);
    for (const auto& range : kBaseRanges)
        for (unsigned c = range[0]; c <= range[1]; ++c) glyphs_.insert(static_cast<ImWchar>(c));
    Build();
}

void FontAtlas::Require(std::string_view text)
{
    if (fontData_.empty()) return;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        // ASCII is already in the base ranges, so these bytes skip the decoding and the set
        // lookup.
        if (static_cast<unsigned char>(*at) < 0x80) {
            ++at;
            continue;
        }
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, at, end);
        // Without an advance the loop would never end, so the rest of the text is given up.
        if (length <= 0) break;
        at += length;
        // Characters beyond what ImWchar holds, and those the face lacks, show as the fallback glyph.
        if (c == 0 || c > IM_UNICODE_CODEPOINT_MAX) continue;
        if (glyphs_.insert(static_cast<ImWchar>(c)).second) dirty_ = true;
    }
}

bool FontAtlas::RebuildIfNeeded()
{
    if (!dirty_) return false;
    Build();
    return true;
}

void FontAtlas::Build()
{
    dirty_ = false;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Clearing drops the fonts made before, so an ImFont pointer taken from font() does not
    // outlive a rebuild.
    atlas.Clear();
    if (fontData_.empty()) {
        font_ = atlas.AddFontDefault();
        atlas.Build();
        return;
    }
    ranges_.clear();
    // The sorted set is folded into inclusive first and last pairs: 0x41, 0x42, 0x43, 0x50 become
    // 0x41-0x43 and 0x50-0x50.
    for (auto c = glyphs_.begin(); c != glyphs_.end();) {
        const ImWchar first = *c;
        ImWchar last = first;
        while (++c != glyphs_.end() && *c == last + 1) last = *c;
        ranges_.push_back(first);
        ranges_.push_back(last);
    }
    // ImGui reads the pairs up to a zero.
    ranges_.push_back(0);
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false; // the file is kept here and baked again as glyphs come
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    font_ = atlas.AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()), kBakeSize, &config,
                                       ranges_.data());
    if (!font_ || !atlas.Build()) {
        engine::Log::Error("Interface font '{}' cannot be baked; texts show in the built-in Latin font", fontFile_);
        // Empty data makes Require return at once and later builds go straight to the built-in
        // font.
        fontData_.clear();
        atlas.Clear();
        font_ = atlas.AddFontDefault();
        atlas.Build();
    }
}

} // namespace device
