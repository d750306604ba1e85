/*
 * Sets up the one object that outlives scene changes. Awake decides which object stays, applies
 * the log switch and keeps the object across loads; Start then sets the frame rate and replaces
 * the provisional English with the device's language. Other code reaches the counters and flags
 * through Instance().
 */
#include "game/frontend/LoadingOnces.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldCodec.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/match/GameConfig.h"

namespace game {

void LoadingOnces::Awake()
{
    // The boot scene may be entered again (a restart from the settings); the object that came
    // first already carries this run's counters and keeps them.
    if (instance_ && instance_ != this) {
        // Returning here keeps the duplicate from replacing the instance or applying its own log
        // switch.
        engine::Object::Destroy(&gameObject());
        return;
    }
    currentGameLanguage = GameLanguage::English;
    instance_ = this;
    engine::Log::SetEnabled(isLogEnabled);
    engine::Runtime::Current().DontDestroyOnLoad(gameObject());
}

void LoadingOnces::Start()
{
    engine::Application::targetFrameRate = GameConfig::targetFrameRate;
    DealSystemLangugae();
}

void LoadingOnces::OnDestroy()
{
    // A duplicate destroyed by Awake also ends up here, and must not clear the entry of the object
    // that stays.
    if (instance_ == this) instance_ = nullptr;
}

void LoadingOnces::DealSystemLangugae()
{
    const std::string system = engine::DeviceLanguage::SystemLanguageName();
    // Plain "Chinese" counts as Simplified, and the content name for Simplified is "Chinese" too.
    // Each branch sets the enum and the content name together, so the two always agree; an
    // unlisted language falls back to English.
    if (system == "Chinese" || system == "ChineseSimplified") {
        currentGameLanguage = GameLanguage::ChineseSimplified;
        localisationLanguage = "Chinese";
    } else if (system == "ChineseTraditional") {
        currentGameLanguage = GameLanguage::ChineseTraditional;
        localisationLanguage = "ChineseTraditional";
    } else if (system == "Japanese") {
        currentGameLanguage = GameLanguage::Japanese;
        localisationLanguage = "Japanese";
    } else if (system == "Portuguese") {
        currentGameLanguage = GameLanguage::Portuguese;
        localisationLanguage = "Portuguese";
    } else {
        currentGameLanguage = GameLanguage::English;
        localisationLanguage = "English";
    }
}

std::int32_t LoadingOnces::CountFinishedMatch()
{
    ++alreadyPlayTimes;
    // The returned count includes the match just finished: from 0 the first call gives 1.
    return ++playTimes;
}

void LoadingOnces::Describe(engine::FieldList<LoadingOnces> fields)
{
    fields.Field("isLogEnabled", &LoadingOnces::isLogEnabled);
}

} // namespace game
