/*
 * Checks where rectangles end up on the screen, from canvas scale through anchors, pivots and
 * offsets to rotation and a change of parent. Tests set up elements, in some cases resize the
 * screen, and then compare screen rectangles in pixels with values worked out by hand. Positions
 * are read right after a change without running a frame, so layout has to be current whenever it
 * is asked for.
 */
#include "UiFixture.h"

#include <cmath>

namespace engine {
namespace {

class LayoutTest : public UiFixture {};

// Compares edges with a tolerance of a thousandth of a pixel, since rotation and scaling leave
// float rounding that exact equality would reject.
void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.xMin(), expected.xMin(), 1e-3f);
    EXPECT_NEAR(actual.yMin(), expected.yMin(), 1e-3f);
    EXPECT_NEAR(actual.xMax(), expected.xMax(), 1e-3f);
    EXPECT_NEAR(actual.yMax(), expected.yMax(), 1e-3f);
}

TEST_F(LayoutTest, TheScalerBlendsWidthAndHeightRatiosLogarithmically)
{
    struct Case {
        CanvasScaler::ScaleMode mode;
        float match;
        float width, height;
        float expected;
    };
    // Against 800 x 600, a 1600 x 600 screen has ratios 2 and 1, and halfway between their
    // logarithms is the square root of 2. At 1600 x 300 the ratios 2 and 0.5 cancel out to 1,
    // where a plain average would give 1.25.
    const Case cases[] = {
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.0f, 1600, 1200, 2.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 1.0f, 1600, 1200, 2.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.0f, 1600, 600, 2.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 1.0f, 1600, 600, 1.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f, 1600, 600, std::sqrt(2.0f)},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f, 1600, 300, 1.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.0f, 400, 600, 0.5f},
        {CanvasScaler::ScaleMode::ConstantPixelSize, 0.0f, 1600, 600, 1.5f},
    };
    CanvasScaler& scaler = *MakeCanvas("HUD").gameObject().AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vector2(800, 600);
    // Counts in the ConstantPixelSize case alone; the other rows would fail if it leaked into
    // their result.
    scaler.scaleFactor = 1.5f;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(::testing::Message() << testCase.width << "x" << testCase.height << " match " << testCase.match);
        scaler.uiScaleMode = testCase.mode;
        scaler.matchWidthOrHeight = testCase.match;
        Screen::SetSize(static_cast<int>(testCase.width), static_cast<int>(testCase.height));
        EXPECT_NEAR(scaler.GetComponent<Canvas>()->scaleFactor(), testCase.expected, 1e-5f);
    }
}

TEST_F(LayoutTest, AnchoredRectanglesFollowTheScreenAtTwoSizes)
{
    Canvas& canvas = MakeCanvas("HUD");
    auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler->referenceResolution = Vector2(1280, 720);
    scaler->matchWidthOrHeight = 0.0f;

    RectTransform& panel = MakeStretched("Panel", canvas.transform());
    panel.SetOffsetMin(Vector2(10, 20));
    panel.SetOffsetMax(Vector2(-30, -40));

    RectTransform& close = MakeElement("Close", canvas.transform(), Vector2(100, 50), Vector2(-10, -10));
    close.SetAnchors(Vector2(1, 1), Vector2(1, 1));
    close.pivot = Vector2(1, 1);

    // Stretched across the panel, the negative width takes 20 off its 1240 units, leaving 1220.
    // The pivot at the bottom puts the lower edge on the panel's middle: y = (20 + 680) / 2 = 350
    // at the reference size.
    RectTransform& bar = MakeElement("Bar", panel, Vector2(-20, 30));
    bar.SetAnchors(Vector2(0, 0.5f), Vector2(1, 0.5f));
    bar.pivot = Vector2(0.5f, 0);

    struct Case {
        RectTransform* element;
        Rect atReference; // 1280 x 720: one unit is one pixel
        Rect atWide;      // 2560 x 1080, matched on width: two pixels a unit, 1280 x 540 units
    };
    const Case cases[] = {
        {&panel, Rect::MinMax(10, 20, 1250, 680), Rect::MinMax(20, 40, 2500, 1000)},
        {&close, Rect::MinMax(1170, 660, 1270, 710), Rect::MinMax(2340, 960, 2540, 1060)},
        {&bar, Rect::MinMax(20, 350, 1240, 380), Rect::MinMax(40, 520, 2480, 580)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.element->name());
        Screen::SetSize(1280, 720);
        ExpectRect(testCase.element->GetScreenRect(), testCase.atReference);
        Screen::SetSize(2560, 1080);
        ExpectRect(testCase.element->GetScreenRect(), testCase.atWide);
    }
    // The screen is still 2560 wide here, so pixels would have given 2440 x 60.
    EXPECT_EQ(bar.rect().size(), Vector2(1220, 30)) << "the local rectangle is in canvas units";
}

