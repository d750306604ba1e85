#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/FieldCodec.h"

namespace engine {

// A clip field is written as the clip's resource path ("Music/Sound_Button"), or null.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> : FieldCodecBase<std::shared_ptr<const AudioClip>> {
    static void Read(const JsonValue& value, std::shared_ptr<const AudioClip>& out, LoadContext& context)
    {
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString()) context.FailExpected(value, "a sound path, or null");
        out = AudioClip::Load(value.AsString());
        if (!out) context.Fail(value, fmt::format("no usable sound at '{}'", value.AsString()));
    }
};

} // namespace engine
