/*
 * Parses controllers written as JSON text and checks both outcomes: a well-formed one becomes
 * layers, states and transitions with names resolved to indices, and a malformed one throws a
 * JsonError. A small helper supplies the surrounding document, so a test writes out only the
 * states and transitions it is about. Parsing needs no runtime or content folder; the path passed
 * in serves as the name that error messages must carry.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/data/JsonError.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Wraps one layer's states and transitions in a controller with a parameter of each type.
std::string Controller(const std::string& states, const std::string& transitions = "[]")
{
    // Both arguments are pasted in as raw JSON, so each must be a complete array. The parameter
    // names here are the ones that conditions in the tests may refer to.
    return R"({ "parameters": [ { "name": "Go", "type": "Trigger" }, { "name": "Fast", "type": "Bool" },
                                { "name": "Speed", "type": "Float" }, { "name": "Gear", "type": "Int" } ],
                "layers": [ { "name": "Base", "states": )" +
           states + R"(, "transitions": )" + transitions + " } ] }";
}

// A gets index 0 and B index 1, which the checks on resolved transitions rely on.
const std::string kTwoStates = R"([ { "name": "A", "length": 1 }, { "name": "B", "length": 2, "loop": true } ])";

TEST(AnimatorControllerTest, AWellFormedControllerKeepsEverythingItSays)
{
    const AnimatorController controller = AnimatorController::Parse(
        Controller(kTwoStates, R"([ { "from": "Any", "to": "B", "duration": 0.2, "canTransitionToSelf": true,
                                     "conditions": [ { "parameter": "Gear", "mode": "NotEqual", "threshold": 3 } ] },
                                   { "from": "B", "to": "A", "hasExitTime": true, "exitTime": 0.9 } ])"),
        "Animators/Car.json");
    // The size checks are fatal because the lines after them index into the vectors.
    ASSERT_EQ(controller.layers.size(), 1u);
    const auto& layer = controller.layers[0];
    ASSERT_EQ(layer.states.size(), 2u);
    EXPECT_EQ(layer.states[1].name, "B");
    EXPECT_FLOAT_EQ(layer.states[1].length, 2.0f);
    EXPECT_TRUE(layer.states[1].loop);
    ASSERT_EQ(layer.transitions.size(), 2u);
    const auto& any = layer.transitions[0];
    // The word Any becomes the special value kAnyState instead of an index, while the target B is
    // resolved to its place in the state list, 1.
    EXPECT_EQ(any.from, AnimatorController::kAnyState);
    EXPECT_EQ(any.to, 1);
    EXPECT_TRUE(any.canTransitionToSelf);
    EXPECT_FLOAT_EQ(any.duration, 0.2f);
    ASSERT_EQ(any.conditions.size(), 1u);
    // Compared through FindParameter, so the test does not depend on where Gear stands in the
    // helper's list.
    EXPECT_EQ(any.conditions[0].parameter, controller.FindParameter("Gear"));
    EXPECT_EQ(any.conditions[0].mode, AnimatorConditionMode::NotEqual);
    EXPECT_FLOAT_EQ(any.conditions[0].threshold, 3.0f);
    EXPECT_TRUE(layer.transitions[1].hasExitTime);
    EXPECT_FLOAT_EQ(layer.transitions[1].exitTime, 0.9f);
}

TEST(AnimatorControllerTest, MalformedControllersNameTheFileAndTheField)
{
    // The text is a whole controller file; the fragment is the part of the message that must
    // appear, usually the field's path and the start of the reason.
    struct Case {
        std::string text;
        std::string fragment;
    };
    // The first text is cut off, so its error gives a line in the file instead of a field. Two
    // texts have both a bad parameter and an empty layer list, and the parameter must be the one
    // reported, so parameters have to be checked before layers. Paths count from zero: the second
    // of two states is states[1].
    const Case cases[] = {
        {"{ \"layers\": [ ", "Animators/Car.json:1:"},
        {R"({ "layers": [] })", "field 'layers': a controller needs at least one layer"},
        {R"({ "layers": [ { "name": "Base", "states": [] } ] })", "field 'layers[0].states'"},
        {R"({ "layers": [ { "name": "Base", "states": [ { "name": "A" } ], "blend": 1 } ] })",
         "field 'layers[0].blend': unknown field"},
        {R"({ "parameters": [ { "name": "X", "type": "Double" } ], "layers": [] })",
         "field 'parameters[0].type': expected one of Float, Int, Bool, Trigger"},
        {R"({ "parameters": [ { "name": "X", "type": "Trigger", "default": true } ], "layers": [] })",
         "field 'parameters[0].default'"},
        {Controller(R"([ { "name": "A", "length": -1 } ])"), "field 'layers[0].states[0].length': -1 is outside"},
        {Controller(R"([ { "name": "A" }, { "name": "A" } ])"), "field 'layers[0].states[1].name': another state"},
        {Controller(kTwoStates, R"([ { "from": "A", "to": "C", "hasExitTime": true } ])"),
         "field 'layers[0].transitions[0].to': names no state"},
        {Controller(kTwoStates, R"([ { "from": "A", "to": "B" } ])"),
         "layers[0].transitions[0]': a transition needs conditions or an exit time"},
        {Controller(kTwoStates, R"([ { "from": "A", "to": "B", "conditions": [ { "parameter": "Nope" } ] } ])"),
         "field 'layers[0].transitions[0].conditions[0].parameter': names no parameter"},
        {Controller(kTwoStates, R"([ { "from": "A", "to": "B", "conditions": [ { "parameter": "Speed", "mode": "Equals" } ] } ])"),
         "conditions[0].mode': this mode does not apply"},
        {Controller(kTwoStates, R"([ { "from": "A", "to": "B", "conditions": [ { "parameter": "Gear", "mode": "Less", "threshold": 1.5 } ] } ])"),
         "conditions[0].threshold': an int parameter is compared with a whole number"},
        {Controller(R"([ { "name": "A", "speedParameter": "Gear" } ])"),
         "field 'layers[0].states[0].speedParameter': names no float parameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AnimatorController::Parse(c.text, "Animators/Car.json");
            // This failure is not fatal, so the remaining cases still run. An exception of another
            // type is not caught here and ends the test.
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Animators/Car.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace engine
