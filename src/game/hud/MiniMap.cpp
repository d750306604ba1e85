/*
 * Draws a top-down map around the player with marks for the living fighters near him. Awake
 * creates a separate camera for the ground picture, and OnEnable, OnDisable and OnDestroy tie that
 * camera to this object's life. LateUpdate moves the camera over the player and fits it to the
 * frame before placing the marks, because the marks are projected through that camera and would
 * otherwise lag behind its picture. The list of fighters is rebuilt only every kRefreshInterval,
 * while their positions and health are read each frame.
 */
#include "game/hud/MiniMap.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/FighterRoster.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/FighterQuery.h"
#include "game/player/FPSPlayer.h"

#include <algorithm>
#include <cmath>

namespace game {

void MiniMap::Awake()
{
    // A camera is placed by a plain transform, which an object inside the interface does not have.
    auto* camera = engine::GameObject::Create("MiniMapCamera")->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->depth = cameraDepth;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.08f, 0.1f, 0.12f, 1.0f);
    // The camera hangs `height` above the player, so twice that reaches as far below him: with a
    // height of 50 it sees ground down to 50 under his position.
    camera->farClipPlane = height * 2.0f;
    // The map's geometry alone: the fighters are the marks placed over it every frame.
    camera->cullingMask = kGeometryLayers;
    camera->redrawInterval = kPictureInterval;
    // The camera sits on an object of its own, so this object's active state does not reach it and
    // has to be copied over.
    camera->SetEnabled(gameObject().activeInHierarchy());
    mapCamera_ = camera;
    // The template only serves to be copied; PlaceMarks activates each copy it uses.
    if (markTemplate) markTemplate->gameObject().SetActive(false);
}

void MiniMap::Start()
{
    if (const FPSPlayer* player = engine::GameObject::FindObjectOfType<FPSPlayer>()) player_ = &player->transform();
    if (mapCamera_) mapCamera_->orthographicSize = viewRadius;
    // Without an assigned frame, the map's own rectangle is used.
    if (!frame) frame = engine::RectTransform::Of(&transform());
}

void MiniMap::OnEnable()
{
    if (mapCamera_) mapCamera_->SetEnabled(true);
}

void MiniMap::OnDisable()
{
    if (mapCamera_) mapCamera_->SetEnabled(false);
}

void MiniMap::OnDestroy()
{
    // Being on a separate object, the camera would otherwise stay behind when the map goes.
    if (mapCamera_) engine::Object::Destroy(&mapCamera_->gameObject());
}

bool MiniMap::IsShown() const
{
    return gameObject().activeSelf();
}

void MiniMap::SetShown(bool shown)
{
    gameObject().SetActive(shown);
}

void MiniMap::LateUpdate()
{
    // Nobody sees the map in batch mode.
    if (engine::Application::isBatchMode) return;
    FollowPlayer();
    FitCameraToFrame();
    if (engine::Time::time() >= nextRefresh_) {
        nextRefresh_ = engine::Time::time() + kRefreshInterval;
        FindFighters();
    }
    PlaceMarks();
}

