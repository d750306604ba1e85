/*
 * Checks what graphics work out before they are drawn: the coloured runs of a text, the rectangles
 * of filled and aspect-fitted images, and the colour left after group alpha. Each test puts
 * elements on a canvas, changes their fields and reads the result straight back with no frame in
 * between, so a value kept from before the change would show up as a failure.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {
namespace {

class GraphicTest : public UiFixture {};

TEST_F(GraphicTest, ColourSpansCutTextIntoRuns)
{
    const Color white = Color::white;
    const Color red(1, 0, 0, 1);
    const Color green(0, 1, 0, 1);
    const Color halfBlue(0, 0, 1, 128.0f / 255.0f);
    struct Case {
        const char* text;
        bool rich;
        std::vector<TextRun> runs;
    };
    // A closing tag returns to the enclosing colour, so "d" is green again, and an unclosed tag
    // lasts to the end. Eight digits carry alpha: 80 is 128 of 255. A colour given by name is not
    // taken as a tag, so its text stays whole, closing tag included.
    const Case cases[] = {
        {"plain", true, {{"plain", white}}},
        {"<color=#FF0000>Kill</color> streak", true, {{"Kill", red}, {" streak", white}}},
        {"a<color=#00FF00>b<color=#0000FF80>c</color>d</color>e",
         true,
         {{"a", white}, {"b", green}, {"c", halfBlue}, {"d", green}, {"e", white}}},
        {"<color=#FF0000>hot", true, {{"hot", red}}},
        {"<color=red>x</color> stays", true, {{"<color=red>x</color> stays", white}}},
        {"<color=#FF0000>off</color>", false, {{"<color=#FF0000>off</color>", white}}},
        {"", true, {}},
    };
    Canvas& canvas = MakeCanvas("HUD");
    auto* text = MakeElement("Feed", canvas.transform(), Vector2(300, 40)).gameObject().AddComponent<Text>();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        text->text = testCase.text;
        text->supportRichText = testCase.rich;
        EXPECT_EQ(text->Runs(), testCase.runs);
    }
    text->text = "<color=#FF0000>A</color>B";
    // Replaces the base colour only: the tagged "A" stays red while "B" turns green.
    text->color = green;
    EXPECT_EQ(text->Runs(), (std::vector<TextRun>{{"A", red}, {"B", green}})) << "a new colour is seen at once";
    EXPECT_EQ(text->PlainText(), "AB");
}

TEST_F(GraphicTest, FilledImagesShowTheirShareFromTheirOrigin)
{
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect expected; // of the 200 x 100 image centred on its pivot, a quarter filled
    };
    // A quarter is 50 of the 200 units across or 25 of the 100 up, measured from the left or
    // bottom for origin 0 and from the opposite edge for origin 1. A radial fill is no smaller
    // rectangle, so the full one is expected.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, Rect::MinMax(-100, -50, -50, 50)},
        {Image::FillMethod::Horizontal, 1, Rect::MinMax(50, -50, 100, 50)},
        {Image::FillMethod::Vertical, 0, Rect::MinMax(-100, -50, 100, -25)},
        {Image::FillMethod::Vertical, 1, Rect::MinMax(-100, 25, 100, 50)},
        {Image::FillMethod::Radial360, 2, Rect::MinMax(-100, -50, 100, 50)},
    };
    Canvas& canvas = MakeCanvas("HUD");
    Image& bar = MakeImage("Health", canvas.transform(), Vector2(200, 100));
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.25f);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << int(testCase.method) << " origin " << testCase.origin);
        bar.fillMethod = testCase.method;
        bar.fillOrigin = testCase.origin;
        EXPECT_EQ(bar.FilledRect(), testCase.expected);
    }
    // Amounts above 1 are clamped when set, not when drawn.
    bar.SetFillAmount(3.0f);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
}

TEST_F(GraphicTest, PreserveAspectFitsTheSpriteInsideTheRectangle)
{
    Canvas& canvas = MakeCanvas("HUD");
    Image& icon = MakeImage("Icon", canvas.transform(), Vector2(200, 100));
    icon.sprite = std::make_shared<Sprite>("Square", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    EXPECT_EQ(icon.DrawRect(), Rect::MinMax(-100, -50, 100, 50));
    // The square sprite can grow 200 / 8 = 25 times across but only 100 / 8 = 12.5 times up. The
    // smaller factor wins, giving 100 x 100 centred in the rectangle.
    icon.preserveAspect = true;
    EXPECT_EQ(icon.DrawRect(), Rect::MinMax(-50, -50, 50, 50));
    icon.SetNativeSize();
    EXPECT_EQ(icon.rectTransform()->sizeDelta, Vector2(8, 8));
}

TEST_F(GraphicTest, GroupAlphaMultipliesDownUnlessAGroupIgnoresItsParents)
{
    Canvas& canvas = MakeCanvas("HUD");
    RectTransform& window = MakeStretched("Window", canvas.transform());
    window.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform& panel = MakeStretched("Panel", window);
    panel.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image& faded = MakeImage("Faded", panel, Vector2(10, 10));
    faded.color = Color(1, 1, 1, 0.8f);
    Image& own = MakeImage("Own", panel, Vector2(10, 10));
    own.gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;

    // 0.5 for the window, 0.5 for the panel and 0.8 of its own colour make 0.2. The other image
    // leaves both groups out and stays at 1.
    EXPECT_FLOAT_EQ(faded.drawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(own.drawColor().a, 1.0f);
    const std::vector<Graphic*> order = canvas.GraphicsInDrawOrder();
    // Window and Panel carry no graphic, so they add nothing to the list.
    EXPECT_EQ(order, (std::vector<Graphic*>{&faded, &own}));
}

} // namespace
} // namespace engine
