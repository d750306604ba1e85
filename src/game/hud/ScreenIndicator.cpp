/*
 * Turns damage events into arrows that point from the screen centre towards whoever caused them.
 * OnDamageEffectChanged pairs a target with an Indicator in targetsDict, taking a free one from
 * indicatorsList or making one from the prefab. LateUpdate then projects each paired target
 * through the main camera and turns its arrow to the angle from ArrowAngle.
 */
#include "game/hud/ScreenIndicator.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/hud/Indicator.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

EventManager& Events()
{
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

} // namespace

// Measures the screen once. At 1920 by 1080 the centre is (960, 540), and with a screenBoundOffset
// of 0.9 the bounds are (864, 486).
void ScreenIndicator::Awake()
{
    instance = this;
    const float halfWidth = static_cast<float>(engine::Screen::width()) / 2.0f;
    const float halfHeight = static_cast<float>(engine::Screen::height()) / 2.0f;
    screenCentre = engine::Vector3(halfWidth, halfHeight, 0.0f);
    screenBounds = engine::Vector3(halfWidth * screenBoundOffset, halfHeight * screenBoundOffset, 0.0f);
}

void ScreenIndicator::OnEnable()
{
    Events().AddEventListener(EventStringEnum::OnDamageEffect, this, &ScreenIndicator::OnDamageEffectChanged);
    subscribed_ = true;
}

void ScreenIndicator::OnDisable()
{
    // Only a listener that was really added is removed.
    if (!subscribed_) return;
    Events().RemoveEventListener(EventStringEnum::OnDamageEffect, this, &ScreenIndicator::OnDamageEffectChanged);
    subscribed_ = false;
}

void ScreenIndicator::OnDestroy()
{
    // A newer indicator may have taken over `instance` already; that one is left in place.
    if (instance == this) instance = nullptr;
}

Indicator* ScreenIndicator::IndicatorOf(const engine::Transform* target) const
{
    for (const Mapping& mapping : targetsDict)
        if (mapping.target.get() == target) return mapping.indicator.get();
    return nullptr;
}

// Reuses the first arrow not in use and otherwise makes one under this object. The result is null
// without a prefab, or when the prefab carries no Indicator, so the caller must test it.
Indicator* ScreenIndicator::FreeIndicator()
{
    for (const auto& indicator : indicatorsList)
        if (indicator && !indicator->isUed) return indicator.get();
    if (!indicatorPrefab) return nullptr;
    engine::GameObject* made = engine::Instantiate(indicatorPrefab, &transform());
    auto* indicator = made->GetComponent<Indicator>();
    if (indicator) indicatorsList.emplace_back(indicator);
    return indicator;
}

void ScreenIndicator::OnDamageEffectChanged(engine::Transform* target, bool isAdd)
{
    // The arrows are only ever looked at.
    if (engine::Application::isBatchMode || !target) return;
    Indicator* indicator = IndicatorOf(target);
    if (isAdd) {
        if (!indicator) {
            indicator = FreeIndicator();
            if (!indicator) return;
            targetsDict.push_back({target, indicator});
        }
        // The arrow of a known shooter may have faded out and be inactive, so it is switched on
        // again for a repeated hit too.
        indicator->gameObject().SetActive(true);
        indicator->StartTimeTimer(false);
        indicator->ShowIndicator(target);
    } else if (indicator && !indicator->isDoFade) {
        indicator->HideDamageIndicatorImg(true);
    }
}

// With a null `ind` the target's pairing goes whichever arrow it has; otherwise only that exact
// pair is removed.
void ScreenIndicator::RemoveTargetFromDict(engine::Transform* target, Indicator* ind)
{
    std::erase_if(targetsDict, [&](const Mapping& mapping) {
        return mapping.target.get() == target && (!ind || mapping.indicator.get() == ind);
    });
}

// Zero points right and angles grow anticlockwise. With the centre at (960, 540), the point (960,
// 640) in front gives d = (0, 100) and about 1.57; the same point with a negative z gives about
// -1.57.
float ScreenIndicator::ArrowAngle(const engine::Vector3& s) const
{
    glm::vec2 d(s.x - screenCentre.x, s.y - screenCentre.y);
    // A point behind the camera projects mirrored through the centre.
    if (s.z < 0.0f) d = -d;
    return std::atan2(d.y, d.x);
}

void ScreenIndicator::LateUpdate()
{
    if (targetsDict.empty()) return;
    // Looked up on demand, so a camera that appears late is still found on a later frame.
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!mainCamera) return;
    const engine::Transform& eye = mainCamera->transform();
    for (const Mapping& mapping : targetsDict) {
        // An arrow that has faded out keeps its shooter but shows nothing; it turns again once shown.
        if (!mapping.target || !mapping.indicator || !mapping.indicator->gameObject().activeInHierarchy()) continue;
        const glm::vec3 toTarget = glm::vec3(mapping.target->position()) - glm::vec3(eye.position());
        // The dot product is positive while the target is less than 90 degrees off the view
        // direction. Its sign decides which way the offset is applied.
        const bool inFront = glm::dot(toTarget, glm::vec3(eye.forward())) > 0.0f;
        const glm::vec3 offset = inFront ? glm::vec3(offsetEnemyPositon) : -glm::vec3(offsetEnemyPositon);
        const engine::Vector3 s = mainCamera->WorldToScreenPoint(glm::vec3(mapping.target->position()) + offset);
        mapping.indicator->SetIndicatorRotation(ArrowAngle(s));
    }
}

void ScreenIndicator::Describe(engine::FieldList<ScreenIndicator> fields)
{
    fields.Field("indicatorPrefab", &ScreenIndicator::indicatorPrefab)
        .Field("screenBoundOffset", &ScreenIndicator::screenBoundOffset)
        .Field("offsetEnemyPositon", &ScreenIndicator::offsetEnemyPositon);
}

} // namespace game
