/*
 * Drives toggles, sliders, scrolling lists and input fields through simulated pointer and keyboard
 * input, then checks their state and the events they send. The tests build a small canvas in code,
 * attach listeners that record into local variables, and act through events(), Drag or the
 * control's own setters. Positions are screen pixels with y growing upwards and the screen centre
 * at (640, 360), so expected values follow from the sizes given to the elements. Tests that loop
 * over cases rebuild the scene on each pass and destroy it at the end.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <string>
#include <vector>

namespace engine {
namespace {

class ControlsTest : public UiFixture {
protected:
    // Called at the end of a pass by tests that loop. Leftover controls at the same spot would
    // compete for the next pass's clicks, and their listeners refer to vectors that go out of
    // scope with the pass.
    void DestroyEverything()
    {
        for (GameObject* root : runtime.activeScene().GetRootGameObjects()) Object::DestroyImmediate(root);
    }
};

TEST_F(ControlsTest, TogglesInAGroupAreExclusive)
{
    for (const bool allowSwitchOff : {false, true}) {
        SCOPED_TRACE(allowSwitchOff ? "switching off allowed" : "one always on");
        Canvas& canvas = MakeCanvas("Tabs");
        auto* group = canvas.gameObject().AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        std::vector<Toggle*> tabs;
        std::vector<std::string> heard;
        // The count of tabs made so far sets the position: centres at x -200, 0 and 200, which
        // leaves a gap between images 100 wide.
        for (const char* name : {"Weapons", "Armour", "Items"}) {
            Image& image = MakeImage(name, canvas.transform(), Vector2(100, 40),
                                     Vector2(-200.0f + 200.0f * float(tabs.size()), 0));
            auto* toggle = image.gameObject().AddComponent<Toggle>();
            toggle->SetGroup(group);
            // The name is captured by value because the loop variable changes; heard is captured
            // by reference so that the toggles write to one list, in order.
            toggle->onValueChanged.AddListener(
                [&heard, name](bool on) { heard.push_back(std::string(name) + (on ? " on" : " off")); });
            tabs.push_back(toggle);
        }
        // The group's starting choice is checked only after a tick has run.
        runtime.Tick();
        EXPECT_EQ(tabs[0]->isOn(), !allowSwitchOff) << "a group that keeps one on starts with the first";

        // Drops whatever the starting choice reported, so the list holds the click's events alone.
        heard.clear();
        EXPECT_TRUE(events().Click(tabs[1]->gameObject()));
        EXPECT_TRUE(tabs[1]->isOn());
        EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[1]});
        // The order matters: the old tab reports off before the new one reports on. Where
        // switching off is allowed nothing was lit, so there is only one event.
        const std::vector<std::string> expected = allowSwitchOff ? std::vector<std::string>{"Armour on"}
                                                                 : std::vector<std::string>{"Weapons off", "Armour on"};
        EXPECT_EQ(heard, expected);

        // Clicking a lit toggle would normally turn it off; the group refuses that when it must
        // keep one on.
        tabs[1]->Click();
        EXPECT_EQ(tabs[1]->isOn(), !allowSwitchOff) << "clicking the lit tab";

        heard.clear();
        // In the pass that keeps one on, Armour is still lit here, so the silent change must also
        // turn it off without a report.
        tabs[2]->SetIsOnWithoutNotify(true);
        EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[2]});
        EXPECT_TRUE(heard.empty()) << "a restored setting tells nobody";

        group->SetAllTogglesOff();
        EXPECT_FALSE(group->AnyTogglesOn()) << "clearing the group works whatever it allows";

        // Two toggles on at once is the proof: turning on Weapons, still in the group, must not
        // reach Items.
        tabs[2]->SetGroup(nullptr);
        tabs[2]->SetIsOn(true);
        tabs[0]->SetIsOn(true);
        EXPECT_TRUE(tabs[2]->isOn()) << "a toggle that left the group is on its own";
        DestroyEverything();
    }
}

TEST_F(ControlsTest, ASliderTakesItsValueFromWhereThePointerIs)
{
    struct Case {
        const char* label;
        Slider::Direction direction;
        bool wholeNumbers;
        bool drag; // from the slider's centre, else a press on the spot
        Vector2 point;
        float expected;
    };
    // A 200 x 20 slider at the screen centre: x from 540 to 740, y from 350 to 370; values 0-10.
    const Case cases[] = {
        {"a press jumps to the spot", Slider::Direction::LeftToRight, false, false, Vector2(590, 360), 2.5f},
        {"a drag follows the pointer", Slider::Direction::LeftToRight, false, true, Vector2(690, 360), 7.5f},
        {"whole numbers round", Slider::Direction::LeftToRight, true, true, Vector2(594, 360), 3.0f},
        {"past the end stops at the maximum", Slider::Direction::LeftToRight, false, true, Vector2(1000, 360), 10.0f},
        {"right to left runs backwards", Slider::Direction::RightToLeft, false, false, Vector2(590, 360), 7.5f},
        {"bottom to top follows y", Slider::Direction::BottomToTop, false, false, Vector2(640, 355), 2.5f},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        Canvas& canvas = MakeCanvas("Settings");
        Image& track = MakeImage("Volume", canvas.transform(), Vector2(200, 20));
        auto* slider = track.gameObject().AddComponent<Slider>();
        // The cases expect values from 0 to 10 and set only the upper end, so they rely on a
        // minimum of 0.
        slider->maxValue = 10.0f;
        slider->direction = testCase.direction;
        slider->wholeNumbers = testCase.wholeNumbers;
        RectTransform& fill = MakeStretched("Fill", track.transform());
        slider->fillRect = &fill;
        std::vector<float> heard;
        slider->onValueChanged.AddListener([&heard](float value) { heard.push_back(value); });

        if (testCase.drag) Drag(ScreenCentre(), testCase.point);
        else events().Click(testCase.point);
        // The value is the share of the track times 10. A press at x 590 gives (590 - 540) / 200 =
        // 0.25, so 2.5, or 7.5 when running right to left. At 594 the share is 0.27, and 2.7
        // rounds to 3. Going up, y 355 gives 5 / 20 = 0.25.
        EXPECT_FLOAT_EQ(slider->value(), testCase.expected);
        ASSERT_FALSE(heard.empty());
        // A drag may report values on the way, so only the last one has to match.
        EXPECT_FLOAT_EQ(heard.back(), testCase.expected);
        // Taken from the expected value and not from the pointer: with whole numbers the fill must
        // stand at 0.3, not at the 0.27 that was pressed.
        const float along = testCase.expected / 10.0f;
        if (testCase.direction == Slider::Direction::LeftToRight) {
            EXPECT_FLOAT_EQ(fill.anchorMax.x, along);
        } else if (testCase.direction == Slider::Direction::RightToLeft) {
            // Running backwards, the fill grows from the right edge, so its left anchor moves: 7.5
            // puts it at 0.25.
            EXPECT_FLOAT_EQ(fill.anchorMin.x, 1.0f - along);
        }
        DestroyEverything();
    }
}

TEST_F(ControlsTest, SettingASliderClampsRoundsAndTellsOnlyRealChanges)
{
    Canvas& canvas = MakeCanvas("Settings");
    auto* slider = MakeImage("Level", canvas.transform(), Vector2(200, 20)).gameObject().AddComponent<Slider>();
    slider->minValue = 1.0f;
    slider->maxValue = 5.0f;
    slider->wholeNumbers = true;
    int changes = 0;
    slider->onValueChanged.AddListener([&changes](float) { ++changes; });
    slider->SetValue(3.4f);
    // 3.4 and 2.6 both round to 3, so the second call changes nothing and must stay silent.
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->value(), 3.0f);
    EXPECT_EQ(changes, 1);
    slider->SetValue(99.0f);
    EXPECT_EQ(slider->value(), 5.0f);
    slider->SetValueWithoutNotify(-4.0f);
    EXPECT_EQ(slider->value(), 1.0f);
    // The two changes are the steps to 3 and to 5. The drop to 1, clamped from -4, was made
    // without notice and is not counted.
    EXPECT_EQ(changes, 2);
}

// Builds one scrolling list with a button near its top. The view covers x 490-790 and y 260-460,
// and the content is 400 taller than the view, which is the full scroll range.
class ScrollRectTest : public ControlsTest {
protected:
    // A 300 x 200 view at the screen centre onto a 600-high list, its top at the view's top.
    void SetUp() override
    {
        Canvas& canvas = MakeCanvas("Shop");
        Image& view = MakeImage("List", canvas.transform(), Vector2(300, 200));
        scroll = view.gameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &MakeElement("Content", view.transform(), Vector2(0, 600));
        // Anchored along the view's top edge with the pivot at its own top, the content takes the
        // view's width, and its anchoredPosition.y equals the distance scrolled.
        content->SetAnchors(Vector2(0, 1), Vector2(1, 1));
        content->pivot = Vector2(0.5f, 1);
        scroll->content = content;
        // The offset counts from the content's centre, at y 160 when unscrolled, so the item is
        // centred on (640, 410) and spans y 385-435.
        Image& item = MakeImage("Item", *content, Vector2(100, 50), Vector2(0, 250));
        buy = item.gameObject().AddComponent<Button>();
        buy->onClick.AddListener([this] { ++clicks; });
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* buy = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsBounds)
{
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f) << "starts at the top";
    std::vector<float> heard;
    scroll->onValueChanged.AddListener([&heard](Vector2 position) { heard.push_back(position.y); });

    // The drag starts below the item, on the bare list. It goes 60 across and 150 up; the sideways
    // part is dropped because horizontal is off.
    Drag(Vector2(640, 300), Vector2(700, 450));
    EXPECT_EQ(content->anchoredPosition, Vector2(0, 150)) << "only the vertical axis moves";
    // Position 1 is the top and 0 the bottom: 1 - 150 / 400 = 0.625.
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.625f);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 0.625f);

    // From 150 a further 1000 would give 1150, far past the limit of 400.
    Drag(Vector2(640, 300), Vector2(640, 1300));
    EXPECT_EQ(content->anchoredPosition, Vector2(0, 400)) << "clamped: the bottom of the list meets the view's";
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.0f);

    scroll->SetNormalizedPosition(Vector2(0, 0.5f));
    EXPECT_EQ(content->anchoredPosition, Vector2(0, 200));
}

TEST_F(ScrollRectTest, AListDraggedFromOneOfItsButtonsScrollsWithoutClickingIt)
{
    const Vector2 onButton(640, 410);
    Drag(onButton, onButton + Vector2(0, 60));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(buy->isPressed()) << "the press was taken back when the list started moving";
    EXPECT_EQ(content->anchoredPosition, Vector2(0, 60));

    // The button moved up with the list, so the tap has to follow it to y 470. That is above the
    // view's top at 460, and it still counts because this view has no mask.
    events().Click(onButton + Vector2(0, 60));
    EXPECT_EQ(clicks, 1) << "a tap still buys";
}

TEST_F(ScrollRectTest, AMaskedViewHidesAndShieldsTheRowsThatLeftIt)
{
    // A mask limits touches as well as drawing, and here it clips to the view's own rectangle.
    scroll->gameObject().AddComponent<RectMask>();
    GameObject& item = buy->gameObject();
    EXPECT_EQ(RectMask::ScreenClipRect(item), Rect::MinMax(490, 260, 790, 460));

    Drag(Vector2(640, 300), Vector2(640, 360)); // the item now spans y 445-495, the view ends at 460
    // The point lies on the item but 20 above the view's edge, and nothing else is there to hit.
    EXPECT_EQ(events().Raycast(Vector2(640, 480)), nullptr);
    events().Click(Vector2(640, 480));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events().Raycast(Vector2(640, 455)), &item) << "its part still inside the view takes touches";
}

TEST_F(ControlsTest, AnInputFieldTakesWhatItsContentTypeAndLimitAllow)
{
    struct Case {
        const char* label;
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means none. The Japanese characters take three bytes each in UTF-8, so a limit
    // of 3 keeps nine bytes. For integers the letter and the second minus are dropped. For names,
    // leading and doubled spaces and the digit go, and the letter after the apostrophe stays
    // small.
    const Case cases[] = {
        {"the limit cuts", InputField::ContentType::Standard, 5, "Hello world", "Hello"},
        {"one line only", InputField::ContentType::Standard, 0, "a\nb\tc", "abc"},
        {"the limit counts characters, not bytes", InputField::ContentType::Standard, 3, "日本語です", "日本語"},
        {"integers take digits and a leading minus", InputField::ContentType::IntegerNumber, 0, "-12a-3", "-123"},
        {"names are capitalised words", InputField::ContentType::Name, 0, "  jOHN  o'neil7", "John O'neil"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        Canvas& canvas = MakeCanvas("Profile");
        GameObject& box = MakeImage("NameField", canvas.transform(), Vector2(300, 40)).gameObject();
        auto* label = MakeStretched("Text", box.transform()).gameObject().AddComponent<Text>();
        auto* field = box.AddComponent<InputField>();
        field->contentType = testCase.type;
        field->characterLimit = testCase.limit;
        field->textComponent = label;
        std::vector<std::string> ended;
        field->onEndEdit.AddListener([&ended](const std::string& text) { ended.push_back(text); });

        // Typed text goes to the selected object, so without the click below it is lost and not
        // kept for later.
        events().TypeText("ignored");
        EXPECT_EQ(field->text(), "") << "nothing reaches a field that is not selected";
        events().Click(box);
        EXPECT_TRUE(field->isFocused());
        events().TypeText(testCase.typed);
        EXPECT_EQ(field->text(), testCase.expected);
        EXPECT_EQ(label->text, testCase.expected) << "the shown text follows";

        events().Submit();
        EXPECT_FALSE(field->isFocused());
        // Submitting reports the filtered text exactly once, not the raw input.
        EXPECT_EQ(ended, std::vector<std::string>{testCase.expected});
        DestroyEverything();
    }
}

TEST_F(ControlsTest, EditingEndsWhenSomethingElseIsPressedAndEraseTakesWholeCharacters)
{
    Canvas& canvas = MakeCanvas("Profile");
    GameObject& box = MakeImage("NameField", canvas.transform(), Vector2(300, 40)).gameObject();
    auto* field = box.AddComponent<InputField>();
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    field->onValueChanged.AddListener([&changes](const std::string& text) { changes.push_back(text); });
    field->onEndEdit.AddListener([&ended](const std::string& text) { ended.push_back(text); });

    events().Click(box);
    events().TypeText("ab");
    events().TypeText("é");
    events().Backspace();
    // One TypeText call makes one report, however many characters it brings. Backspace removes the
    // whole of é, which is more than one byte in UTF-8; cutting a single byte would leave broken
    // text.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abé", "ab"}));

    // This spot is far outside the box, which covers x 490-790 and y 340-380. Pressing empty space
    // clears the selection, and that ends the edit just as Submit would.
    events().Click(Vector2(10, 10));
    EXPECT_EQ(events().selectedGameObject(), nullptr);
    EXPECT_EQ(ended, std::vector<std::string>{"ab"});
    // With nothing selected the letter has nowhere to go, so the finished text stays as it was
    // reported.
    events().TypeText("c");
    EXPECT_EQ(field->text(), "ab");
}

} // namespace
} // namespace engine
