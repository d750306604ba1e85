/*
 * Shows a damage arrow in its full colour, holds it for a set time, fades it and then deactivates
 * the object. ShowIndicator starts the ShowTimer routine, which ends in HideDamageIndicatorImg,
 * whose completion callback clears the flags. While isUed is set, isDoFade tells a fading arrow
 * from one still fully shown. Showing and hiding both kill a running fade first, so two fades
 * never work on the same image.
 */
#include "game/hud/Indicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/data/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/hud/ScreenIndicator.h"

namespace game {

void Indicator::Awake()
{
    engine::Transform& own = transform();
    if (!indicator && own.childCount() > 0) indicator = own.GetChild(0);
    if (!damageImg) {
        if (engine::Transform* image = own.Find("Image_Indicator")) damageImg = image->gameObject().GetComponent<engine::Image>();
        else if (indicator) damageImg = indicator->gameObject().GetComponentInChildren<engine::Image>(true);
    }
    // The fade drives the image's alpha to zero, so the starting colour is kept here for the next
    // showing.
    if (damageImg) initDamageImgColor = damageImg->color;
}

void Indicator::OnDestroy()
{
    // The fade's getter and setter hold a plain image pointer, so the fade must not outlive the
    // arrow.
    doFade.Kill();
}

void Indicator::ShowIndicator(engine::Transform* shooter)
{
    doFade.Kill();
    target = shooter;
    isDoFade = false;
    isUed = true;
    if (damageImg) damageImg->color = initDamageImgColor;
    StartTimeTimer(true);
}

void Indicator::StartTimeTimer(bool isStart)
{
    // Stopping first makes a repeated hit restart the wait instead of leaving two timers running.
    StopRoutine("ShowTimer");
    if (isStart) StartRoutine("ShowTimer", ShowTimer());
}

engine::Routine Indicator::ShowTimer()
{
    co_await engine::Wait(damageShowTime);
    // The timer's fade keeps the mapping, so the shooter's next hit reuses this arrow.
    HideDamageIndicatorImg(false);
}

void Indicator::HideDamageIndicatorImg(bool destroy)
{
    isDoFade = true;
    // A hide asked for before the time is up must also stop the timer, or it would start a second
    // fade later.
    StartTimeTimer(false);
    doFade.Kill();
    const auto finish = [self = engine::Ref<Indicator>(this), destroy] {
        if (!self) return;
        self->isDoFade = false;
        self->isUed = false;
        if (destroy && self->target)
            if (ScreenIndicator* screen = ScreenIndicator::instance) screen->RemoveTargetFromDict(self->target.get(), self.get());
        self->gameObject().SetActive(false);
    };
    // With no image there is nothing to fade, so the arrow goes at once.
    if (!damageImg) {
        finish();
        return;
    }
    engine::Image* image = damageImg.get();
    image->color = initDamageImgColor;
    doFade = engine::Tweens::Fade(
                 image, [image] { return image->color.a; }, [image](const float& a) { image->color.a = a; }, 0.0f,
                 damageDofadeTime)
                 .SetEase(engine::Ease::Linear)
                 .OnComplete(finish);
}

void Indicator::SetIndicatorRotation(float angle)
{
    if (indicator) indicator->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle * engine::Mathf::Rad2Deg));
}

void Indicator::Describe(engine::FieldList<Indicator> fields)
{
    fields.Field("indicator", &Indicator::indicator)
        .Field("damageImg", &Indicator::damageImg)
        .Field("damageShowTime", &Indicator::damageShowTime)
        .Field("damageDofadeTime", &Indicator::damageDofadeTime);
}

} // namespace game
