#pragma once

#include <imgui.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// The interface font: a CJK-capable face (WenQuanYi Micro Hei) baked into Dear ImGui's atlas. Five
// languages' worth of glyphs would make a huge atlas, so it bakes Latin and punctuation at first
// and adds the characters that texts ask for (Require) by rebaking before the next frame.
class FontAtlas {
public:
    // Pixels per em the glyphs are baked at; texts of other sizes are scaled from it.
    static constexpr float kBakeSize = 32.0f;

    // Reads the font file; without it the interface falls back to Dear ImGui's built-in Latin font
    // and says so in the log. Needs the ImGui context made.
    explicit FontAtlas(std::string fontFile);

    ImFont* font() const { return font_; }
    // Notes the characters of `text` that the atlas lacks.
    void Require(std::string_view text);
    // Rebakes when characters were added; true when the atlas texture must be uploaded again.
    bool RebuildIfNeeded();

private:
    void Build();

    std::string fontFile_;
    std::vector<char> fontData_;
    std::set<ImWchar> glyphs_;
    std::vector<ImWchar> ranges_; // must outlive the atlas build
    ImFont* font_ = nullptr;
    bool dirty_ = true;
};

} // namespace device
