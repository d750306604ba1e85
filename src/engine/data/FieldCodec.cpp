/*
 * Reads a colour from a hex string or a number array into four float parts, with alpha starting at
 * 1 so that both forms may omit it.
 */
#include "engine/data/FieldCodec.h"

#include <charconv>

namespace engine {

void FieldCodec<Color>::Read(const JsonValue& value, Color& out, LoadContext& context)
{
    constexpr std::string_view expected = "[r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
    if (value.IsString()) {
        const std::string& text = value.AsString();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') context.FailExpected(value, expected);
        float parts[4] = {0, 0, 0, 1};
        // The length check above limits this to three or four pairs. "#FF8000" gives 255, 128 and
        // 0, stored as 1, about 0.502 and 0.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            unsigned byte = 0;
            const char* begin = text.data() + 1 + i * 2;
            const auto [end, error] = std::from_chars(begin, begin + 2, byte, 16);
            // from_chars stops without an error at a bad second digit, as in "1G", so the end
            // position must be checked too.
            if (error != std::errc() || end != begin + 2) context.FailExpected(value, expected);
            parts[i] = static_cast<float>(byte) / 255.0f;
        }
        out = Color(parts[0], parts[1], parts[2], parts[3]);
        return;
    }
    if (!value.IsArray() || (value.size() != 3 && value.size() != 4)) context.FailExpected(value, expected);
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) FieldCodec<float>::Read(value.items()[i], parts[i], context);
    out = Color(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace engine
