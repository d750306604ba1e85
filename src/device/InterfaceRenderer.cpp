/*
 * Turns the engine's canvases into Dear ImGui draw commands. Draw first gives world-space canvases
 * their camera matrix and updates the layout, then walks canvases and graphics in draw order, so
 * later ones cover earlier ones. For each graphic it works out a Placement, which maps the
 * element's local units to screen pixels, and hands it to DrawImage or DrawText. The engine counts
 * y up from the bottom of the screen and ImGui counts it down from the top, so the flip happens
 * here, while placements and clip rectangles are made.
 */
#include "device/InterfaceRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "device/TextLayout.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace device {

namespace {

ImU32 Packed(const glm::vec4& color)
{
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, std::clamp(color.a, 0.0f, 1.0f)));
}

// The GL texture name itself travels as the id, widened to pointer size first. It is a number and
// not an address to read from.
ImTextureID TextureId(GLuint texture) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)); }

// Where a sweep that starts at fillOrigin (0 bottom, 1 right, 2 top, 3 left) begins, in radians
// from +x counter-clockwise.
float SweepStart(int fillOrigin)
{
    constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;
    switch (fillOrigin) {
    case 1: return 0.0f;
    case 2: return kQuarter;
    case 3: return 2.0f * kQuarter;
    default: return 3.0f * kQuarter;
    }
}

} // namespace

// Origin is the screen position of the rectangle's lower left corner and the axes are pixels per
// local unit, so rotation, scale and the y flip are all contained in them.
ImVec2 InterfaceRenderer::Placement::At(float x, float y) const
{
    const glm::vec2 point = origin + xAxis * (x - rectX) + yAxis * (y - rectY);
    return {point.x, point.y};
}

// For an upright canvas at scale 1.5 the y axis is (0, -1.5), which gives 1.5. A rectangle of zero
// height gives 0, and DrawText then draws nothing.
float InterfaceRenderer::Placement::pixelsPerUnit() const { return glm::length(yAxis); }

void InterfaceRenderer::PlaceWorldCanvases()
{
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
        camera = cameras.empty() ? nullptr : cameras.front();
    }
    // With no camera at all the canvases keep the matrix they had.
    if (!camera) return;
    const glm::vec4 pixels = camera->pixelRect();
    // Clip space to screen pixels (origin bottom left) before the divide by w.
    glm::mat4 toPixels = glm::translate(glm::mat4(1.0f), glm::vec3(pixels.x + pixels.z * 0.5f, pixels.y + pixels.w * 0.5f, 0.0f));
    // For a rectangle at x 0 and 1280 wide, clip x of -1, 0 and 1 lands on 0, 640 and 1280 once
    // divided by w. The offset is multiplied by w here, so it comes out right after that divide.
    toPixels = glm::scale(toPixels, glm::vec3(pixels.z * 0.5f, pixels.w * 0.5f, 1.0f));
    const glm::mat4 worldToScreen = toPixels * camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (engine::Canvas* canvas : engine::EventSystem::current().CanvasesInDrawOrder())
        if (canvas->renderMode == engine::Canvas::RenderMode::WorldSpace) canvas->worldToScreen = worldToScreen;
}

