/*
 * Feeds finger movement to a named pad along two routes. Drag events bring the fingers that the
 * event system assigns to the pad, while Update polls all pointers for those sliding in. Both
 * routes end in Follow, which either sends the movement or records the finger in letGo_, and both
 * skip fingers recorded there.
 */
#include "game/hud/TouchPad.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TouchPad::OnEnable()
{
    engine::TouchInput::AddSceneControl(gameObject(), engine::TouchInput::SceneControl::LookPad);
}

void TouchPad::OnDisable()
{
    engine::TouchInput::RemoveSceneControl(gameObject());
    // A position kept while disabled would turn into one large jump if the finger were still down
    // on return.
    swipedIn_.clear();
    letGo_.clear();
}

void TouchPad::Update()
{
    // Nothing to follow or to forget: the common case of a pad without its swipe options.
    if (!swipeIn && swipedIn_.empty() && letGo_.empty()) return;
    const auto& pointers = engine::EventSystem::current().pointers();
    const auto lifted = [&](int pointerId) {
        // A pointer missing from the map counts as lifted, just like one no longer pressed.
        const auto found = pointers.find(pointerId);
        return found == pointers.end() || !found->second.pressed;
    };
    std::erase_if(letGo_, lifted);
    // Switching swipeIn off drops every finger taken over, not just the lifted ones.
    std::erase_if(swipedIn_, [&](const auto& entry) { return !swipeIn || lifted(entry.first); });
    if (!swipeIn) return;

    for (const auto& [pointerId, pointer] : pointers) {
        // The pad's own fingers come by OnDrag; a finger another control drags stays with it.
        if (!pointer.pressed || pointer.pointerDrag || letGo_.contains(pointerId)) continue;
        const auto taken = swipedIn_.find(pointerId);
        if (taken == swipedIn_.end()) {
            // From the moment it reaches the pad; the way there turns nothing.
            if (IsOverBarePad(pointer)) swipedIn_.emplace(pointerId, pointer.position);
            continue;
        }
        const engine::Vector2 delta = pointer.position - taken->second;
        // Moves the reference point on each pass: a finger taken at x 100 and then seen at 110 and
        // 125 yields 10, then 15.
        taken->second = pointer.position;
        if (!Follow(pointerId, pointer.position, delta)) swipedIn_.erase(taken);
    }
}

// A new drag starts afresh even if its id was let go before and no Update has run since the lift.
void TouchPad::OnBeginDrag(const engine::PointerEventData& eventData) { letGo_.erase(eventData.pointerId); }

void TouchPad::OnDrag(const engine::PointerEventData& eventData)
{
    if (!letGo_.contains(eventData.pointerId)) Follow(eventData.pointerId, eventData.position, eventData.delta);
}

bool TouchPad::Follow(int pointerId, const engine::Vector2& position, const engine::Vector2& delta)
{
    // With swipeOut on, the position isn't tested at all.
    if (!swipeOut && !Contains(position)) {
        letGo_.insert(pointerId);
        return false;
    }
    Feed(delta);
    return true;
}

void TouchPad::Feed(const engine::Vector2& delta) const
{
    if (!padName.empty()) engine::InputFeed::AddPadDelta(padName, delta * pixelScale);
}

bool TouchPad::Contains(const engine::Vector2& screenPoint)
{
    auto* rect = engine::RectTransform::Of(&transform());
    engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    // No rect or root canvas counts as outside.
    return canvas && rect->ContainsScreenPoint(*canvas, screenPoint);
}

bool TouchPad::IsOverBarePad(const engine::PointerEventData& pointer) const
{
    // The topmost element under the finger is the pad itself, not a button lying over it.
    const engine::GameObject* over = pointer.pointerCurrentRaycast.get();
    // Climbing the parents lets a hit on one of the pad's children count as the pad; no hit at all
    // gives false.
    for (const engine::Transform* at = over ? &over->transform() : nullptr; at; at = at->parent())
        if (&at->gameObject() == &gameObject()) return true;
    return false;
}

void TouchPad::Describe(engine::FieldList<TouchPad> fields)
{
    fields.Field("padName", &TouchPad::padName)
        .Field("pixelScale", &TouchPad::pixelScale)
        .Field("swipeIn", &TouchPad::swipeIn)
        .Field("swipeOut", &TouchPad::swipeOut);
}

} // namespace game
