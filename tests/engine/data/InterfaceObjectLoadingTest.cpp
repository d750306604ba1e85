/*
 * Builds interface objects from JSON text and templates and checks which of them get rectangle
 * transforms, what copies keep and how mistakes are reported. The fixture registers the component
 * types and sets the content root before each test. Its Build helper parses a description, builds
 * the objects, resolves their references and activates them, and throws away what was built if a
 * step fails. The tests then inspect the live objects, telling a rectangle transform from a plain
 * one by a cast.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InterfaceObjectLoadingTest : public ::testing::Test {
protected:
    // Runs after the runtime member is constructed and before each test body. Build depends on
    // both calls: descriptions name component types such as Image, and templates are looked up
    // below the content root.
    void SetUp() override
    {
        RegisterEngineComponents();
        Resources::SetRoot(FIRELINE_TEST_CONTENT_DIR);
    }

    // Builds one object description as a template file would.
    GameObject& Build(const std::string& text)
    {
        LoadContext context("UIInterface/Test.json");
        // Reference paths count from the root of the description, so "Icon" on the icon's own
        // button means the child of Badge.
        ObjectBuilder builder(context, ObjectBuilder::Paths::FromTemplateRoot);
        try {
            GameObject& object = builder.Build(JsonReader::Parse(text, "UIInterface/Test.json"), nullptr);
            // References wait until the whole tree exists, so a path may name an object that comes
            // later in the text. Activation comes last, when the references are already set.
            builder.ResolveReferences();
            builder.Activate();
            return object;
        } catch (...) {
            // Whichever step threw, the objects made so far are dropped, and the error is passed
            // on unchanged for the test to inspect.
            builder.Discard();
            throw;
        }
    }

    // Null comes back both for a missing object and for one with a plain transform, so a lookup by
    // path can be passed in directly.
    static RectTransform* RectOf(const GameObject* object)
    {
        return object ? dynamic_cast<RectTransform*>(&object->transform()) : nullptr;
    }

    Runtime runtime;
};

TEST_F(InterfaceObjectLoadingTest, RectObjectsAndEverythingInsideThemGetRectangleTransforms)
{
    GameObject& window = Build(R"({"name": "Window", "position": [0, 0, 5],
        "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 1], "sizeDelta": [-40, 300], "anchoredPosition": [0, 20]},
        "children": [{"name": "Body", "children": [{"name": "Line"}]}]})");
    RectTransform* rect = RectOf(&window);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin, Vector2(0, 0.5f));
    EXPECT_EQ(rect->anchorMax, Vector2(1, 0.5f));
    EXPECT_EQ(rect->pivot, Vector2(0.5f, 1));
    EXPECT_EQ(rect->sizeDelta, Vector2(-40, 300));
    EXPECT_EQ(rect->anchoredPosition, Vector2(0, 20));
    // The rect has no depth, so Z is taken from "position" even though the object is placed by its
    // rect.
    EXPECT_EQ(rect->localPosition().z, 5.0f) << "the top of a hierarchy keeps its position";

    RectTransform* line = RectOf(GameObject::Find("Window/Body/Line"));
    ASSERT_NE(line, nullptr) << "children of a rect object are interface elements too";
    // Neither Body nor Line has a rect of its own, so these are the default values: 100 by 100,
    // anchored at the centre of the parent.
    EXPECT_EQ(line->sizeDelta, Vector2(100, 100));
    EXPECT_EQ(line->anchorMin, Vector2(0.5f, 0.5f));

    GameObject& dialog =
        Build(R"({"template": "UIInterface/ConfirmWindow", "name": "Dialog", "rect": {"pivot": [0, 0]}})");
    ASSERT_NE(RectOf(&dialog), nullptr);
    EXPECT_EQ(RectOf(&dialog)->pivot, Vector2(0, 0)) << "an instance's rect overrides the template's";
    // The button comes from the template and is not mentioned in the instance's text, so its
    // rectangle transform has to come with the template.
    EXPECT_NE(RectOf(GameObject::Find("Dialog/Panel/OkButton")), nullptr);

    GameObject& crate = Build(R"({"name": "Crate", "children": [{"name": "Lid"}]})");
    EXPECT_EQ(RectOf(&crate), nullptr) << "other objects keep plain transforms";
    EXPECT_EQ(RectOf(GameObject::Find("Crate/Lid")), nullptr);
}

TEST_F(InterfaceObjectLoadingTest, CopiesKeepRectangleTransformsValuesAndInnerReferences)
{
    GameObject& original = Build(R"({"name": "Badge", "rect": {"sizeDelta": [64, 32]},
        "children": [{"name": "Icon", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]},
                      "components": [{"type": "Image"}, {"type": "Button", "targetGraphic": "Icon"}]}]})");
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(RectOf(copy), nullptr);
    EXPECT_EQ(RectOf(copy)->sizeDelta, Vector2(64, 32));
    // The search starts at the copy's transform, since a search by name over all objects could
    // find the original's icon.
    GameObject* icon = &copy->transform().Find("Icon")->gameObject();
    ASSERT_NE(RectOf(icon), nullptr);
    EXPECT_EQ(RectOf(icon)->anchorMax, Vector2(1, 1));
    EXPECT_EQ(RectOf(icon)->sizeDelta, Vector2(-4, -4));
    // The reference must be redirected during copying. A target carried over as it was would still
    // point to the image inside the original Badge.
    EXPECT_EQ(icon->GetComponent<Button>()->targetGraphic.get(), icon->GetComponent<Image>())
        << "the copy's button tints the copy's image";
}

TEST_F(InterfaceObjectLoadingTest, RectMistakesNameTheFileObjectAndValue)
{
    struct Case {
        const char* label;
        const char* text;
        // Only a part of the full error text, so a row can name the object and field without
        // repeating the position.
        const char* message;
    };
    const Case cases[] = {
        {"unknown value", R"({"name": "W", "rect": {"size": [1, 2]}})",
         "object 'W', field 'rect.size': unknown rectangle value (a rect has anchorMin, anchorMax, pivot, sizeDelta, "
         "anchoredPosition)"},
        {"wrong shape", R"({"name": "W", "rect": {"pivot": [1]}})",
         "field 'rect.pivot': expected an array of 2 numbers"},
        {"not an object", R"({"name": "W", "rect": [0, 0]})", "object 'W': expected an object of rectangle values"},
        {"an element placed by position",
         R"({"name": "W", "rect": {}, "children": [{"name": "B", "position": [1, 2, 3]}]})",
         "object 'W/B': an interface element is placed by its rect (anchoredPosition), not by a position"},
        {"a rect over a template that has none", R"({"template": "Templates/Marker", "rect": {}})",
         "the template's root is not an interface object, so it has no rect"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        try {
            Build(testCase.text);
            // Reached only when no exception was thrown. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "it built";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(testCase.message), std::string::npos) << error.what();
            // Each description is written on one line, so the line is 1 in all cases. The search
            // text ends before the column, which is left open.
            EXPECT_NE(std::string(error.what()).find("UIInterface/Test.json:1:"), std::string::npos) << error.what();
        }
    }
    // Counting after the loop covers all failed builds together, including the one where W is
    // valid and its child B is refused.
    EXPECT_EQ(GameObject::AllObjects(true).size(), 0u) << "nothing half-built is left";
}

} // namespace
} // namespace engine
