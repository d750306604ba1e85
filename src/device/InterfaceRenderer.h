#pragma once

#include "device/FontAtlas.h"
#include "device/TextureCache.h"

#include <imgui.h>

#include <glm/vec2.hpp>

#include <array>

namespace engine {
class Canvas;
class Image;
struct Rect;
class Text;
} // namespace engine

namespace device {

// Draws the retained interface (canvases and their images and texts) into a Dear ImGui draw list:
// canvases in sorting order, graphics in hierarchy order, clipped by their rectangle masks.
// World-space canvases are placed through the main camera.
class InterfaceRenderer {
public:
    InterfaceRenderer(TextureCache& textures, FontAtlas& fonts) : textures_(textures), fonts_(fonts) {}

    void Draw(ImDrawList& drawList);

private:
    // An element's rectangle in its own space and where its corners land on the screen, in
    // ImGui's coordinates (pixels from the top left).
    struct Placement {
        glm::vec2 origin;  // the screen point of the rectangle's lower-left corner
        glm::vec2 xAxis;   // screen movement per unit of the rectangle's x
        glm::vec2 yAxis;   // and of its y
        float rectX, rectY;

        ImVec2 At(float x, float y) const;
        float pixelsPerUnit() const;
    };

    void DrawImage(ImDrawList& drawList, const engine::Image& image, const Placement& placement);
    void DrawText(ImDrawList& drawList, const engine::Text& text, const Placement& placement);
    void PlaceWorldCanvases();

    TextureCache& textures_;
    FontAtlas& fonts_;
};

} // namespace device
