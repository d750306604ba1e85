/*
 * Cuts text with colour tags into runs of one colour each. Runs scans once, keeping a stack of
 * colours whose top colours the text being read, and stores the result with the inputs it came
 * from. PlainText joins the same runs, so it drops exactly the tags that Runs recognised.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/ContentCheck.h"

#include <array>
#include <charconv>
#include <string_view>

namespace engine {

namespace {
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Reads "#RRGGBB>" or "#RRGGBBAA>" at the start of `rest`; the length of the tag's value and
// closing bracket, or 0 when it is not one.
std::size_t ParseColorTag(std::string_view rest, Color& color)
{
    const std::size_t end = rest.find('>');
    // The bracket's position fixes the form: 7 for a hash and six digits, 9 for a hash and eight.
    if (end == std::string_view::npos || rest.empty() || rest[0] != '#' || (end != 7 && end != 9)) return 0;
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // An end of 7 gives three passes and leaves alpha at 1; an end of 9 gives four.
    for (std::size_t i = 0; i * 2 + 1 < end; ++i) {
        unsigned byte = 0;
        const char* begin = rest.data() + 1 + i * 2;
        const auto [stop, failure] = std::from_chars(begin, begin + 2, byte, 16);
        // Checking where the parse stopped rejects a pair such as "1G", of which only the first
        // digit would be read.
        if (failure != std::errc() || stop != begin + 2) return 0;
        parts[i] = static_cast<float>(byte) / 255.0f;
    }
    color = Color(parts[0], parts[1], parts[2], parts[3]);
    return end + 1;
}

void Append(std::vector<TextRun>& runs, std::string_view piece, const Color& color)
{
    if (piece.empty()) return;
    // Joining equal colours means that neighbouring runs always differ, even where a span repeats
    // the colour around it.
    if (!runs.empty() && runs.back().color == color) runs.back().text += piece;
    else runs.push_back({std::string(piece), color});
}
} // namespace

const std::vector<TextRun>& Text::Runs() const
{
    // The parsed_ flag covers the first call, when the stored inputs are mere defaults. The
    // returned reference is to the cached list, whose contents change when a later call parses
    // again.
    if (parsed_ && parsedText_ == text && parsedColor_ == color && parsedRich_ == supportRichText) return runs_;
    parsed_ = true;
    parsedText_ = text;
    parsedColor_ = color;
    parsedRich_ = supportRichText;
    runs_.clear();
    if (!supportRichText) {
        Append(runs_, text, color);
        return runs_;
    }
    // The graphic's own colour stays at the bottom, since a closing tag pops only when a span is
    // open. So back() is always valid.
    std::vector<Color> colors{color};
    const std::string_view all = text;
    std::size_t at = 0;
    std::size_t pending = 0; // start of text not yet put into a run
    while (at < all.size()) {
        const std::string_view rest = all.substr(at);
        Color spanColor;
        if (rest.starts_with(kOpen)) {
            if (const std::size_t length = ParseColorTag(rest.substr(kOpen.size()), spanColor)) {
                // Text before the tag takes the colour from before the push. In
                // "a<color=#FF0000>b</color>c" the tag starts at 1, "a" is stored, and scanning
                // resumes at 1 + 7 + 8 = 16, on "b".
                Append(runs_, all.substr(pending, at - pending), colors.back());
                colors.push_back(spanColor);
                at += kOpen.size() + length;
                pending = at;
                continue;
            }
        } else if (rest.starts_with(kClose) && colors.size() > 1) {
            Append(runs_, all.substr(pending, at - pending), colors.back());
            colors.pop_back();
            at += kClose.size();
            pending = at;
            continue;
        }
        // Ordinary characters, malformed opening tags and closing tags without an open span all
        // pass here and stay in the pending text.
        ++at;
    }
    // Stores the tail; a span left unclosed colours everything up to the end.
    Append(runs_, all.substr(pending), colors.back());
    return runs_;
}

std::string Text::PlainText() const
{
    std::string plain;
    for (const TextRun& run : Runs()) plain += run.text;
    return plain;
}

void Text::Awake()
{
    // Checked at Awake; a fontSize assigned afterwards does not pass through here.
    ContentCheck::Clamp("Text", *this, "fontSize", fontSize, 1, 1000);
}

template <>
struct EnumNames<Text::Anchor> {
    static constexpr std::array names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

template <>
struct EnumNames<Text::HorizontalOverflow> {
    static constexpr std::array names{"Wrap", "Overflow"};
};

template <>
struct EnumNames<Text::VerticalOverflow> {
    static constexpr std::array names{"Truncate", "Overflow"};
};

void Text::Describe(FieldList<Text> fields)
{
    Graphic::Describe(fields.Base<Graphic>());
    fields.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("supportRichText", &Text::supportRichText);
}

} // namespace engine
