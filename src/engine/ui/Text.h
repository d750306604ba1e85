#pragma once

#include "engine/data/FieldListFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextRun.h"

#include <string>
#include <vector>

namespace engine {

// A line or block of text over the element's rectangle. With supportRichText, colour spans
// `<color=#RRGGBB>...</color>` (or #RRGGBBAA) colour parts of it and may nest; anything that is
// not a well-formed span stays in the text as written. The renderer lays the runs out by
// alignment and overflow with its font.
class Text : public Graphic {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    std::string text;
    int fontSize = 14;
    Anchor alignment = Anchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool supportRichText = true;

    // The text cut into runs of one colour each (the graphic's colour outside spans).
    const std::vector<TextRun>& Runs() const;
    // The text without its colour tags.
    std::string PlainText() const;

    void Awake() override;

    static void Describe(FieldList<Text> fields);

private:
    // Parsing is redone only when the text or colour changed since the last call.
    mutable std::string parsedText_;
    mutable Color parsedColor_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
    mutable std::vector<TextRun> runs_;
};

} // namespace engine
