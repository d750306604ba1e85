#pragma once

#include "engine/ui/TextRun.h"

#include <imgui.h>

#include <string>
#include <vector>

namespace device {

// Coloured runs of text cut into lines for one font size: at newlines, and where wrapping is on,
// before a word (or a CJK character, which may break anywhere) that would cross the width.
class TextLayout {
public:
    struct Piece {
        std::string text;
        ImU32 color = 0;
        float x = 0.0f; // from the line's start
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0.0f;
    };

    // `runColors` holds the packed colour of each run, tints already applied.
    static std::vector<Line> Lay(const ImFont& font, float pixelSize, const std::vector<engine::TextRun>& runs,
                                 const std::vector<ImU32>& runColors, bool wrap, float maxWidth);
};

} // namespace device
