/*
 * Finds the device language from an override or the locale environment variables and turns it into
 * a code or an English name. Both sources go through Normalise, so the rest of the code can
 * compare lower-case, hyphenated codes. The override lives in a function-local static without a
 * lock, so set it before other threads ask.
 */
#include "engine/platform/DeviceLanguage.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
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
    // The encoding or modifier goes first, so that "C.UTF-8" is recognised as "c" below.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::replace(locale.begin(), locale.end(), '_', '-');
    // Taking unsigned char matters: tolower is undefined for negative char values.
    std::transform(locale.begin(), locale.end(), locale.begin(), [](unsigned char c) { return std::tolower(c); });
    return locale == "c" || locale == "posix" ? "" : locale;
}
} // namespace

// An empty code, "C" or "POSIX" normalises to empty, which clears the override.
void DeviceLanguage::SetOverride(std::string code) { Override() = Normalise(std::move(code)); }

std::string DeviceLanguage::Get()
{
    if (!Override().empty()) return Override();
    // The first variable that names a language wins. With LC_ALL=C and LANG=de_DE.UTF-8 the first
    // yields nothing, so the answer is "de-de".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            std::string code = Normalise(value);
            if (!code.empty()) return code;
        }
    }
    return "en";
}

std::string DeviceLanguage::SystemLanguageName()
{
    const std::string code = Get();
    const std::string_view language = std::string_view(code).substr(0, code.find('-'));
    if (language == "zh") {
        // The rest keeps its hyphen: "zh-hant-hk" leaves "-hant-hk", which matches "-hant". Plain
        // "zh" leaves nothing and counts as simplified.
        const std::string_view rest = std::string_view(code).substr(language.size());
        for (std::string_view traditional : {"-tw", "-hk", "-mo", "-hant"})
            if (rest.starts_with(traditional)) return "ChineseTraditional";
        return "ChineseSimplified";
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> names{{
        {"af", "Afrikaans"}, {"ar", "Arabic"},  {"cs", "Czech"},      {"da", "Danish"},    {"de", "German"},
        {"el", "Greek"},     {"en", "English"}, {"es", "Spanish"},    {"fi", "Finnish"},   {"fr", "French"},
        {"he", "Hebrew"},    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"},    {"nl", "Dutch"},   {"no", "Norwegian"},  {"pl", "Polish"},    {"pt", "Portuguese"},
        {"ru", "Russian"},   {"sv", "Swedish"}, {"th", "Thai"},       {"tr", "Turkish"},
    }};
    // Only the part before the hyphen is looked up, so "pt-br" finds "Portuguese".
    for (const auto& [known, name] : names)
        if (known == language) return std::string(name);
    return "Unknown";
}

} // namespace engine
