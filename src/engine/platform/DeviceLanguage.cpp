#include "engine/platform/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
std::string& Override()
{
    static std::string code;
    return code;
}

// "zh_CN.UTF-8" -> "zh-cn"; "C" and "POSIX" say nothing about a language.
std::string Normalise(std::string locale)
{
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::replace(locale.begin(), locale.end(), '_', '-');
    std::transform(locale.begin(), locale.end(), locale.begin(), [](unsigned char c) { return std::tolower(c); });
    return locale == "c" || locale == "posix" ? "" : locale;
}
} // namespace

void DeviceLanguage::SetOverride(std::string code) { Override() = Normalise(std::move(code)); }

std::string DeviceLanguage::Get()
{
    if (!Override().empty()) return Override();
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            std::string code = Normalise(value);
            if (!code.empty()) return code;
        }
    }
    return "en";
}

} // namespace engine
