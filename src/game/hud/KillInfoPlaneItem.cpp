/*
 * Writes one fighter's record into a scoreboard row, skipping any widget that is not set. Id 0 is
 * the player, which turns on the zijiImg object and replaces the avatar picked from the name with
 * the choice stored in the archive. SetInfo overwrites all it shows, so a row can be used again
 * for another fighter.
 */
#include "game/hud/KillInfoPlaneItem.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/archive/ArchiveData.h"
#include "game/hud/HudFormat.h"
#include "game/match/PlayerData.h"

#include <string>

namespace game {

void KillInfoPlaneItem::SetInfo(const PlayerData& data, int rank, const std::vector<engine::SpriteHandle>& headSprites)
{
    const bool self = data.id == 0;
    if (playerRank) playerRank->text = std::to_string(rank + 1);
    if (playerName) playerName->text = HudFormat::FighterName(data.id, data.name);
    if (playerKill) playerKill->text = std::to_string(data.kills);
    if (playerDeath) playerDeath->text = std::to_string(data.deaths);
    if (zijiImg) zijiImg->SetActive(self);
    if (firstImg) firstImg->SetActive(rank == 0);
    // The picture is the last step, so leaving here skips nothing else.
    if (!playerHead) return;
    const int count = static_cast<int>(headSprites.size());
    // A stored choice past the pictures there are falls back to the first.
    int index = HudFormat::AvatarIndex(data.name, count);
    if (self && count > 0) {
        const int chosen = ArchiveData::GetInstance().GetSelfHeadSpriteIndex();
        index = chosen >= 0 && chosen < count ? chosen : 0;
    }
    // An index of -1 means there are no pictures; the empty handle then clears whatever an earlier
    // fighter left in the row.
    playerHead->sprite = index >= 0 ? headSprites[static_cast<std::size_t>(index)] : engine::SpriteHandle();
}

void KillInfoPlaneItem::Describe(engine::FieldList<KillInfoPlaneItem> fields)
{
    fields.Field("playerHead", &KillInfoPlaneItem::playerHead)
        .Field("playerRank", &KillInfoPlaneItem::playerRank)
        .Field("playerName", &KillInfoPlaneItem::playerName)
        .Field("playerKill", &KillInfoPlaneItem::playerKill)
        .Field("playerDeath", &KillInfoPlaneItem::playerDeath)
        .Field("zijiImg", &KillInfoPlaneItem::zijiImg)
        .Field("firstImg", &KillInfoPlaneItem::firstImg);
}

} // namespace game
