/*
 * Checks how sprites and interface templates load from a content folder and how faulty content is
 * reported. Tests point Resources at a prepared folder or write small files of their own through
 * WriteContent, which then makes them the root. Sprite::Load, or LoadPrefab followed by
 * Instantiate, then finds them by a path without extension. Unreadable pictures and unknown
 * enumeration names are errors that stop the load, while out-of-range numbers and an ill-fitting
 * border are logged and replaced. The root and the sprite cache outlive a test, so the fixture
 * resets them.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonError.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

// Pairs a private folder with clean-up of the process-wide state, so a test may move the resource
// root freely.
class ContentTest : public UiFixture {
protected:
    void SetUp() override
    {
        RegisterEngineComponents();
        // Sprites are shared by path, so one cached earlier could be handed out in place of the
        // file this test writes.
        Sprite::ClearCache();
    }
    void TearDown() override
    {
        // A test that wrote nothing has no such folder; remove_all then removes nothing and does
        // not fail.
        std::filesystem::remove_all(scratch);
        // The root may still name the folder just deleted.
        Resources::SetRoot(FIRELINE_CONTENT_DIR);
        Sprite::ClearCache();
    }

    // A content folder of the test's own, with these files in it.
    void WriteContent(std::initializer_list<std::pair<std::string, std::string>> files)
    {
        for (const auto& [path, bytes] : files) {
            const auto file = scratch / path;
            // An ofstream does not create folders, so a path such as UI/Garbage.png needs its
            // parent made first.
            std::filesystem::create_directories(file.parent_path());
            // Binary mode keeps PNG bytes unaltered. The temporary stream closes at the end of the
            // statement, so the bytes are written out before the root moves here.
            std::ofstream(file, std::ios::binary) << bytes;
        }
        Resources::SetRoot(scratch);
    }

    // Returns the raw bytes, embedded zeros included. A file that cannot be opened gives an empty
    // string.
    static std::string ReadFile(const std::filesystem::path& file)
    {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    // The process id and test name keep parallel runs apart. GoogleTest constructs the fixture
    // while its test is current, so current_test_info() is already set when this initialiser runs.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                    ("fireline-ui-" + std::to_string(::getpid()) + "-" +
                                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(ContentTest, GreyboxSpritesLoadByResourcePathOnce)
{
    Resources::SetRoot(FIRELINE_CONTENT_DIR);
    const SpriteHandle circle = Sprite::Load("UI/Common/Circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->name(), "Circle");
    ASSERT_EQ(circle->width(), 64);
    ASSERT_EQ(circle->height(), 64);
    ASSERT_EQ(circle->pixels().size(), 64u * 64u * 4u);
    // Pixels are stored row by row, four bytes each with alpha last: (32, 32) reads byte (32 * 64
    // + 32) * 4 + 3 = 8323 of 16384. The size assertion above keeps the index in range.
    const auto alphaAt = [&circle](int x, int y) {
        return circle->pixels()[static_cast<std::size_t>((y * 64 + x) * 4 + 3)];
    };
    EXPECT_EQ(alphaAt(32, 32), 255) << "solid in the middle";
    EXPECT_EQ(alphaAt(0, 0), 0) << "clear in the corners";
    EXPECT_EQ(Sprite::Load("UI/Common/Circle"), circle) << "loaded once and shared";

    const SpriteHandle white = Sprite::Load("UI/Common/White");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->pixels(),
              std::vector<std::uint8_t>(static_cast<std::size_t>(white->width() * white->height() * 4), 255));
}

TEST_F(ContentTest, MissingAndBrokenPicturesAreErrorsThatNameTheFile)
{
    // Read by file path and not through Resources, so it does not depend on where the root points.
    const std::string png = ReadFile(std::filesystem::path(FIRELINE_CONTENT_DIR) / "UI/Common/White.png");
    // Half of a real PNG still begins with a valid signature, so UI/Cut covers damage that a look
    // at the first bytes would miss. Panel and Wide hold the same picture and differ only in the
    // JSON beside it.
    WriteContent({{"UI/Garbage.png", "this is not a picture"},
                  {"UI/Cut.png", png.substr(0, png.size() / 2)},
                  {"UI/Panel.png", png},
                  {"UI/Panel.sprite.json", R"({"border": [1, 1, 2, 1], "pixelsPerUnit": 50})"},
                  {"UI/Wide.png", png},
                  {"UI/Wide.sprite.json", R"({"border": [3, 0, 3, 0]})"}});
    struct Case {
        const char* path;
        const char* message;
    };
    const Case broken[] = {
        {"UI/Missing", "UI/Missing.png: no such sprite"},
        {"UI/Garbage", "UI/Garbage.png: not a readable PNG"},
        {"UI/Cut", "UI/Cut.png: not a readable PNG"},
    };
    for (const Case& testCase : broken) {
        SCOPED_TRACE(testCase.path);
        std::string error;
        EXPECT_EQ(Sprite::Load(testCase.path, error), nullptr);
        EXPECT_NE(error.find(testCase.message), std::string::npos) << error;
    }

    const SpriteHandle panel = Sprite::Load("UI/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->border, Vector4(1, 1, 2, 1));
    EXPECT_EQ(panel->pixelsPerUnit, 50.0f);

    // Starts after Panel has loaded and before Wide does, so what it catches belongs to Wide.
    LogCapture capture;
    const SpriteHandle wide = Sprite::Load("UI/Wide");
    ASSERT_NE(wide, nullptr) << "a bad border does not lose the picture";
    // The border is dropped as a whole, not trimmed to fit. Column 12 in the report is the opening
    // bracket of the array, the start of the refused value.
    EXPECT_EQ(wide->border, Vector4(0, 0, 0, 0));
    EXPECT_TRUE(capture.Contains("UI/Wide.sprite.json:1:12: field 'border': the border does not fit the sprite"))
        << ::testing::PrintToString(capture.errors());
}

TEST_F(ContentTest, AnImageNamingABrokenSpriteFailsItsTemplateWithFileObjectAndField)
{
    WriteContent(
        {{"UI/Garbage.png", "nope"},
         {"UIInterface/Badge.json",
          R"({"name": "Badge", "rect": {}, "children": [{"name": "Icon", "components": [{"type": "Image", "sprite": "UI/Garbage"}]}]})"}});
    try {
        Instantiate(Resources::LoadPrefab("UIInterface/Badge"));
        FAIL() << "the template built";
    } catch (const JsonError& error) {
        const std::string message = error.what();
        // The message has to lead from the template file through the object and field to the
        // picture, so that an author can find the faulty line.
        EXPECT_NE(message.find("UIInterface/Badge.json"), std::string::npos) << message;
        EXPECT_NE(
            message.find("object 'Badge/Icon', component 'Image', field 'sprite': UI/Garbage.png: not a readable PNG"),
            std::string::npos)
            << message;
    }
    // Only the child Icon is faulty, but its parent must go too: a failed build leaves no
    // half-made tree in the scene.
    EXPECT_EQ(GameObject::Find("Badge"), nullptr) << "nothing of it is left";
}

TEST_F(ContentTest, ImpossibleValuesFromContentAreReportedAndBroughtBack)
{
    WriteContent({{"UIInterface/Odd.json", R"({"name": "Odd", "rect": {}, "components": [
        {"type": "Canvas"},
        {"type": "CanvasScaler", "matchWidthOrHeight": 2, "referenceResolution": [0, 600]},
        {"type": "CanvasGroup", "alpha": -1},
        {"type": "Image", "fillAmount": 3, "fillOrigin": 5},
        {"type": "Text", "fontSize": 0}]})"}});
    // Has to exist before Instantiate, because the reports come while the template is built.
    LogCapture capture;
    GameObject* odd = Instantiate(Resources::LoadPrefab("UIInterface/Odd"));
    ASSERT_NE(odd, nullptr);
    // A value goes to the nearest end of its range: 2 in 0-1 becomes 1, -1 becomes 0, and a font
    // size of 0 becomes 1 because that range starts at 1. Vectors are judged by component, so the
    // report names referenceResolution.x.
    const char* reports[] = {
        "CanvasScaler of 'Odd': matchWidthOrHeight 2 is outside 0-1; using 1",
        "CanvasScaler of 'Odd': referenceResolution.x 0 is outside 1-100000; using 1",
        "CanvasGroup of 'Odd': alpha -1 is outside 0-1; using 0",
        "Image of 'Odd': fillAmount 3 is outside 0-1; using 1",
        "Image of 'Odd': fillOrigin 5 is outside 0-1; using 1",
        "Text of 'Odd': fontSize 0 is outside 1-1000; using 1",
    };
    for (const char* report : reports) EXPECT_TRUE(capture.Contains(report)) << report;
    EXPECT_EQ(odd->GetComponent<Image>()->fillAmount(), 1.0f);
}

TEST_F(ContentTest, EnumerationsAreWrittenByNameOrNumberAndNothingElse)
{
    // 'Middle' is the beginning of MiddleCenter and must still fail, since names have to match in
    // full. The 7 fails because it stands for none of the three render modes.
    WriteContent({{"UIInterface/Named.json", R"({"name": "Named", "rect": {}, "components": [
        {"type": "Canvas", "renderMode": "WorldSpace"},
        {"type": "Text", "alignment": 4, "horizontalOverflow": "Wrap"}]})"},
                  {"UIInterface/Unknown.json", R"({"name": "Unknown", "rect": {}, "components": [
        {"type": "Text", "alignment": "Middle"}]})"},
                  {"UIInterface/OutOfRange.json", R"({"name": "OutOfRange", "rect": {}, "components": [
        {"type": "Canvas", "renderMode": 7}]})"}});
    GameObject* named = Instantiate(Resources::LoadPrefab("UIInterface/Named"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetComponent<Canvas>()->renderMode, Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(named->GetComponent<Text>()->alignment, Text::Anchor::MiddleCenter);
    EXPECT_EQ(named->GetComponent<Text>()->horizontalOverflow, Text::HorizontalOverflow::Wrap);

    const struct {
        const char* path;
        const char* message;
    } mistakes[] = {
        {"UIInterface/Unknown", "field 'alignment': 'Middle' is not one of UpperLeft, UpperCenter"},
        {"UIInterface/OutOfRange", "field 'renderMode': expected one of ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace"},
    };
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(mistake.path);
        try {
            Instantiate(Resources::LoadPrefab(mistake.path));
            // ADD_FAILURE lets the loop go on to the next template, where FAIL would leave the
            // test.
            ADD_FAILURE() << "the template built";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(mistake.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(ContentTest, AWindowTemplateLaysOutAndItsButtonsClickByName)
{
    Resources::SetRoot(FIRELINE_TEST_CONTENT_DIR);
    // The pixel figures below hold only for this screen size.
    Screen::SetSize(1920, 1080);
    GameObject* window = Instantiate(Resources::LoadPrefab("UIInterface/ConfirmWindow"));
    ASSERT_NE(window, nullptr);
    GameObject* ok = GameObject::Find("ConfirmWindow/Panel/OkButton");
    ASSERT_NE(ok, nullptr);
    int confirmed = 0;
    ok->GetComponent<Button>()->onClick.AddListener([&confirmed] { ++confirmed; });

    // 1.5 pixels a unit at 1920 x 1080: the 600 x 300 panel spans 1020 x 450 pixels, centred.
    const Rect okRect = static_cast<RectTransform&>(ok->transform()).GetScreenRect();
    // In units, 300 and 150 are half the panel's size and 20 is the button's gap to its edges. The
    // right edge is 960 + 1.5 * 280 = 1380 and the lower edge 540 - 1.5 * 130 = 345, with y
    // growing upwards.
    EXPECT_NEAR(okRect.xMax(), 960 + 1.5f * (300 - 20), 1e-3f);
    EXPECT_NEAR(okRect.yMin(), 540 - 1.5f * (150 - 20), 1e-3f);
    EXPECT_NEAR(okRect.width, 1.5f * 200, 1e-3f);

    EXPECT_TRUE(EventSystem::current().Click(*ok));
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(EventSystem::current().Click(*GameObject::Find("ConfirmWindow/Panel/Title")))
        << "the title takes no rays: the press lands on the panel";
    EXPECT_EQ(GameObject::Find("ConfirmWindow/Panel/Title")->GetComponent<Text>()->PlainText(), "Buy Rifle?");

    // No tick follows, so hiding the window must take effect on the pointer at once. okRect is a
    // copy made while the window was shown, which keeps its centre usable for the raycast.
    window->SetActive(false);
    EXPECT_FALSE(EventSystem::current().IsPointerOverUI(EventSystem::kScriptedPointerId));
    EXPECT_EQ(EventSystem::current().Raycast(okRect.center()), nullptr) << "a hidden window takes no touches";
}

} // namespace
} // namespace engine
