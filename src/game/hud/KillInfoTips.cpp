/*
 * Turns one kill into a line of the feed, shows it for kShowTime and gives it back to the HUD.
 * InitInfo fills in the names and the picture, activates the object and starts HideLater, which
 * returns the line to SimpleHUD and deactivates it.
 */
#include "game/hud/KillInfoTips.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/HudFormat.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/match/PlayerData.h"

namespace game {

engine::Color KillInfoTips::NameColor(int fighterId, bool isTeamMode) const
{
    // Ids in the lower half are the player's side: with 10 fighters, 0 to 4 are friendly and the
    // rest are not.
    const bool friendly = isTeamMode ? fighterId < GameConfig::currentPlayerCount / 2 : fighterId == 0;
    return friendly ? blueColor : redColor;
}

void KillInfoTips::InitInfo(const PlayerData& dier, const PlayerData& killer, KillType killType, bool isTeamMode)
{
    if (killerName) {
        killerName->text = HudFormat::FighterName(killer.id, killer.name);
        killerName->color = NameColor(killer.id, isTeamMode);
    }
    if (dieName) {
        dieName->text = HudFormat::FighterName(dier.id, dier.name);
        dieName->color = NameColor(dier.id, isTeamMode);
    }
    if (killTypeImg) {
        const auto type = static_cast<std::size_t>(killType);
        // Types 0 to 4 keep their own picture if the list reaches that far: with 3 pictures, type
        // 2 shows entry 2 but type 4 falls back to entry 1.
        const std::size_t picture = type < typeImgList.size() && type <= 4 ? type : 1;
        // Without its picture the line shows the two names alone.
        killTypeImg->ShowPicture(picture < typeImgList.size() ? typeImgList[picture] : engine::SpriteHandle());
    }
    gameObject().SetActive(true);
    StartRoutine("HideLater", HideLater());
}

engine::Routine KillInfoTips::HideLater()
{
    co_await engine::Wait(kShowTime);
    // Without a HUD there is nobody to take the line back, but it still hides.
    if (SimpleHUD* hud = SimpleHUD::Instance()) hud->AddKillTips(this);
    gameObject().SetActive(false);
}

void KillInfoTips::Describe(engine::FieldList<KillInfoTips> fields)
{
    fields.Field("blueColor", &KillInfoTips::blueColor)
        .Field("redColor", &KillInfoTips::redColor)
        .Field("dieName", &KillInfoTips::dieName)
        .Field("killerName", &KillInfoTips::killerName)
        .Field("killTypeImg", &KillInfoTips::killTypeImg)
        .Field("typeImgList", &KillInfoTips::typeImgList);
}

} // namespace game