TEST_F(LayoutTest, RotationAndScaleAreInheritedByCornersAndChildren)
{
    Canvas& canvas = MakeCanvas("HUD");
    RectTransform& dial = MakeElement("Dial", canvas.transform(), Vector2(100, 50));
    dial.SetLocalScale(Vector3(2, 2, 1));
    dial.SetLocalEulerAngles(Vector3(0, 0, 90));
    RectTransform& needle = MakeElement("Needle", dial, Vector2(10, 10), Vector2(25, 0));

    const auto corners = dial.GetWorldCorners();
    // Scaled by 2 the dial is 200 x 100, and the quarter turn swaps the sides: 100 wide and 200
    // high around (640, 360).
    ExpectRect(dial.GetScreenRect(), Rect::MinMax(590, 260, 690, 460));
    // Bottom-left, top-left, top-right, bottom-right of the element, wherever they end up.
    EXPECT_NEAR(Vector2::Distance(corners[0], corners[2]), std::hypot(200.0f, 100.0f), 1e-3f);
    EXPECT_NEAR(Vector2::Distance(corners[0], corners[1]), 100.0f, 1e-3f);

    const Vector2 needleCentre = needle.GetScreenRect().center();
    // The offset of 25 is doubled and turned onto the y axis, so the needle sits 50 pixels above
    // or below the centre; either direction passes. Without the turn it would be at (690, 360),
    // which must miss.
    EXPECT_NEAR(needleCentre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(std::abs(needleCentre.y - 360.0f), 50.0f, 1e-3f);
    EXPECT_TRUE(needle.ContainsScreenPoint(canvas, needleCentre));
    EXPECT_FALSE(needle.ContainsScreenPoint(canvas, Vector2(690, 360)));
}

TEST_F(LayoutTest, OffsetsMoveOneEdgeAndKeepTheOther)
{
    Canvas& canvas = MakeCanvas("HUD");
    RectTransform& rect = MakeElement("Box", canvas.transform(), Vector2(100, 60), Vector2(5, 5));
    // An off-centre pivot means that moving one edge has to change both size and position. The box
    // starts with offsets (-20, -40) and (80, 20).
    rect.pivot = Vector2(0.25f, 0.75f);
    const Vector2 farEdge = rect.offsetMax();
    rect.SetOffsetMin(Vector2(-80, -10));
    EXPECT_EQ(rect.offsetMin(), Vector2(-80, -10));
    EXPECT_EQ(rect.offsetMax(), farEdge);
    const Vector2 nearEdge = rect.offsetMin();
    rect.SetOffsetMax(Vector2(40, 70));
    EXPECT_EQ(rect.offsetMax(), Vector2(40, 70));
    EXPECT_EQ(rect.offsetMin(), nearEdge);
    // The distance between the two offsets: 40 + 80 across and 70 + 10 up.
    EXPECT_EQ(rect.sizeDelta, Vector2(120, 80));
}

TEST_F(LayoutTest, AScreenCanvasUnderAMovingObjectStillCoversTheScreen)
{
    GameObject* rig = GameObject::Create("PlayerRig");
    rig->transform().SetLocalPosition(Vector3(30, -7, 12));
    rig->transform().SetLocalEulerAngles(Vector3(0, 40, 0));
    Canvas& hud = MakeCanvas("HUD");
    // Passing false keeps the local values. The rig's position and rotation must not reach the
    // screen rectangle of the canvas.
    hud.transform().SetParent(&rig->transform(), false);
    RectTransform& ammo = MakeElement("Ammo", hud.transform(), Vector2(100, 40));
    ammo.SetAnchors(Vector2(1, 0), Vector2(1, 0));
    ammo.pivot = Vector2(1, 0);

    ExpectRect(ammo.GetScreenRect(), Rect::MinMax(1180, 0, 1280, 40));
    // Added only now because a raycast needs a graphic to hit, while the rectangle above does not.
    ammo.gameObject().AddComponent<Image>();
    EXPECT_EQ(events().Raycast(Vector2(1270, 10)), &ammo.gameObject());
}

TEST_F(LayoutTest, AnElementMovedToAnotherLayerTakesThatLayersPlace)
{
    Canvas& hud = MakeCanvas("HUD");
    Canvas& popups = MakeCanvas("Popups");
    auto* scaler = popups.gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.0f;
    RectTransform& toast = MakeElement("Toast", hud.transform(), Vector2(100, 20), Vector2(0, 100));
    ExpectRect(toast.GetScreenRect(), Rect::MinMax(590, 450, 690, 470));

    // The local values stay the same but now count double: the centre moves to y = 360 + 2 x 100 =
    // 560, and the size becomes 200 x 40 pixels.
    toast.SetParent(&popups.transform(), false);
    EXPECT_EQ(toast.rootCanvas(), &popups);
    ExpectRect(toast.GetScreenRect(), Rect::MinMax(540, 540, 740, 580));
}

} // namespace
} // namespace engine