// A pitch of 90 degrees looks straight down. Only the player's position is followed; his heading
// is left to the mark. Without a player the camera stays where it is.
void MiniMap::FollowPlayer()
{
    if (!player_ || !mapCamera_) return;
    const engine::Vector3 at = player_->position();
    // North stays up: the map turns under the player's mark, not the other way round.
    mapCamera_->transform().SetPositionAndRotation(glm::vec3(at.x, at.y + height, at.z),
                                                  engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

void MiniMap::FitCameraToFrame()
{
    if (!mapCamera_ || !frame) return;
    const engine::Rect screen = frame->GetScreenRect();
    // A screen size of zero would divide by zero below, hence the minimum of 1.
    const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float heightPixels = static_cast<float>(std::max(engine::Screen::height(), 1));
    // The camera takes fractions of the screen: a frame at x 1500 and 300 pixels wide on a
    // 1920-pixel screen gives about 0.78 and 0.16.
    mapCamera_->rect = engine::Vector4(screen.x / width, screen.y / heightPixels, screen.width / width,
                                      screen.height / heightPixels);
}

void MiniMap::FindFighters()
{
    fighters_.clear();
    // If the player has no target record, IsPlayersTeamMate answers false for everyone and all
    // soldiers get the enemy colour.
    const TargetScript* own = player_ ? player_->gameObject().GetComponent<TargetScript>() : nullptr;
    FighterRoster::ForEachSoldier([&](HealthScript& soldier) {
        // The side is worked out here once and kept until the next refresh, which spares the
        // search through the parents each frame.
        fighters_.push_back({&soldier, nullptr, FighterQuery::IsPlayersTeamMate(soldier.gameObject(), own)});
    });
    FighterRoster::ForEachZombie([&](CharacterDamage& zombie) { fighters_.push_back({nullptr, &zombie, false}); });
}

bool MiniMap::Fighter::IsAlive() const
{
    // An entry holds either a soldier or a zombie; the soldier's health decides alone when there
    // is one.
    return soldier ? soldier->health > 0.0f : zombie && zombie->hitPoints > 0.0f;
}

engine::Transform* MiniMap::Fighter::Body() const
{
    if (soldier) return &soldier->transform();
    return zombie ? &zombie->transform() : nullptr;
}

engine::Vector2 MiniMap::FramePoint(const glm::vec3& world) const
{
    return frame ? FramePoint(world, frame->rect()) : engine::Vector2(0.0f, 0.0f);
}

// Takes the frame's rectangle from the caller, so that PlaceMarks reads it once for all the marks.
engine::Vector2 MiniMap::FramePoint(const glm::vec3& world, const engine::Rect& own) const
{
    if (!mapCamera_ || !frame) return {0.0f, 0.0f};
    const engine::Vector3 viewport = mapCamera_->WorldToViewportPoint(world);
    // The viewport runs from 0 to 1, so taking off 0.5 measures from the centre: 0.75 in a frame
    // 200 wide gives 50.
    return {(viewport.x - 0.5f) * own.width, (viewport.y - 0.5f) * own.height};
}

engine::Image* MiniMap::MarkAt(std::size_t index)
{
    // Marks are made on demand and kept for later frames, so their number grows to the most ever
    // shown at once.
    while (marks_.size() <= index) {
        if (!markTemplate || !frame) return nullptr;
        engine::GameObject* copy = engine::Instantiate(markTemplate->gameObject(), &frame->transform());
        marks_.emplace_back(copy->GetComponent<engine::Image>());
    }
    return marks_[index].get();
}

void MiniMap::PlaceMarks()
{
    const engine::Rect own = frame ? frame->rect() : engine::Rect();
    if (playerMark && player_) {
        playerMark->anchoredPosition = FramePoint(player_->position(), own);
        // Yaw and a turn about the screen's normal run in opposite directions, so the sign flips:
        // a yaw of 90 turns the mark by -90.
        playerMark->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -player_->eulerAngles().y));
    }
    // Counts the marks used, not the fighters visited, so the marks in use fill the front of the
    // list without gaps.
    std::size_t shown = 0;
    for (const Fighter& fighter : fighters_) {
        engine::Transform* body = fighter.Body();
        // Checked each frame, so a fighter who dies loses his mark without waiting for the next
        // refresh.
        if (!body || !fighter.IsAlive()) continue;
        const engine::Vector2 point = FramePoint(body->position(), own);
        // Fighters beyond the edge of the map get no mark.
        if (std::abs(point.x) > own.width / 2.0f || std::abs(point.y) > own.height / 2.0f) continue;
        engine::Image* mark = MarkAt(shown);
        if (!mark) break;
        mark->gameObject().SetActive(true);
        mark->color = fighter.friendly ? friendColor : enemyColor;
        if (auto* rect = engine::RectTransform::Of(&mark->transform())) rect->anchoredPosition = point;
        ++shown;
    }
    // Marks left over from a frame that showed more fighters are hidden, not destroyed, and wait
    // to be used again.
    for (std::size_t i = shown; i < marks_.size(); ++i)
        if (marks_[i]) marks_[i]->gameObject().SetActive(false);
}

// The player and the map camera are not listed, since Start and Awake set them up.
void MiniMap::Describe(engine::FieldList<MiniMap> fields)
{
    fields.Field("frame", &MiniMap::frame)
        .Field("markTemplate", &MiniMap::markTemplate)
        .Field("playerMark", &MiniMap::playerMark)
        .Field("cameraDepth", &MiniMap::cameraDepth)
        .Field("height", &MiniMap::height)
        .Field("viewRadius", &MiniMap::viewRadius)
        .Field("friendColor", &MiniMap::friendColor)
        .Field("enemyColor", &MiniMap::enemyColor);
}

} // namespace game
