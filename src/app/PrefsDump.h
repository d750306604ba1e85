#pragma once

#include "engine/store/KeyValueStore.h"

#include <string>

namespace app {

// The store as one JSON object, {"key": {"type": "int", "value": 3}, ...}, sorted by key.
// Floats that JSON can't hold (NaN, infinities) are written as the texts "nan", "inf", "-inf".
class PrefsDump {
public:
    static std::string ToJson(const engine::KeyValueStore& store);
};

} // namespace app
