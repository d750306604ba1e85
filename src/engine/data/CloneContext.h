#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <unordered_map>

namespace engine {

// Maps the objects of a hierarchy being copied to their copies, so that references inside the
// copied hierarchy point into the copy and references outside it stay as they were.
class CloneContext {
public:
    void Map(const Object& original, Object& copy) { copies_[&original] = &copy; }

    template <class T>
    Ref<T> Remap(const Ref<T>& reference) const
    {
        T* original = reference.get();
        if (!original) return reference;
        const auto found = copies_.find(original);
        if (found == copies_.end()) return reference;
        return Ref<T>(dynamic_cast<T*>(found->second));
    }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

} // namespace engine
