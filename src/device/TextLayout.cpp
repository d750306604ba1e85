/*
 * Breaks coloured text into lines and measures where each coloured piece starts. Units first cuts
 * a run into words, blanks, newlines and single wide characters; Lay then measures each unit and
 * adds it to the last line or opens a new one. Runs are cut one at a time, so a word that spans
 * two runs is two units and may be split between lines.
 */
#include "device/TextLayout.h"

#include <imgui_internal.h>

#include <cfloat>

namespace device {

namespace {

enum class UnitKind { Word, Space, Newline, Ideograph };

struct Unit {
    UnitKind kind;
    std::size_t begin;
    std::size_t end;
};

// The test has a lower bound alone, so everything from 0x2E80 up may break, not just ideographs.
bool BreaksAnywhere(unsigned int c) { return c >= 0x2E80; }

// Words, spaces, newlines and single ideographs, in order.
std::vector<Unit> Units(const std::string& text)
{
    std::vector<Unit> units;
    std::size_t at = 0;
    while (at < text.size()) {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, text.data() + at, text.data() + text.size());
        // A decoded length of zero still moves on by one byte, so the loop ends.
        const std::size_t next = at + static_cast<std::size_t>(length > 0 ? length : 1);
        UnitKind kind = c == '\n' ? UnitKind::Newline : c == ' ' || c == '\t' ? UnitKind::Space
                                    : BreaksAnywhere(c)                   ? UnitKind::Ideograph
                                                                          : UnitKind::Word;
        // Neighbouring word characters grow one unit while other kinds stay single: "ab  c" gives
        // a word, two spaces and a word.
        if (kind == UnitKind::Word && !units.empty() && units.back().kind == UnitKind::Word)
            units.back().end = next;
        else
            units.push_back({kind, at, next});
        at = next;
    }
    return units;
}

} // namespace

std::vector<TextLayout::Line> TextLayout::Lay(const ImFont& font, float pixelSize, const std::vector<engine::TextRun>& runs,
                                              const std::vector<ImU32>& runColors, bool wrap, float maxWidth)
{
    // There is at least one line, even for no text, and a closing newline leaves an empty line
    // behind it.
    std::vector<Line> lines(1);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& text = runs[r].text;
        const ImU32 color = runColors[r];
        for (const Unit& unit : Units(text)) {
            if (unit.kind == UnitKind::Newline) {
                lines.emplace_back();
                continue;
            }
            const char* begin = text.data() + unit.begin;
            const char* end = text.data() + unit.end;
            const float width = font.CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, begin, end).x;
            Line* line = &lines.back();
            // With 80 of 100 used, a word 30 wide goes to the next line. A unit too wide for an
            // empty line is placed there whole.
            if (wrap && !line->pieces.empty() && line->width + width > maxWidth) {
                if (unit.kind == UnitKind::Space) continue; // a break swallows the space it happens at
                lines.emplace_back();
                line = &lines.back();
            }
            // Leading blanks survive on the first line, as an indent, but not on later ones while
            // wrapping.
            if (line->pieces.empty() && unit.kind == UnitKind::Space && lines.size() > 1 && wrap) continue;
            // Pieces merge by colour, not by run; a new piece starts at the width laid so far.
            if (line->pieces.empty() || line->pieces.back().color != color)
                line->pieces.push_back({std::string(), color, line->width});
            line->pieces.back().text.append(begin, end);
            line->width += width;
        }
    }
    return lines;
}

} // namespace device
