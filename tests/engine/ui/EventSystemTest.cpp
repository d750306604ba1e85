/*
 * Checks how screen points become events: which element a pointer hits, which handlers hear about
 * it, and how buttons and drags respond. Each test builds canvases with the fixture's helpers,
 * drives events() with pointer calls in screen pixels, and compares the outcome. Recorder
 * components append to one log in the fixture, so the order of delivery across objects can be
 * checked as a single list. Expected coordinates assume a 1280 x 720 screen with y growing upwards
 * and its centre at (640, 360).
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/DropHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Writes every event it gets as "<object>:<event>", with the pointer's drag state where it matters.
class Recorder : public Behaviour,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public DropHandler {
public:
    // Borrowed from the fixture and null until Record sets it. Note dereferences it unchecked, so
    // a Recorder must be added through Record.
    std::vector<std::string>* log = nullptr;

    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    // The question mark makes the comparison fail if this event arrives before the pointer's
    // dragging flag is set.
    void OnBeginDrag(const PointerEventData& data) override { Note(data.dragging ? "beginDrag" : "beginDrag?"); }
    void OnDrag(const PointerEventData&) override { Note("drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("endDrag"); }
    void OnDrop(const PointerEventData& data) override
    {
        Note("drop from " + (data.pointerDrag ? data.pointerDrag->name() : std::string("nothing")));
    }

private:
    void Note(const std::string& event) { log->push_back(name() + ":" + event); }
};

// GoogleTest builds a new fixture object for each test, so log starts empty, but within one test
// it grows until cleared by hand.
class EventSystemTest : public UiFixture {
protected:
    Recorder& Record(GameObject& object)
    {
        auto* recorder = object.AddComponent<Recorder>();
        recorder->log = &log;
        return *recorder;
    }

    // Looped cases rebuild their elements at the same place on the screen. A leftover image from
    // one case would take the hit where the next expects "nothing".
    void DestroyEverything()
    {
        for (GameObject* root : runtime.activeScene().GetRootGameObjects()) Object::DestroyImmediate(root);
    }

    std::vector<std::string> log;
};

// Turns a miss into text, so that hits and misses fit one expected column and failures print
// names.
std::string NameOf(const GameObject* object) { return object ? object->name() : "nothing"; }

TEST_F(EventSystemTest, TheTopmostVisibleTargetTakesTheHit)
{
    // Two overlapping images, Below then Above, on one canvas; each case changes something.
    struct Scene {
        // These dangle once DestroyEverything has run, so each case fills a new Scene.
        Canvas* canvas;
        Image* below;
        Image* above;
    };
    struct Case {
        const char* label;
        std::function<void(Scene&)> change;
        Vector2 point;
        const char* expected;
    };
    const Vector2 centre = ScreenCentre();
    const Case cases[] = {
        {"a later sibling draws over an earlier one", [](Scene&) {}, centre, "Above"},
        {"moving a sibling first puts it under", [](Scene& s) { s.above->transform().SetAsFirstSibling(); }, centre,
         "Below"},
        {"a child draws over its parent",
         [](Scene& s) {
             // Above is switched off because, as the later sibling, it would cover both Below and
             // this child.
             MakeImage("Child", s.below->transform(), Vector2(10, 10));
             s.above->gameObject().SetActive(false);
         },
         centre, "Child"},
        {"a higher sorting order wins over hierarchy order",
         [](Scene& s) {
             // Raised to 5 against 1, the first canvas must win although the other is created
             // later, which would decide a tie.
             s.canvas->sortingOrder = 5;
             MakeImage("Later canvas", MakeCanvas("Other", 1).transform(), Vector2(50, 50));
         },
         centre, "Above"},
        {"with equal sorting the later canvas is on top",
         [](Scene&) { MakeImage("Later canvas", MakeCanvas("Other").transform(), Vector2(50, 50)); }, centre,
         "Later canvas"},
        {"a group that does not block rays lets them through",
         [](Scene& s) { s.above->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, centre, "Below"},
        {"a fully transparent group is not hit",
         [](Scene& s) { s.above->gameObject().AddComponent<CanvasGroup>()->alpha = 0.0f; }, centre, "Below"},
        {"a group that ignores its parents takes rays again",
         [](Scene& s) {
             // This turns rays off for everything on the canvas. The group on Above cuts itself
             // off from that and keeps its own default, so Above is hit again.
             s.canvas->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
             auto* group = s.above->gameObject().AddComponent<CanvasGroup>();
             group->ignoreParentGroups = true;
         },
         centre, "Above"},
        {"a graphic that is not a raycast target is skipped", [](Scene& s) { s.above->raycastTarget = false; }, centre,
         "Below"},
        {"an inactive element is skipped", [](Scene& s) { s.above->gameObject().SetActive(false); }, centre, "Below"},
        {"a disabled graphic is skipped", [](Scene& s) { s.above->SetEnabled(false); }, centre, "Below"},
        {"a disabled canvas takes nothing", [](Scene& s) { s.canvas->SetEnabled(false); }, centre, "nothing"},
        {"a point beside everything hits nothing", [](Scene&) {}, Vector2(10, 10), "nothing"},
        {"edges count as inside", [](Scene&) {}, Vector2(690, 410), "Below"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        Scene scene;
        scene.canvas = &MakeCanvas("Canvas");
        // Around (640, 360), Below covers x 590 to 690 and y 310 to 410, and Above x 610 to 670
        // and y 330 to 390. The edge case at (690, 410) is thus the exact top-right corner of
        // Below and lies outside Above.
        scene.below = &MakeImage("Below", scene.canvas->transform(), Vector2(100, 100));
        scene.above = &MakeImage("Above", scene.canvas->transform(), Vector2(60, 60));
        testCase.change(scene);
        EXPECT_EQ(NameOf(events().Raycast(testCase.point)), testCase.expected);
        DestroyEverything();
    }
}

TEST_F(EventSystemTest, PressAndReleaseReachTheNearestHandlersAndClickOnlyOnTheSameElement)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& play = MakeImage("Play", canvas.transform(), Vector2(200, 80), Vector2(0, 100));
    auto* label = MakeElement("Label", play.transform(), Vector2(100, 30)).gameObject().AddComponent<Text>();
    label->text = "Play";
    Record(play.gameObject());
    Record(MakeImage("Quit", canvas.transform(), Vector2(200, 80), Vector2(0, -100)).gameObject());

    // The label is hit; it has no handler, so its parent gets the events.
    EXPECT_TRUE(events().Click(*GameObject::Find("Canvas/Play")));
    EXPECT_EQ(log, (std::vector<std::string>{"Play:down", "Play:up", "Play:click"}));

    log.clear();
    // The finger goes down on the centre of Play, (640, 460), and is lifted on that of Quit. The
    // release still goes to the pressed element, so Quit logs nothing although it has a recorder.
    events().PointerDown(3, Vector2(640, 460));
    events().PointerUp(3, Vector2(640, 260));
    EXPECT_EQ(log, (std::vector<std::string>{"Play:down", "Play:up"})) << "released over another element: no click";

    log.clear();
    // The release above used up the press of pointer 3, so this one has nothing to pair with even
    // though it lies on Play.
    events().PointerUp(3, Vector2(640, 460));
    EXPECT_TRUE(log.empty()) << "a release without a press is ignored";
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenTheyAndTheirGroupsAreInteractable)
{
    struct Case {
        const char* label;
        std::function<void(Button&, GameObject& window)> change;
        // Clicks expected from a single attempt; the loop makes two attempts and doubles it.
        int clicks;
        bool tintedDisabled;
    };
    const Case cases[] = {
        {"an interactable button", [](Button&, GameObject&) {}, 1, false},
        {"interactable switched off", [](Button& button, GameObject&) { button.interactable = false; }, 0, true},
        // A disabled button shows nothing of its state: its target goes back to normal.
        {"a disabled button", [](Button& button, GameObject&) { button.SetEnabled(false); }, 0, false},
        {"a window group that forbids interaction",
         [](Button&, GameObject& window) { window.AddComponent<CanvasGroup>()->interactable = false; }, 0, true},
        {"a group of its own that ignores the window's",
         [](Button& button, GameObject& window) {
             window.AddComponent<CanvasGroup>()->interactable = false;
             button.gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         1, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& window = MakeStretched("Window", canvas.transform());
        Image& image = MakeImage("Buy", window, Vector2(120, 60));
        auto* button = image.gameObject().AddComponent<Button>();
        button->targetGraphic = &image;
        int clicks = 0;
        // The listener holds a reference to this iteration's counter, so the button has to be
        // destroyed before the iteration ends.
        button->onClick.AddListener([&clicks] { ++clicks; });
        testCase.change(*button, window.gameObject());

        events().Click(ScreenCentre());
        // A click from code obeys the same rules as the pointer: the plain button counts 2, a
        // forbidden one 0 rather than 1.
        button->Click();
        EXPECT_EQ(clicks, 2 * testCase.clicks) << "by pointer and by code alike";
        // A frame runs before the colour is read, so the button has had its update after the
        // change. The finished click must leave no pressed tint behind.
        runtime.Tick();
        EXPECT_EQ(image.transitionColor(), testCase.tintedDisabled ? button->disabledColor : button->normalColor);
        DestroyEverything();
    }
}

TEST_F(EventSystemTest, APressedButtonTintsItsTargetUntilReleased)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& image = MakeImage("Fire", canvas.transform(), Vector2(120, 120));
    image.color = Color(1, 0, 0, 1);
    auto* button = image.gameObject().AddComponent<Button>();
    button->targetGraphic = &image;
    button->pressedColor = Color(0.5f, 0.5f, 0.5f, 1);

    events().PointerDown(0, ScreenCentre());
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image.drawColor(), Color(0.5f, 0, 0, 1)) << "the tint multiplies the image's own colour";
    // The release lies far outside the image, yet it has to end the press, or the button would
    // stay tinted. No frame runs here, so the tint must follow the pointer events directly.
    events().PointerUp(0, Vector2(10, 10));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image.drawColor(), Color(1, 0, 0, 1));
}

TEST_F(EventSystemTest, DraggingStartsPastTheThresholdAndDropsOnWhatIsUnderTheRelease)
{
    Canvas& canvas = MakeCanvas("Canvas");
    // Slot is centred on (940, 360), where the last move ends. Nothing moves Item during the drag,
    // so it does not cover the release point.
    Record(MakeImage("Slot", canvas.transform(), Vector2(100, 100), Vector2(300, 0)).gameObject());
    Record(MakeImage("Item", canvas.transform(), Vector2(100, 100)).gameObject());

    events().PointerDown(1, ScreenCentre());
    events().PointerMove(1, ScreenCentre() + Vector2(events().dragThreshold - 1.0f, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Item:down"})) << "a small wobble is not a drag";
    EXPECT_FALSE(events().pointer(1)->dragging);

    // Crossing the threshold yields both beginDrag and a first drag in one move; the next move
    // adds the second drag.
    events().PointerMove(1, ScreenCentre() + Vector2(150, 0));
    events().PointerMove(1, ScreenCentre() + Vector2(300, 0));
    EXPECT_TRUE(events().pointer(1)->dragging);
    // The step since the previous move, 300 - 150, and not the 300 pixels since the press.
    EXPECT_EQ(events().pointer(1)->delta, Vector2(150, 0));
    events().PointerUp(1, ScreenCentre() + Vector2(300, 0));
    // Up and endDrag go to the dragged element, drop to the one under the pointer. Drop comes
    // before endDrag, while pointerDrag still names the item, and no click follows a drag.
    EXPECT_EQ(log, (std::vector<std::string>{"Item:down", "Item:beginDrag", "Item:drag", "Item:drag", "Item:up",
                                             "Slot:drop from Item", "Item:endDrag"}));
    EXPECT_EQ(events().pointer(1), nullptr) << "a released touch is gone";
}

TEST_F(EventSystemTest, OnlyPointersOverElementsThatTakeRaysAreOverTheInterface)
{
    Canvas& canvas = MakeCanvas("Canvas");
    MakeImage("Fire", canvas.transform(), Vector2(100, 100), Vector2(500, -250));
    MakeImage("Decoration", canvas.transform(), Vector2(100, 100), Vector2(-500, -250)).raycastTarget = false;

    // The centres of the two images: 640 plus or minus 500 across, and 360 - 250 up.
    const Vector2 fire(1140, 110);
    const Vector2 decoration(140, 110);
    events().PointerDown(0, fire);
    events().PointerDown(1, decoration);
    // Only the bare canvas lies here, and without a graphic it does not count as interface.
    events().PointerDown(2, ScreenCentre());
    EXPECT_TRUE(events().IsPointerOverUI(0));
    EXPECT_FALSE(events().IsPointerOverUI(1));
    EXPECT_FALSE(events().IsPointerOverUI(2));
    events().PointerUp(0, fire);
    EXPECT_FALSE(events().IsPointerOverUI(0)) << "a lifted finger is over nothing";

    events().PointerMove(EventSystem::kMousePointerId, fire);
    EXPECT_TRUE(events().IsPointerOverUI(EventSystem::kMousePointerId)) << "the mouse hovers";
}

TEST_F(EventSystemTest, AFailingListenerIsReportedAndTheOthersStillHearTheClick)
{
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& object = MakeImage("Broken", canvas.transform(), Vector2(100, 100)).gameObject();
    // Button and Recorder sit on the same object, so the exception has to be caught around the
    // single handler. Otherwise the Recorder would miss the click.
    object.AddComponent<Button>()->onClick.AddListener([] { throw std::runtime_error("no shop data"); });
    Record(object);

    LogCapture capture;
    events().Click(object);
    EXPECT_TRUE(capture.Contains("OnPointerClick of engine::Button on 'Broken' failed: no shop data"));
    EXPECT_EQ(log.back(), "Broken:click");

    EXPECT_FALSE(events().Click(*GameObject::Create("Loose")));
    EXPECT_TRUE(capture.Contains("Click on 'Loose': it is not an active element of a canvas"));

    // A plain object has no rectangle to lay out. The complaint comes when the component is added,
    // and the one canvas counted below is that of Broken.
    GameObject::Create("Flat")->AddComponent<Canvas>();
    EXPECT_TRUE(capture.Contains("Canvas of 'Flat' needs a rectangle transform"));
    EXPECT_EQ(events().CanvasesInDrawOrder().size(), 1u) << "and is left out";
}

TEST_F(EventSystemTest, AWorldSpaceCanvasIsHitThroughItsCameraProjection)
{
    Canvas& canvas = MakeCanvas("Overhead");
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    // In world units here: centred on (0, 3), the canvas spans x -1 to 1 and y 2.5 to 3.5, which
    // the camera maps to pixels 540 to 740 and 610 to 710.
    canvas.rectTransform()->sizeDelta = Vector2(2, 1);
    canvas.transform().SetLocalPosition(Vector3(0, 3, 0));
    // A stand-in camera: one world unit is 100 pixels, the world origin at the screen centre.
    canvas.worldToScreen = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(640, 360, 0)), glm::vec3(100, 100, 1));
    Image& bar = MakeImage("Health", canvas.transform(), Vector2(0, 0));
    // With a zero size the image is exactly its anchor span, x 540 to 640 on the screen.
    bar.rectTransform()->SetAnchors(Vector2(0, 0), Vector2(0.5f, 1));

    EXPECT_EQ(NameOf(events().Raycast(Vector2(580, 660))), "Health");
    EXPECT_EQ(NameOf(events().Raycast(Vector2(700, 660))), "nothing") << "the bar covers the left half only";
    Vector2 local;
    // Undoes the projection and the canvas position: x = (690 - 640) / 100 = 0.5 and y = (680 -
    // 360) / 100 - 3 = 0.2.
    ASSERT_TRUE(canvas.rectTransform()->ScreenPointToLocalPoint(canvas, Vector2(690, 680), local));
    EXPECT_NEAR(local.x, 0.5f, 1e-4f);
    EXPECT_NEAR(local.y, 0.2f, 1e-4f);
}

} // namespace
} // namespace engine