void InterfaceRenderer::Draw(ImDrawList& drawList)
{
    engine::EventSystem& events = engine::EventSystem::current();
    PlaceWorldCanvases();
    events.UpdateLayout();
    const float screenHeight = static_cast<float>(engine::Screen::height());

    for (engine::Canvas* canvas : events.CanvasesInDrawOrder()) {
        const bool worldSpace = canvas->renderMode == engine::Canvas::RenderMode::WorldSpace;
        const glm::mat4 toScreen = canvas->WorldToScreenMatrix();
        for (engine::Graphic* graphic : canvas->GraphicsInDrawOrder()) {
            engine::RectTransform* rect = graphic->rectTransform();
            if (!rect || graphic->drawColor().a <= 0.0f) continue;
            // The canvases are laid out above, so each element's rectangle is read, not laid out again.
            const engine::Rect own = rect->rect();
            // Behind the camera a world-space element has no place on the screen.
            if (worldSpace) {
                // One corner at or behind the camera plane is enough to drop the element, since
                // dividing by a w of zero or less would throw that corner to a false place.
                bool behind = false;
                for (const engine::Vector3& corner : rect->WorldCornersOf(own))
                    behind |= (toScreen * glm::vec4(glm::vec3(corner), 1.0f)).w <= 0.0f;
                if (behind) continue;
            }
            const std::array<engine::Vector2, 4> corners = rect->ScreenCornersOf(own, toScreen);
            const auto flip = [&](const glm::vec2& p) { return glm::vec2(p.x, screenHeight - p.y); };
            Placement placement;
            // Corner 0 is the lower left, 1 the upper left and 3 the lower right. The edges from
            // corner 0, divided by the size, become the axes.
            placement.origin = flip(corners[0]);
            // A side of zero length gets a zero axis instead of a division by zero.
            placement.xAxis = own.width != 0.0f ? (flip(corners[3]) - placement.origin) / own.width : glm::vec2(0.0f);
            placement.yAxis = own.height != 0.0f ? (flip(corners[1]) - placement.origin) / own.height : glm::vec2(0.0f);
            placement.rectX = own.x;
            placement.rectY = own.y;

            const std::optional<engine::Rect> clip = engine::RectMask::ScreenClipRect(graphic->gameObject());
            if (clip) {
                // Leaves before the push, so each PushClipRect still meets its PopClipRect.
                if (clip->width <= 0.0f || clip->height <= 0.0f) continue;
                // The flip swaps the edges: on a screen 720 high, a clip from y 100 to 300 becomes
                // 420 to 620. The last argument intersects it with the clip already in force.
                drawList.PushClipRect({clip->xMin(), screenHeight - clip->yMax()}, {clip->xMax(), screenHeight - clip->yMin()}, true);
            }
            if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) DrawImage(drawList, *image, placement);
            else if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) DrawText(drawList, *text, placement);
            if (clip) drawList.PopClipRect();
        }
    }
}

