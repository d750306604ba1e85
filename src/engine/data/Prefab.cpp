/*
 * Gives a template's resource path, or a lasting empty text without one.
 */
#include "engine/data/Prefab.h"

namespace engine {

const std::string& Prefab::path() const
{
    static const std::string none;
    return asset_ ? asset_->path : none;
}

} // namespace engine
