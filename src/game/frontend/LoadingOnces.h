#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "game/frontend/GameLanguage.h"

#include <cstdint>
#include <string>

namespace game {

// The boot object: made once in the first scene and kept across every scene change, it
// chooses the game language and carries the intent of one scene into the next (a next-level
// request, an advert owed after the results, the match counters).
class LoadingOnces : public engine::Behaviour {
public:
    static LoadingOnces* Instance() { return instance_; }

    GameLanguage currentGameLanguage = GameLanguage::English;
    // The language the localised content is read in ("English", "Chinese", ...).
    std::string localisationLanguage = "English";
    bool isLogEnabled = true;

    bool isToNextLevel = false;
    bool isShowAdsFromSettlement = false;
    std::int32_t playTimes = 0;
    std::int32_t alreadyPlayTimes = 0;
    std::int32_t propTimesCount = 0;
    bool isFirstAppShowHighRecommented = false;
    bool alreadyCalledAuthenticate = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Chooses the game language from the device's language; once per launch, never stored.
    void DealSystemLangugae();
    // A match has ended: both match counters advance. Returns the new playTimes.
    std::int32_t CountFinishedMatch();

    static void Describe(engine::FieldList<LoadingOnces> fields);

private:
    static inline LoadingOnces* instance_ = nullptr;
};

} // namespace game
