#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <vector>

namespace engine {
struct Rect;
class Camera;
class Image;
class RectTransform;
class Transform;
} // namespace engine

namespace game {

class CharacterDamage;
class HealthScript;

// The small top-down map in a corner of the HUD: an orthographic camera of its own above the
// player, drawn into the screen rectangle of `frame` (so it keeps its place at any aspect
// ratio), with a mark for the player and for every living fighter, blue for friends and red for
// enemies. Hiding the map's object switches its camera off.
class MiniMap : public engine::Behaviour {
public:
    static constexpr float kRefreshInterval = 0.25f;
    // The picture shows the map's geometry (scene geometry and props, breakable geometry, surfaces
    // without marks) and is drawn again twice a second: it changes little, and the marks over it
    // move every frame.
    static constexpr int kGeometryLayers = (1 << 0) | (1 << 1) | (1 << 9);
    static constexpr float kPictureInterval = 0.5f;

    // The interface rectangle the map fills; the marks are placed inside it.
    engine::Ref<engine::RectTransform> frame;
    // A hidden mark copied for every fighter.
    engine::Ref<engine::Image> markTemplate;
    engine::Ref<engine::RectTransform> playerMark;
    // Drawn after the player's view and weapon cameras.
    float cameraDepth = 3.0f;
    float height = 60.0f;
    // Half the height of the ground the map shows, in metres.
    float viewRadius = 25.0f;
    engine::Color friendColor{0.3f, 0.6f, 1.0f, 1.0f};
    engine::Color enemyColor{1.0f, 0.25f, 0.2f, 1.0f};

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    engine::Camera* MapCamera() const { return mapCamera_.get(); }

    bool IsShown() const;
    void SetShown(bool shown);

    // Where a world position falls in `frame`, relative to its centre, in its own units.
    engine::Vector2 FramePoint(const glm::vec3& world) const;

    static void Describe(engine::FieldList<MiniMap> fields);

private:
    // A fighter's record: a soldier's health or a zombie's damage.
    struct Fighter {
        engine::Ref<HealthScript> soldier;
        engine::Ref<CharacterDamage> zombie;
        bool friendly = false;
        bool IsAlive() const;
        engine::Transform* Body() const;
    };
    // FramePoint with the frame's rectangle measured once for all the marks of a frame.
    engine::Vector2 FramePoint(const glm::vec3& world, const engine::Rect& own) const;
    void FollowPlayer();
    void FitCameraToFrame();
    void FindFighters();
    void PlaceMarks();
    engine::Image* MarkAt(std::size_t index);

    engine::Ref<engine::Camera> mapCamera_;
    engine::Ref<engine::Transform> player_;
    std::vector<Fighter> fighters_;
    std::vector<engine::Ref<engine::Image>> marks_;
    float nextRefresh_ = 0.0f;
};

} // namespace game
