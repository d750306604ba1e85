#pragma once

#include "engine/tween/TweenHandle.h"

#include <memory>

namespace engine {

// A weak handle to one tween, or to a sequence seen as a tween. An empty handle is a dead one.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenCore> core) : TweenHandle(std::move(core)) {}
};

} // namespace engine
