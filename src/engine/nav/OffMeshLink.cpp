/*
 * Registers the link's two ends, its two-way flag and its cost with the field list under fixed
 * string keys.
 */
#include "engine/nav/OffMeshLink.h"

#include "engine/data/FieldCodec.h"

namespace engine {

void OffMeshLink::Describe(FieldList<OffMeshLink> fields)
{
    fields.Field("startTransform", &OffMeshLink::startTransform)
        .Field("endTransform", &OffMeshLink::endTransform)
        .Field("biDirectional", &OffMeshLink::biDirectional)
        .Field("costOverride", &OffMeshLink::costOverride);
}

} // namespace engine
