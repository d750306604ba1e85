/*
 * Checks helpers that write a transform value only when it differs from the one held. Each case
 * drives two identical children, one through the helper and one through the plain setter, and
 * requires exactly equal local values afterwards. The change count of a grandchild tells whether
 * the write marked the subtree as moved: it must change for a new value and stay put for a
 * repeated one.
 */
#include "game/effects/TransformUpdates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

// A turned, scaled parent with two equal children, so that world values differ from local ones
// and carry rounding: one child is set with the helpers, its twin with the plain setters. A
// grandchild shows whether the child's subtree was marked moved.
struct Rig {
    Rig()
    {
        engine::GameObject* parent = engine::GameObject::Create("Parent");
        parent->transform().SetPosition(glm::vec3(3.0f, 1.0f, -2.0f));
        parent->transform().SetRotation(engine::Quaternion::Euler(10.0f, 37.0f, 5.0f));
        // The scale is equal on the three axes, so the turned children are not sheared and their
        // world rotations stay well defined.
        parent->transform().SetLocalScale(glm::vec3(1.5f));
        // Goes through the addresses of the two members so that child and twin get exactly the
        // same calls.
        for (engine::Transform** made : {&child, &twin}) {
            *made = &engine::GameObject::Create("Child", &parent->transform())->transform();
            (*made)->SetLocalPosition(glm::vec3(0.3f, 1.7f, 0.1f));
            (*made)->SetLocalRotation(engine::Quaternion::Euler(-20.0f, 4.0f, 0.0f));
        }
        // Hangs under child alone, since the change count is only read on the side that uses the
        // helper.
        below = &engine::GameObject::Create("Below", child)->transform();
    }

    engine::Transform* child = nullptr;
    engine::Transform* twin = nullptr;
    engine::Transform* below = nullptr;
};

TEST(TransformUpdatesTest, TheValueHeldLeavesTheSubtreeUnmarkedAndANewOneIsStoredAsThePlainSetterStoresIt)
{
    engine::Runtime runtime;
    const glm::vec3 first(-4.0f, 2.5f, 7.0f);
    const glm::vec3 second(1.0f, -0.5f, 2.0f);
    const glm::quat turned = engine::Quaternion::Euler(30.0f, -60.0f, 12.0f);
    // One degree away from the first rotation on two axes: a small turn still has to count as a
    // new value.
    const glm::quat turnedOn = engine::Quaternion::Euler(31.0f, -59.0f, 12.0f);
    struct Case {
        const char* name;
        std::function<void(engine::Transform&, bool)> update; // with the helper or the plain setter
        std::function<void(engine::Transform&, bool)> updateAgain;
    };
    // The local rotation case passes a quaternion of length 2. It is the same rotation but not of
    // unit length, so the helper has to store it as the setter does and still recognise it when it
    // comes again.
    const Case cases[] = {
        {"local position",
         [&](engine::Transform& t, bool helper) { helper ? SetLocalPositionIfChanged(t, first) : t.SetLocalPosition(first); },
         [&](engine::Transform& t, bool helper) { helper ? SetLocalPositionIfChanged(t, second) : t.SetLocalPosition(second); }},
        {"local rotation",
         [&](engine::Transform& t, bool helper) { helper ? SetLocalRotationIfChanged(t, turned * 2.0f) : t.SetLocalRotation(turned * 2.0f); },
         [&](engine::Transform& t, bool helper) { helper ? SetLocalRotationIfChanged(t, turnedOn) : t.SetLocalRotation(turnedOn); }},
        {"world position",
         [&](engine::Transform& t, bool helper) { helper ? SetPositionIfChanged(t, first) : t.SetPosition(first); },
         [&](engine::Transform& t, bool helper) { helper ? SetPositionIfChanged(t, second) : t.SetPosition(second); }},
        {"world rotation",
         [&](engine::Transform& t, bool helper) { helper ? SetRotationIfChanged(t, turned) : t.SetRotation(turned); },
         [&](engine::Transform& t, bool helper) { helper ? SetRotationIfChanged(t, turnedOn) : t.SetRotation(turnedOn); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The first round starts from the rig's own pose, the second from the value stored by the
        // first.
        for (const auto& update : {c.update, c.updateAgain}) {
            const auto before = rig.below->changeCount();
            update(*rig.child, true);
            update(*rig.twin, false);
            EXPECT_NE(rig.below->changeCount(), before);
            // Compared without a tolerance, because even a difference in the last bit would mean
            // that the helper stores something other than the setter. For the world cases this
            // covers the conversion to local values too.
            EXPECT_EQ(glm::vec3(rig.child->localPosition()), glm::vec3(rig.twin->localPosition()));
            EXPECT_EQ(glm::quat(rig.child->localRotation()), glm::quat(rig.twin->localRotation()));

            // The same value again, as from one frame to the next of a still view.
            const auto held = rig.below->changeCount();
            // In the world cases the value read back may differ from the one passed by rounding,
            // and the repeat must still count as held.
            update(*rig.child, true);
            EXPECT_EQ(rig.below->changeCount(), held);
        }
    }
}

} // namespace
} // namespace game
