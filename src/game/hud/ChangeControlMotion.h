#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class PlayerWeapons;
class TouchPad;

// The in-match touch control panel: the look pad covers the whole screen while a scoped weapon
// is zoomed (and the movement stick goes away), the crouch button shows the posture, and the
// grenade and medical-kit buttons show their counts and use them. It keeps the grenades picked
// up in this match, which are thrown before any from the archive.
class ChangeControlMotion : public engine::Behaviour {
public:
    static inline ChangeControlMotion* Instance = nullptr;
    static constexpr float kHealAmount = 50.0f;
    static constexpr float kFirstCountRefresh = 0.1f;
    static constexpr float kCountRefreshInterval = 1.0f;

    engine::Ref<engine::RectTransform> rotatePad;
    engine::Ref<engine::GameObject> moveControl;
    engine::Ref<engine::GameObject> sniperAimPic;
    engine::Ref<engine::Text> grendaText;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Button> grendaBtn;
    engine::Ref<engine::Button> healthBtn;
    engine::Ref<engine::Image> crouchImg;
    engine::Ref<engine::Image> fireBtnImage;
    engine::SpriteHandle crouchOn;
    engine::SpriteHandle crouchOff;

    int pickGrendaNum = 0;
    int grendaNum = 0;
    int healthNum = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The grenade button: readies a grenade to throw when there is one, cancelling a pull that
    // is held. Nothing while the grenade itself is the weapon in hand.
    void selectGrende();
    // The medical-kit button: heals 50 with a kit in store.
    void SelectHealth();
    // The look pad's swipe-in option; while it is on the fire button takes no touches, so that a
    // finger there reaches the pad.
    void TouchPadSwipe(bool value);
    // The look pad's swipe-out option.
    void TouchPadSwipeOut(bool value);
    // The player stands again (a revived player does not come back crouched).
    void ResetCrouch();
    void RefreshCounts();
    // True while the look pad covers the screen for a zoomed scope.
    bool IsScopeLayout() const { return scopeLayout_; }

    static void Describe(engine::FieldList<ChangeControlMotion> fields);

private:
    struct PadPlace {
        engine::Vector2 anchorMin;
        engine::Vector2 anchorMax;
        engine::Vector2 sizeDelta;
        engine::Vector2 anchoredPosition;
    };
    void FindPlayer();
    TouchPad* LookPad() const;
    void SetScopeLayout(bool scope);
    engine::Routine RefreshCountsRegularly();

    engine::Ref<FPSPlayer> player_;
    engine::Ref<FPSRigidBodyWalker> walker_;
    engine::Ref<InputControl> input_;
    engine::Ref<PlayerWeapons> weapons_;
    PadPlace padPlace_;
    bool scopeLayout_ = false;
};

} // namespace game
