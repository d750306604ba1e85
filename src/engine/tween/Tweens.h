#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/tween/PathTweenCore.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweenCore.h"

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

// How a rotation tween turns: the short way to the end rotation, or through the Euler angles as
// given, so that 360 degrees make a whole turn.
enum class RotateMode { Shortest, Beyond360 };

// Where tweens are made. Every tween starts playing at once (on the next animation step), reads
// its start when its delay is over and dies when it ends; the returned handle adjusts and
// controls it. Transform tweens are bound to the transform: destroying its object ends them.
class Tweens {
public:
    // Any value through a getter and a setter; with a target, the tween dies with it. The getter
    // and setter run only while the target lives, so they may hold it by plain pointer.
    template <TweenValue T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, const std::type_identity_t<T>& end,
                    float duration)
    {
        return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
    }
    template <TweenValue T>
    static Tween To(Object* target, std::function<T()> getter, std::function<void(const T&)> setter,
                    const std::type_identity_t<T>& end, float duration)
    {
        return Start(std::make_shared<ValueTweenCore<T>>(std::move(getter), std::move(setter), end, duration, target));
    }
    // An alpha, a volume, a fill amount: the float tweens the interface builds on.
    static Tween Fade(Object* target, std::function<float()> getter, std::function<void(const float&)> setter,
                      float end, float duration)
    {
        return To<float>(target, std::move(getter), std::move(setter), end, duration);
    }
    static Tween ColorTo(Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
                         const Color& end, float duration)
    {
        return To<Color>(target, std::move(getter), std::move(setter), end, duration);
    }

    static Tween Move(Transform& transform, const Vector3& end, float duration);
    static Tween LocalMove(Transform& transform, const Vector3& end, float duration);
    static Tween MoveX(Transform& transform, float end, float duration) { return MoveAxis(transform, 0, end, duration, false); }
    static Tween MoveY(Transform& transform, float end, float duration) { return MoveAxis(transform, 1, end, duration, false); }
    static Tween MoveZ(Transform& transform, float end, float duration) { return MoveAxis(transform, 2, end, duration, false); }
    static Tween LocalMoveX(Transform& transform, float end, float duration) { return MoveAxis(transform, 0, end, duration, true); }
    static Tween LocalMoveY(Transform& transform, float end, float duration) { return MoveAxis(transform, 1, end, duration, true); }
    static Tween LocalMoveZ(Transform& transform, float end, float duration) { return MoveAxis(transform, 2, end, duration, true); }
    // The local scale.
    static Tween Scale(Transform& transform, const Vector3& end, float duration);
    static Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, Vector3(end, end, end), duration); }
    // To world Euler angles in degrees; relative, they turn on from the start.
    static Tween Rotate(Transform& transform, const Vector3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform& transform, const Quaternion& end, float duration);
    // Through waypoints in the parent's space, from where the transform is when the path starts.
    static Tween LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                           PathOrientation orientation = PathOrientation::Keep);

    // An empty sequence, playing; add its parts before the next animation step.
    static Sequence NewSequence();

    static int Kill(std::string_view id, bool complete = false) { return TweenManager::Current().Kill(id, complete); }
    static int KillAll(const Object& target, bool complete = false)
    {
        return TweenManager::Current().KillAll(target, complete);
    }
    static bool IsTweening(const Object& target) { return TweenManager::Current().IsTweening(target); }

private:
    static Tween Start(std::shared_ptr<TweenCore> tween);
    static Tween MoveAxis(Transform& transform, int axis, float end, float duration, bool local);
};

} // namespace engine
