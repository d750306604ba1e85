#pragma once

#include <string>

namespace engine {

// The language the device is set to, as a lower-case language code with an optional region
// ("en", "zh-cn", "pt-br"): from --lang when given, else from the environment's locale.
class DeviceLanguage {
public:
    static std::string Get();
    // The device language's English name, as phone platforms report it: "English", "Japanese",
    // "ChineseSimplified", "ChineseTraditional" (Hong Kong, Macau, Taiwan and "hant" scripts),
    // "Portuguese" ...; "Unknown" for a code it doesn't know.
    static std::string SystemLanguageName();
    static void SetOverride(std::string code);
};

} // namespace engine
