/*
 * Compiles the value tween once for each value type that TweenMath can calculate with.
 */
#include "engine/tween/ValueTweenCore.h"

namespace engine {

template class ValueTweenCore<float>;
template class ValueTweenCore<Vector2>;
template class ValueTweenCore<Vector3>;
template class ValueTweenCore<Color>;
template class ValueTweenCore<Quaternion>;

} // namespace engine
