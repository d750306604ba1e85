#pragma once

#include <string>

namespace engine {

// The language the device is set to, as a lower-case language code with an optional region
// ("en", "zh-cn", "pt-br"): from --lang when given, else from the environment's locale.
class DeviceLanguage {
public:
    static std::string Get();
    static void SetOverride(std::string code);
};

} // namespace engine
