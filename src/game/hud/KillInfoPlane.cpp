/*
 * Writes the match's current records into a fixed set of scoreboard rows. Refresh reads them from
 * the GameController and hands each one to its row through FillRows; between refreshes the board
 * does not follow the match. Show and OnEnable both lead to Refresh, so opening the board brings
 * it up to date. The close button only deactivates the object, so the next Show goes through
 * OnEnable again.
 */
#include "game/hud/KillInfoPlane.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/events/EventTriggerListener.h"
#include "game/hud/HudFormat.h"
#include "game/hud/KillInfoPlaneItem.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"

#include <string>

namespace game {

namespace {

// Fills `rows` from `records` (rank by position); rows past the records are hidden.
void FillRows(const std::vector<engine::Ref<KillInfoPlaneItem>>& rows, std::size_t first, std::size_t count,
              const std::vector<PlayerData>& records, const std::vector<engine::SpriteHandle>& headSprites)
{
    // `count` keeps one side out of the other side's rows, and the list size guards the end.
    // Records beyond the rows are dropped.
    for (std::size_t k = 0; k < count && first + k < rows.size(); ++k) {
        KillInfoPlaneItem* row = rows[first + k].get();
        if (!row) continue;
        const bool shown = k < records.size();
        row->gameObject().SetActive(shown);
        // The rank is the place within `records`, not within `rows`, so each side of a team battle
        // starts again from 0.
        if (shown) row->SetInfo(records[k], static_cast<int>(k), headSprites);
    }
}

} // namespace

void KillInfoPlane::Awake()
{
    EventTriggerListener::OnClickAddListener(
        closeBtn.get(), [this] { gameObject().SetActive(false); }, true);
}

void KillInfoPlane::OnEnable()
{
    Refresh();
}

void KillInfoPlane::Show()
{
    // Opening the board refreshes it through OnEnable.
    if (gameObject().activeSelf())
        Refresh();
    else
        gameObject().SetActive(true);
}

void KillInfoPlane::Refresh()
{
    GameController* battle = GameController::instance;
    // Without a match the board keeps what it last showed.
    if (!battle) return;
    const std::vector<PlayerData> everyone = battle->GetSoloInfo();
    if (soloWinText) soloWinText->text = HudFormat::OutOf(GameConfig::soloKillWins);
    // The first record is taken for the leader, which relies on the list being ordered with the
    // most kills first.
    if (soloMaxText) soloMaxText->text = std::to_string(everyone.empty() ? 0 : everyone.front().kills);
    if (teamObj) teamObj->SetActive(battle->IsTeamMode);
    if (soloObj) soloObj->SetActive(!battle->IsTeamMode);
    if (team1Text) team1Text->text = std::to_string(battle->team1Kills);
    if (team2Text) team2Text->text = std::to_string(battle->team2Kills);
    if (battle->IsTeamMode) {
        // Ten rows split into 0 to 4 and 5 to 9; with an odd number the extra row goes to the
        // second side.
        const std::size_t half = killInfoTeamList.size() / 2;
        FillRows(killInfoTeamList, 0, half, battle->GetTeam1Info(), headSprites);
        FillRows(killInfoTeamList, half, killInfoTeamList.size() - half, battle->GetTeam2Info(), headSprites);
    } else {
        FillRows(killInfoSoloList, 0, killInfoSoloList.size(), everyone, headSprites);
    }
}

void KillInfoPlane::Describe(engine::FieldList<KillInfoPlane> fields)
{
    fields.Field("killInfoTeamList", &KillInfoPlane::killInfoTeamList)
        .Field("killInfoSoloList", &KillInfoPlane::killInfoSoloList)
        .Field("team1Text", &KillInfoPlane::team1Text)
        .Field("team2Text", &KillInfoPlane::team2Text)
        .Field("teamObj", &KillInfoPlane::teamObj)
        .Field("soloObj", &KillInfoPlane::soloObj)
        .Field("soloMaxText", &KillInfoPlane::soloMaxText)
        .Field("soloWinText", &KillInfoPlane::soloWinText)
        .Field("closeBtn", &KillInfoPlane::closeBtn)
        .Field("headSprites", &KillInfoPlane::headSprites);
}

} // namespace game
