#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace engine {

class Graphic;
class RectTransform;

// The root of an interface hierarchy. A screen-space canvas covers the screen: its rectangle is
// the screen size divided by its scale factor (from a CanvasScaler on the same object), so its
// elements are laid out in reference units and land on the screen in pixels. A world-space canvas
// is an ordinary rectangle in the scene (overhead bars, damage numbers) that reaches the screen
// through the camera's worldToScreen matrix. Canvases draw in sortingOrder, later ones on top.
// A canvas below another canvas is part of that canvas and takes its place in its drawing order.
class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // World-space only: maps world points to screen pixels ((M * p).xy / w), set by the camera.
    glm::mat4 worldToScreen{1.0f};

    // Pixels per canvas unit; 1 without a scaler and for world-space canvases.
    float scaleFactor() const;
    // True for a canvas with no canvas above it: that one sorts, scales and covers the screen.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The matrix that takes this canvas's world points to the screen. Screen-space canvases are
    // laid out in pixels within their parent's space, so for them it only undoes the parent.
    glm::mat4 WorldToScreenMatrix() const;
    RectTransform* rectTransform() const;

    // Lays out every element of this canvas from its root down.
    void UpdateLayout();
    // The active and enabled graphics of this canvas, first drawn first.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Canvas> fields);

private:
    friend class RectTransform;
    bool DrivesScreenRect() const { return renderMode != RenderMode::WorldSpace && isRootCanvas(); }
};

} // namespace engine
