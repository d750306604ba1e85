#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"

#include <map>
#include <set>
#include <string>

namespace game {

// The look pad of the control overlay: a finger's movement over it, in screen pixels times
// `pixelScale`, goes to the named pad of the input model.
class TouchPad : public engine::Behaviour, public engine::BeginDragHandler, public engine::DragHandler {
public:
    std::string padName;
    // Pad units per screen pixel; the look turns by pad units times its sensitivity.
    float pixelScale = 0.1f;
    // Swipe-in: a finger that went down on a button or on nothing and slides onto the bare pad
    // turns the view from there on, as if it had been pressed on the pad. A finger that another
    // control drags (the movement stick) is never taken.
    bool swipeIn = false;
    // Swipe-out: a finger that slides off the pad keeps turning the view until it lifts. Without
    // it the pad lets go of the finger at its edge, and the finger turns nothing more until it
    // is lifted.
    bool swipeOut = true;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;

    static void Describe(engine::FieldList<TouchPad> fields);

private:
    bool Contains(const engine::Vector2& screenPoint);
    bool IsOverBarePad(const engine::PointerEventData& pointer) const;
    // Sends a finger's movement to the input model; false, letting the finger go, when it has
    // left the pad and swipe-out is off.
    bool Follow(int pointerId, const engine::Vector2& position, const engine::Vector2& delta);
    void Feed(const engine::Vector2& delta) const;

    // Fingers taken over by swiping in, with where each was last seen.
    std::map<int, engine::Vector2> swipedIn_;
    // Fingers let go at the pad's edge, until they lift.
    std::set<int> letGo_;
};

} // namespace game
