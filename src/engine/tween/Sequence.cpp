/*
 * Forwards calls to the shared SequenceCore while it is alive; on a dead handle they do nothing
 * and still return the handle, so chains go on.
 */
#include "engine/tween/Sequence.h"

namespace engine {

// The cast is unchecked: it relies on a non-empty handle being constructed from a SequenceCore.
std::shared_ptr<SequenceCore> Sequence::Core() const { return std::static_pointer_cast<SequenceCore>(Lock()); }

Sequence& Sequence::AppendInterval(float seconds)
{
    if (auto core = Core()) core->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCore::Callback callback)
{
    if (auto core = Core()) core->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, TweenCore::Callback callback)
{
    if (auto core = Core()) core->InsertCallback(seconds, std::move(callback));
    return *this;
}

} // namespace engine