void InterfaceRenderer::DrawImage(ImDrawList& drawList, const engine::Image& image, const Placement& at)
{
    const ImU32 color = Packed(image.drawColor());
    const GLuint texture = textures_.Texture(image.sprite);
    const engine::Rect area = image.DrawRect();
    if (area.width <= 0.0f || area.height <= 0.0f) return;

    // A textured quad over part of the area, its texture coordinates following the part.
    const auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        if (texture)
            drawList.AddImageQuad(TextureId(texture), at.At(x0, y0), at.At(x1, y0), at.At(x1, y1), at.At(x0, y1),
                                  {u0, 1.0f - v0}, {u1, 1.0f - v0}, {u1, 1.0f - v1}, {u0, 1.0f - v1}, color);
        else
            drawList.AddQuadFilled(at.At(x0, y0), at.At(x1, y0), at.At(x1, y1), at.At(x0, y1), color);
    };

    if (image.type == engine::Image::Type::Filled && image.fillMethod == engine::Image::FillMethod::Radial360) {
        const float amount = image.fillAmount();
        if (amount <= 0.0f) return;
        const glm::vec2 centre = area.center();
        const glm::vec2 half = area.size() * 0.5f;
        const float start = SweepStart(image.fillOrigin);
        // Angles grow counter-clockwise, so clockwise sweeps are negative. Origin 2 with an amount
        // of 0.25 clockwise runs from 90 degrees down to 0, covering the upper right quarter.
        const float sweep = 2.0f * std::numbers::pi_v<float> * amount * (image.fillClockwise ? -1.0f : 1.0f);
        // A full circle takes 64 triangles and a quarter 16, with 2 as the least for a thin slice.
        const int steps = std::max(2, static_cast<int>(std::ceil(64.0f * amount)));
        // Without a sprite the triangles sample the font atlas's white pixel, so the vertex colour
        // shows unchanged.
        const ImVec2 whiteUv = ImGui::GetIO().Fonts->TexUvWhitePixel;
        drawList.PushTextureID(texture ? TextureId(texture) : ImGui::GetIO().Fonts->TexID);
        // The reserved counts must match what the loop writes, three vertices and three indices
        // per step. The texture is pushed first because that may open a new draw command, which
        // these indices have to belong to.
        drawList.PrimReserve(steps * 3, steps * 3);
        // Each step is a triangle from the centre to two points where the sweep meets the edge.
        const auto edgePoint = [&](float angle) {
            const glm::vec2 direction(std::cos(angle), std::sin(angle));
            // The ray stops at the nearer of the vertical and horizontal edges. With half sizes 50
            // and 20, angle 0 reaches 50, while 45 degrees reaches about 28.3 and meets the top
            // edge at (20, 20) from the centre. The 1e30 stands for an edge the ray runs parallel
            // to.
            const float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f,
                                         std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f);
            return centre + direction * reach;
        };
        const auto vertex = [&](const glm::vec2& local) {
            const ImVec2 uv = texture ? ImVec2((local.x - area.x) / area.width, 1.0f - (local.y - area.y) / area.height) : whiteUv;
            drawList.PrimWriteVtx(at.At(local.x, local.y), uv, color);
            // PrimWriteVtx has already moved the counter on, so the vertex just written is one
            // back.
            drawList.PrimWriteIdx(static_cast<ImDrawIdx>(drawList._VtxCurrentIdx - 1));
        };
        for (int i = 0; i < steps; ++i) {
            vertex(centre);
            vertex(edgePoint(start + sweep * static_cast<float>(i) / static_cast<float>(steps)));
            vertex(edgePoint(start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps)));
        }
        drawList.PopTextureID();
        return;
    }

    if (image.type == engine::Image::Type::Filled) {
        // The other fill methods cut the area to a smaller rectangle, and the texture is cut with
        // it, not squeezed: 50 units filled from the left of 200 show u from 0 to 0.25.
        const engine::Rect filled = image.FilledRect();
        if (filled.width <= 0.0f || filled.height <= 0.0f) return;
        quad(filled.xMin(), filled.yMin(), filled.xMax(), filled.yMax(), (filled.xMin() - area.x) / area.width,
             (filled.yMin() - area.y) / area.height, (filled.xMax() - area.x) / area.width, (filled.yMax() - area.y) / area.height);
        return;
    }

    if (image.type == engine::Image::Type::Sliced && image.sprite && image.sprite->border != glm::vec4(0.0f)) {
        const engine::Sprite& sprite = *image.sprite;
        const glm::vec4 border = sprite.border; // left, bottom, right, top, in sprite pixels
        // Borders keep their size in canvas units (100 sprite pixels per unit at the reference).
        const float toUnits = 100.0f / std::max(sprite.pixelsPerUnit, 1e-3f);
        // Borders that do not fit are scaled down together, by the tighter direction. Left and
        // right borders of 20 units in an area 30 wide give 0.75, so each takes 15 and the middle
        // column has no width left, which the test in the loop skips.
        const float shrink = std::min({1.0f, area.width / std::max((border.x + border.z) * toUnits, 1e-3f),
                                       area.height / std::max((border.y + border.w) * toUnits, 1e-3f)});
        const float xs[4] = {area.xMin(), area.xMin() + border.x * toUnits * shrink, area.xMax() - border.z * toUnits * shrink, area.xMax()};
        const float ys[4] = {area.yMin(), area.yMin() + border.y * toUnits * shrink, area.yMax() - border.w * toUnits * shrink, area.yMax()};
        const float w = static_cast<float>(sprite.width()), h = static_cast<float>(sprite.height());
        // Texture cuts use the full border whatever the shrink, so a narrowed border still shows
        // its whole artwork. Only the middle parts stretch when the area grows.
        const float us[4] = {0.0f, border.x / w, 1.0f - border.z / w, 1.0f};
        const float vs[4] = {0.0f, border.y / h, 1.0f - border.w / h, 1.0f};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
                    quad(xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1], vs[row + 1]);
        return;
    }

    quad(area.xMin(), area.yMin(), area.xMax(), area.yMax(), 0.0f, 0.0f, 1.0f, 1.0f);
}

void InterfaceRenderer::DrawText(ImDrawList& drawList, const engine::Text& text, const Placement& at)
{
    const std::vector<engine::TextRun>& runs = text.Runs();
    if (runs.empty()) return;
    const float scale = at.pixelsPerUnit();
    const float pixelSize = static_cast<float>(text.fontSize) * scale;
    // Text below one pixel is not worth laying out. This also stops the zero scale of a flat
    // rectangle before it reaches the layout.
    if (pixelSize < 1.0f) return;
    ImFont& font = *fonts_.font();

    // Tints and the canvas groups' fading apply to every run alike.
    const glm::vec4 own = text.color;
    const glm::vec4 drawn = text.drawColor();
    // The tint is the ratio of the drawn colour to the text's own: own red 0.5 drawn at 0.25
    // halves the red of each run. A channel that is zero has no ratio, so colour channels fall
    // back to 1 and alpha to 0, which hides the text.
    const glm::vec4 tint(own.r > 0.0f ? drawn.r / own.r : 1.0f, own.g > 0.0f ? drawn.g / own.g : 1.0f,
                         own.b > 0.0f ? drawn.b / own.b : 1.0f, own.a > 0.0f ? drawn.a / own.a : 0.0f);
    std::vector<ImU32> colors;
    for (const engine::TextRun& run : runs) {
        // New characters are only noted here. They show once the atlas has been rebuilt, and the
        // lines below are laid out with the font as it stands now.
        fonts_.Require(run.text);
        colors.push_back(Packed(glm::vec4(run.color) * tint));
    }

    const engine::RectTransform& rect = *text.rectTransform();
    const engine::Rect box = rect.rect();
    // From here on the layout works in screen pixels, so the box is scaled to match the font size.
    const float boxWidth = box.width * scale, boxHeight = box.height * scale;
    const bool wrap = text.horizontalOverflow == engine::Text::HorizontalOverflow::Wrap;
    std::vector<TextLayout::Line> lines = TextLayout::Lay(font, pixelSize, runs, colors, wrap, boxWidth);
    const float lineHeight = pixelSize;
    if (text.verticalOverflow == engine::Text::VerticalOverflow::Truncate) {
        // A box of 40 pixels with lines of 16 keeps 2 lines. The 0.01 forgives rounding when a
        // line only just fits, and at least one line is kept however low the box is.
        const auto fitting = static_cast<std::size_t>(std::max(1.0f, std::floor(boxHeight / lineHeight + 0.01f)));
        if (lines.size() > fitting) lines.resize(fitting);
    }

    const int anchor = static_cast<int>(text.alignment);
    // Alignments count row by row from the upper left: 5 gives column 2 and row 1, which is right
    // and middle.
    const int column = anchor % 3, row = anchor / 3; // left/centre/right; upper/middle/lower
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const ImVec2 topLeft = at.At(box.xMin(), box.yMax());
    // A block taller than its box gives a negative offset. Centred, 48 pixels of text in a box of
    // 40 start 4 above it and end 4 below.
    float y = topLeft.y + (row == 0 ? 0.0f : row == 1 ? (boxHeight - blockHeight) * 0.5f : boxHeight - blockHeight);
    for (const TextLayout::Line& line : lines) {
        const float x = topLeft.x + (column == 0 ? 0.0f : column == 1 ? (boxWidth - line.width) * 0.5f : boxWidth - line.width);
        // Pieces carry their own offset within the line and their own colour, so one line can mix
        // runs. Positions are rounded to whole pixels to keep the glyphs sharp.
        for (const TextLayout::Piece& piece : line.pieces)
            drawList.AddText(&font, pixelSize, {std::round(x + piece.x), std::round(y)}, piece.color,
                             piece.text.data(), piece.text.data() + piece.text.size());
        y += lineHeight;
    }
}

} // namespace device
