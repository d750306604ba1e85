/*
 * Draws the registered meshes, sky, decals, lines and particles with OpenGL, once for each camera.
 * Draw sorts the meshes into batches once a frame; DrawCamera then either draws straight to the
 * screen or goes through ShowPicture, which keeps a camera's image between redraws, and both end
 * in DrawView. There the order is fixed: opaque meshes, sky, see-through meshes, effects. Effects
 * and sky share one vertex list that is filled and then emptied by FlushEffects, so whatever is
 * appended must be flushed before the shader or texture changes. The OpenGL context has to be
 * current from construction to destruction.
 */
#include "device/SceneRenderer.h"

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace device {

namespace {

// Surfaces that no point or spot light reaches are drawn by the same shaders without them, which
// spares every pixel the per-pixel lights and every corner their lookups.
constexpr const char* kPointLights = "#define POINT_LIGHTS\n";
// Cones cost every lit pixel, so they are weighed only while a spot light is in view.
constexpr const char* kSpotLights = "#define POINT_LIGHTS\n#define SPOT_LIGHTS\n";

// Locations 3 to 11 are nine vec4s per instance, which DrawMeshes uploads as Instance; the w of
// the three normal columns carries the emission. iLights holds indices into the uPoint arrays,
// filled from the front with -1 behind them, so vLightCount ends one past the last used slot. The
// array sizes 4 and 16 go together with the light limits on the C++ side and must change with
// them.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iLights;
uniform mat4 uViewProjection;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
out vec3 vWorld;
out vec4 vLit;
#ifdef POINT_LIGHTS
out vec3 vNormal;
uniform vec4 uPointPosition[16];
uniform vec3 uPointColor[16];
uniform vec4 uPointSpot[16];
// The point and spot lights that reach the instance: the way to each light (which varies linearly
// over a face, so it arrives exact at every pixel), its colour on this surface with one over its
// range squared, and its cone (direction and the cosine at its edge, below -1 for a point light).
flat out int vLightCount;
out vec3 vToLight[4];
flat out vec4 vLightColor[4];
#ifdef SPOT_LIGHTS
flat out vec4 vLightCone[4];
#endif
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal);
    // Sunlight and ambient are the same over a flat face, so they are worked out per corner; the
    // emission rides along. Point lights fall off across a face and are weighed per pixel.
    vec3 light = uAmbient;
    for (int i = 0; i < uDirectionalCount; ++i)
        light += uDirectionalColor[i] * max(dot(n, -uDirectionalDirection[i]), 0.0);
    vLit = vec4(iColor.rgb * light + vec3(iNormal0.w, iNormal1.w, iNormal2.w), iColor.a);
#ifdef POINT_LIGHTS
    vNormal = n;
    vLightCount = 0;
    for (int k = 0; k < 4; ++k) {
        int i = int(iLights[k]);
        vToLight[k] = vec3(0.0);
        vLightColor[k] = vec4(0.0);
#ifdef SPOT_LIGHTS
        vLightCone[k] = vec4(0.0, 0.0, 1.0, -2.0);
#endif
        if (i < 0) continue;
        vLightCount = k + 1;
        float range = uPointPosition[i].w;
        vToLight[k] = uPointPosition[i].xyz - world.xyz;
        vLightColor[k] = vec4(uPointColor[i] * iColor.rgb, 1.0 / (range * range));
#ifdef SPOT_LIGHTS
        vLightCone[k] = uPointSpot[i];
#endif
    }
#endif
    gl_Position = uViewProjection * world;
}
)";

// A light's falloff is (1 - d² / range²)², so at half its range 0.75 * 0.75 = 0.5625 of it
// remains. The floor of 1e-8 keeps inversesqrt finite for a pixel at the light itself. A cone of
// 60 degrees has its edge at cosine 0.866 and reaches full strength a quarter of the way to 1, at
// about 0.9. For a point light the edge is -2 and full strength comes at -1.25, below any cosine.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec4 vLit;
#ifdef POINT_LIGHTS
in vec3 vNormal;
flat in int vLightCount;
in vec3 vToLight[4];
flat in vec4 vLightColor[4];
#ifdef SPOT_LIGHTS
flat in vec4 vLightCone[4];
#endif
#endif
out vec4 fragColor;
uniform vec3 uEye;
uniform vec2 uFogRamp;
uniform vec2 uFogDecay;
uniform vec3 uFogColor;
void main() {
    vec3 color = vLit.rgb;
#ifdef POINT_LIGHTS
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // Without branches on the distance or the kind of light: pixels are shaded in groups that
    // would pay for both sides of such a branch. Past its range a light's falloff is 0; a point
    // light's cone edges lie below -1, so its cone is 1 everywhere.
    vec3 light = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        if (k >= vLightCount) break;
        vec3 toLight = vToLight[k];
        float distanceSquared = max(dot(toLight, toLight), 1e-8);
        float reciprocal = inversesqrt(distanceSquared);
        float fall = max(1.0 - distanceSquared * vLightColor[k].w, 0.0);
        float reach = max(dot(n, toLight), 0.0) * reciprocal * fall * fall;
#ifdef SPOT_LIGHTS
        float edge = vLightCone[k].w;
        reach *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(toLight, -vLightCone[k].xyz) * reciprocal);
#endif
        light += vLightColor[k].rgb * reach;
    }
    color += light;
#endif
    // How much of the surface shows through the fog: a linear ramp times an exponential falloff,
    // each flat where the fog's mode does not use it (see FogTerms).
    float distance = length(vWorld - uEye);
    float visible = clamp(uFogRamp.x + uFogRamp.y * distance, 0.0, 1.0) *
                    min(exp2(-distance * (uFogDecay.x + uFogDecay.y * distance)), 1.0);
    fragColor = vec4(mix(uFogColor, color, visible), vLit.a);
}
)";

// The three locations match the attribute pointers set in the constructor. Positions arrive in
// world space, or already in clip space when the matrix is the identity.
constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour alone, the texture tinted by it, or a soft round spot (particles): one shader each,
// since a software rasterizer runs both sides of a branch on every pixel. None discards a pixel: a
// shader that may discard has its depth tested after it runs, so hidden pixels would pay for it
// too, and a clear pixel blended over the picture changes nothing.
constexpr const char* kTextured = "#define TEXTURED\n";
// The spot is full out to half its radius and gone at the rim: at u = 0.875, v = 0.5 the distance
// is 0.75 and half the alpha is left. The quad's corners lie beyond the rim and stay clear.
constexpr const char* kRoundSpot = "#define ROUND_SPOT\n";
constexpr const char* kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
void main() {
    vec4 color = vColor;
#if defined(TEXTURED)
    color *= texture(uTexture, vUv);
#elif defined(ROUND_SPOT)
    color.a *= 1.0 - smoothstep(0.5, 1.0, length(vUv * 2.0 - 1.0));
#endif
    fragColor = color;
}
)";

// A scene without lights still shows its shapes: a sun from high over the left shoulder.
const glm::vec3 kFallbackSunDirection = glm::normalize(glm::vec3(-0.3f, -0.8f, 0.5f));
// The sky of cameras that ask for one: a gradient from the horizon up. In fog the horizon takes
// the fog's colour and the top of the sky a darker shade of it, so mist and night still read.
const glm::vec3 kSkyHorizon{0.55f, 0.68f, 0.82f};
const glm::vec3 kSkyZenith{0.22f, 0.42f, 0.70f};
constexpr float kFoggedZenithShade = 0.8f;

// ClearViewport clears to this colour and DrawSky leaves out the cells that have it, so both must
// take it from here.
glm::vec3 SkyHorizon(const engine::RenderSettings& settings)
{
    return settings.fog ? glm::vec3(settings.fogColor) : kSkyHorizon;
}

glm::vec3 SkyZenith(const engine::RenderSettings& settings)
{
    return settings.fog ? glm::vec3(settings.fogColor) * kFoggedZenithShade : kSkyZenith;
}
// Shapes without a material.
const glm::vec4 kDefaultSurface{0.8f, 0.8f, 0.8f, 1.0f};

// Returns the surface colour and always writes `emission`, black where the material has none.
// _Color goes before _TintColor; a material with neither is white, while no material at all gives
// the default grey.
glm::vec4 SurfaceColor(const engine::MeshRenderer& renderer, glm::vec3& emission)
{
    const engine::Material* material = renderer.sharedMaterial();
    emission = glm::vec3(0.0f);
    if (!material) return kDefaultSurface;
    if (material->HasProperty("_EmissionColor")) emission = glm::vec3(material->GetColor("_EmissionColor"));
    if (material->HasProperty("_Color")) return material->GetColor("_Color");
    if (material->HasProperty("_TintColor")) return material->GetColor("_TintColor");
    return glm::vec4(1.0f);
}

// The fog's mode as one formula that pixels weigh without a branch per mode: at distance d,
// clamp(ramp.x + ramp.y * d, 0, 1) * 2^-(d * (decay.x + decay.y * d)) of the surface shows.
struct FogTerms {
    // The defaults show everything: the ramp stays at 1 and 2^0 is 1. A mode therefore sets just
    // the pair it uses.
    glm::vec2 ramp{1.0f, 0.0f};
    glm::vec2 decay{0.0f, 0.0f};
};

// The result holds for all three modes, so the shaders need no mode of their own. With exponential
// fog of density 0.02, a surface 50 units away shows e^-1, about 0.37 of itself.
FogTerms FogTermsOf(const engine::RenderSettings& settings)
{
    FogTerms terms;
    if (!settings.fog) return terms;
    const float start = settings.fogStartDistance, end = settings.fogEndDistance, density = settings.fogDensity;
    // e^-x is 2^-(x log2 e).
    const float log2e = std::numbers::log2e_v<float>;
    switch (settings.fogMode) {
    case engine::FogMode::Linear:
        if (end > start) {
            // Fog from 10 to 50 gives the ramp (1.25, -0.025): 1 at distance 10, 0.5 at 30 and 0
            // at 50. The shader clamps what lies outside.
            terms.ramp = {end / (end - start), -1.0f / (end - start)};
        } else {
            // Fog that starts where it ends hides everything past that distance: a ramp so steep
            // that it is a step.
            constexpr float kStep = 1e4f;
            // The ramp is still 1 at `start` and reaches 0 a ten-thousandth of a unit behind it.
            terms.ramp = {1.0f + start * kStep, -kStep};
        }
        break;
    case engine::FogMode::Exponential: terms.decay = {density * log2e, 0.0f}; break;
    // The shader multiplies decay.y by the distance twice, which makes this e^-((density * d)²).
    case engine::FogMode::ExponentialSquared: terms.decay = {0.0f, density * density * log2e}; break;
    }
    return terms;
}

// The mask is shifted as unsigned so that its top bit counts as a layer like the others. `layer`
// must lie between 0 and 31; a mask of 5 sees layers 0 and 2.
bool Sees(int cullingMask, int layer) { return (static_cast<unsigned>(cullingMask) >> layer) & 1u; }

} // namespace

// The lights chosen for one view, laid out as the shaders' uniform arrays. Entries past
// directionalCount and pointCount hold no light, and the shaders never index them. The point
// arrays take spot lights too: position with the range in w, and the cone's axis with the cosine
// of its half angle in w.
struct SceneRenderer::Lights {
    int directionalCount = 0;
    glm::vec3 directionalDirection[kMaxDirectionalLights];
    glm::vec3 directionalColor[kMaxDirectionalLights];
    int pointCount = 0;
    glm::vec4 pointPosition[kMaxPointLights];
    glm::vec3 pointColor[kMaxPointLights];
    glm::vec4 pointSpot[kMaxPointLights];
    bool anySpot = false;
};

// Compiles each shader variant by putting its defines before the shared source, in the vertex and
// the fragment stage alike for the lit ones, since their outputs and inputs must match. The
// texture cache is held by reference and has to outlive the renderer.
SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures), sunlitProgram_("sunlit surfaces", kLitVertex, kLitFragment),
      litProgram_("lit surfaces", std::string(kPointLights) + kLitVertex, std::string(kPointLights) + kLitFragment),
      spotLitProgram_("lit surfaces with spots", std::string(kSpotLights) + kLitVertex, std::string(kSpotLights) + kLitFragment),
      colourEffectProgram_("coloured effects", kEffectVertex, kEffectFragment),
      texturedEffectProgram_("textured effects", kEffectVertex, std::string(kTextured) + kEffectFragment),
      roundSpotProgram_("round spots", kEffectVertex, std::string(kRoundSpot) + kEffectFragment)
{
    // A program remembers its sampler's unit, so setting it once is enough. Unit 0 is the one
    // FlushEffects binds to.
    texturedEffectProgram_.Use();
    glUniform1i(texturedEffectProgram_.Uniform("uTexture"), 0);
    glUseProgram(0);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &effectArray_);
    glGenBuffers(1, &effectBuffer_);
    // The vertex array records the layout together with the buffer bound at each
    // glVertexAttribPointer call. FlushEffects can therefore refill effectBuffer_ every time
    // without describing it again.
    glBindVertexArray(effectArray_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, color)));
    glBindVertexArray(0);
}

// Kept pictures delete their own OpenGL objects when the members go, after this body, so the
// context must still be there then.
SceneRenderer::~SceneRenderer()
{
    glDeleteBuffers(1, &effectBuffer_);
    glDeleteVertexArrays(1, &effectArray_);
    glDeleteBuffers(1, &instanceBuffer_);
}

int SceneRenderer::DetailFor(const glm::vec3& low, const glm::vec3& high, const View& view)
{
    // Spans in pixels of the box's diagonal below which a coarser division shows no facets worth
    // the triangles: a capsule's edges stay under about twenty pixels long at every level.
    constexpr float kFinestFrom = 160.0f, kMiddleFrom = 48.0f;
    // The box's diagonal stands for its size whichever way it is turned. With 900 pixels per unit
    // at distance 1, a diagonal of 2 spans 180 pixels from 10 units away (level 0), 90 from 20
    // (level 1) and 36 from 50 (level 2).
    const float across = glm::length(high - low);
    float pixels = across * view.pixelsPerUnit;
    // Orthographic views show the same size at any distance. The lower bound avoids dividing by
    // zero when the eye sits in the middle of the box.
    if (!view.orthographic) pixels /= std::max(glm::length((low + high) * 0.5f - view.eye), 1e-3f);
    return pixels >= kFinestFrom ? 0 : pixels >= kMiddleFrom ? 1 : 2;
}

// Finds the GPU buffers for what the renderer shows, making them on first use, or returns null
// when there is nothing to draw. The caches own the buffers; batches only borrow the pointers and
// are gathered anew each frame. `detail` has no effect on a mesh resource.
const GpuMesh* SceneRenderer::MeshFor(const engine::MeshRenderer& renderer, int detail)
{
    if (renderer.mesh) {
        auto& [known, gpu] = meshes_[renderer.mesh.get()];
        // A mesh freed and another made at the same address gets fresh buffers.
        if (!gpu || known.lock() != renderer.mesh) {
            gpu = std::make_unique<GpuMesh>(MeshGeometry::FromMesh(*renderer.mesh));
            known = renderer.mesh;
        }
        return gpu->indexCount() > 0 ? gpu.get() : nullptr;
    }
    if (renderer.primitive == engine::PrimitiveType::None) return nullptr;
    // All details of a flat shape lead to the same buffers. DrawMeshes relies on that: equal
    // pointers in details[0] and details[1] tell it the shape is not round.
    if (!MeshGeometry::IsRound(renderer.primitive)) detail = 0;
    auto& gpu = primitives_[{renderer.primitive, detail}];
    if (!gpu) gpu = std::make_unique<GpuMesh>(MeshGeometry::Primitive(renderer.primitive, detail));
    return gpu.get();
}

// Sorts all renderers by mesh into opaque and see-through batches, before any camera is
// considered. Culling, detail and the lights of an instance depend on the view and are left to
// DrawMeshes.
void SceneRenderer::GatherBatches()
{
    // Batches are emptied rather than thrown away, so that their lists keep their storage from
    // frame to frame.
    for (auto* batches : {&opaque_, &transparent_})
        for (Batch& batch : *batches) batch.instances.clear(), batch.layers.clear(), batch.bounds.clear();
    // The counts say how many batches this frame has filled so far; the maps lead from a mesh to
    // its place among them.
    std::size_t opaqueUsed = 0, transparentUsed = 0;
    std::unordered_map<const GpuMesh*, std::size_t> opaqueSlots, transparentSlots;

    for (const engine::MeshRenderer* renderer : engine::RenderRegistry::Get().meshRenderers()) {
        // The finest division identifies the shape, so near and far instances of a sphere fall
        // into one batch.
        const GpuMesh* mesh = MeshFor(*renderer, 0);
        if (!mesh) continue;
        const glm::mat4& model = renderer->transform().localToWorldMatrix();
        const glm::mat3 linear(model);
        // A shape scaled flat to nothing covers no pixels, and its normals have no inverse.
        if (std::abs(glm::determinant(linear)) < 1e-12f) continue;
        // The inverse transpose keeps normals square to a surface scaled unevenly: stretching X by
        // 2 halves a normal's X instead of doubling it. The shader restores the length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));

        glm::vec3 emission;
        const glm::vec4 color = SurfaceColor(*renderer, emission);
        // An alpha a hair below 1 still counts as opaque, which keeps the surface in the pass that
        // writes depth.
        const bool transparent = color.a < 0.999f;
        auto& slots = transparent ? transparentSlots : opaqueSlots;
        auto& batches = transparent ? transparent_ : opaque_;
        std::size_t& used = transparent ? transparentUsed : opaqueUsed;
        // For a known mesh this returns its existing slot and leaves the map alone; for a new one
        // it claims the slot at `used`. The tests above have passed by then, so a claimed batch
        // gets at least one instance.
        auto [slot, added] = slots.try_emplace(mesh, used);
        if (added) {
            if (used == batches.size()) batches.emplace_back();
            // A reused batch still holds the meshes of an earlier frame, so all its levels are set
            // again.
            for (int detail = 0; detail < MeshGeometry::kDetailLevels; ++detail)
                batches[used].details[static_cast<std::size_t>(detail)] = MeshFor(*renderer, detail);
            ++used;
        }
        Batch& batch = batches[slot->second];
        Instance& instance = batch.instances.emplace_back();
        for (int column = 0; column < 4; ++column) instance.model[column] = model[column];
        // The fourth component is free in a normal's column, so the emission's red, green and blue
        // travel there, one in each.
        for (int column = 0; column < 3; ++column)
            instance.normalAndEmission[column] = glm::vec4(normalMatrix[column], emission[column]);
        instance.color = color;
        // instances, layers and bounds are parallel lists: one entry goes into each per renderer,
        // and DrawMeshes reads them by the same index.
        batch.layers.push_back(renderer->gameObject().layer());
        const engine::Bounds box = renderer->bounds();
        batch.bounds.emplace_back(glm::vec3(box.min()), glm::vec3(box.max()));
    }
    // Batches beyond those filled this frame would otherwise be visited empty and point at meshes
    // that may be gone.
    opaque_.resize(opaqueUsed);
    transparent_.resize(transparentUsed);
}

// Picks the lights for one view. Directional lights are taken in registry order until the limit;
// point and spot lights compete by how near their reach comes to the eye.
SceneRenderer::Lights SceneRenderer::GatherLights(const glm::vec3& eye, const engine::Frustum& view) const
{
    Lights lights;
    const auto& all = engine::RenderRegistry::Get().lights();
    if (all.empty()) {
        lights.directionalCount = 1;
        lights.directionalDirection[0] = kFallbackSunDirection;
        lights.directionalColor[0] = glm::vec3(1.0f);
        return lights;
    }
    std::vector<std::pair<float, const engine::Light*>> nearby;
    for (const engine::Light* light : all) {
        const glm::vec3 color = glm::vec3(light->color) * light->intensity;
        if (light->type == engine::LightType::Directional) {
            if (lights.directionalCount == kMaxDirectionalLights) continue;
            lights.directionalDirection[lights.directionalCount] = glm::normalize(glm::vec3(light->transform().forward()));
            // The count moves on here, after both arrays have been written at the same index.
            lights.directionalColor[lights.directionalCount++] = color;
        } else if (light->range > 0.0f && view.Overlaps(glm::vec3(light->transform().position()), light->range)) {
            // Lights whose reach ends closest to the eye matter most to what it sees; one whose reach
            // lies wholly outside the view lights no pixel of it.
            nearby.emplace_back(glm::length(glm::vec3(light->transform().position()) - eye) - light->range, light);
        }
    }
    // Just the winners need an order. A light 30 away with range 25 scores 5 and goes before one
    // 10 away with range 2, which scores 8.
    const std::size_t kept = std::min<std::size_t>(nearby.size(), kMaxPointLights);
    std::partial_sort(nearby.begin(), nearby.begin() + static_cast<std::ptrdiff_t>(kept), nearby.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < kept; ++i) {
        const engine::Light& light = *nearby[i].second;
        // Slots run from the most to the least important light, and LightsReaching depends on that
        // order when it has to leave some out.
        const int slot = lights.pointCount++;
        lights.pointPosition[slot] = glm::vec4(glm::vec3(light.transform().position()), light.range);
        lights.pointColor[slot] = glm::vec3(light.color) * light.intensity;
        lights.anySpot = lights.anySpot || light.type == engine::LightType::Spot;
        // spotAngle is the full opening, so half of it goes into the cosine: 60 degrees gives cos
        // 30, about 0.866. The clamp keeps the cone from closing to nothing or opening to a half
        // space. A point light's -2 lies below every cosine.
        lights.pointSpot[slot] =
            light.type == engine::LightType::Spot
                ? glm::vec4(glm::normalize(glm::vec3(light.transform().forward())),
                            std::cos(glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f)))
                : glm::vec4(0.0f, 0.0f, 1.0f, -2.0f);
    }
    return lights;
}

// Lists up to kMaxLightsPerInstance lights whose range touches the box, as indices in floats, with
// -1 in the unused places. The search stops when the list is full, so the lights in the first
// slots win. A spot light counts by its range alone, whatever way its cone points.
glm::vec4 SceneRenderer::LightsReaching(const glm::vec3& low, const glm::vec3& high, const Lights& lights)
{
    glm::vec4 reaching(-1.0f);
    int found = 0;
    for (int light = 0; light < lights.pointCount && found < kMaxLightsPerInstance; ++light) {
        const glm::vec3 centre(lights.pointPosition[light]);
        const float range = lights.pointPosition[light].w;
        // Clamping the light's centre to the box gives the box's nearest point. For a box from 0
        // to 1 and a light at (3, 0.5, 0.5) with range 2.5 that is (1, 0.5, 0.5), and 4 < 6.25, so
        // it reaches. A light inside the box has distance 0.
        const glm::vec3 nearest = glm::clamp(centre, low, high);
        if (glm::dot(nearest - centre, nearest - centre) < range * range) reaching[found++] = static_cast<float>(light);
    }
    return reaching;
}

// Draws a whole frame and leaves the OpenGL state plain for what is drawn next. The cameras draw
// in the order of allCameras, which matters where their areas overlap.
void SceneRenderer::Draw()
{
    stats_ = {};
    GatherBatches();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The world is left-handed, so outward faces wind clockwise on the screen.
    glFrontFace(GL_CW);
    // This just names the side to drop; DrawMeshes switches culling on or off for each mesh.
    glCullFace(GL_BACK);

    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    if (cameras.empty()) {
        // glClear obeys the scissor, so it must be off for the whole screen to turn black.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, engine::Screen::width(), engine::Screen::height());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const engine::Camera* camera : cameras) DrawCamera(*camera);
    // Pictures of cameras that are gone or now drawn every frame are let go.
    for (auto picture = pictures_.begin(); picture != pictures_.end();) {
        // ShowPicture raises the mark; it is lowered here so that the next frame must raise it
        // again.
        if (picture->second->shownThisFrame) {
            picture->second->shownThisFrame = false;
            ++picture;
        } else {
            picture = pictures_.erase(picture);
        }
    }

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Comes after the last camera, since decals ask the cache for textures while they are drawn.
    textures_.Collect();
}

SceneRenderer::PixelArea SceneRenderer::PixelsOf(const engine::Camera& camera)
{
    const glm::vec4 pixels = camera.pixelRect();
    return {static_cast<GLint>(std::lround(pixels.x)), static_cast<GLint>(std::lround(pixels.y)),
            static_cast<GLsizei>(std::lround(pixels.z)), static_cast<GLsizei>(std::lround(pixels.w))};
}

// The viewport does not limit glClear but the scissor does, so the scissor keeps other cameras'
// areas untouched. It stays on for the drawing that follows. The area is a parameter because a
// kept picture starts at (0, 0) of its own framebuffer.
void SceneRenderer::ClearViewport(const engine::Camera& camera, const PixelArea& area)
{
    glViewport(area.x, area.y, area.width, area.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    // With depth writes off, the depth clears below would do nothing.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case engine::CameraClearFlags::Skybox: {
        const engine::RenderSettings& settings = engine::RenderRegistry::Get().settings();
        const glm::vec3 sky = SkyHorizon(settings);
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case engine::CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Depth alone lets this camera draw over the colours of the earlier ones without being hidden
    // by their surfaces.
    case engine::CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case engine::CameraClearFlags::Nothing: break;
    }
}

// DrawView sets the uniforms of this program and DrawMeshes draws with it, so both must pass the
// same lights.
const GlProgram& SceneRenderer::LitProgramFor(const Lights& lights) const
{
    return lights.anySpot ? spotLitProgram_ : litProgram_;
}

// The program must already be in use, because glUniform writes to the current one. Vectors are
// passed by the address of their first component, as arrays of floats.
void SceneRenderer::SetLightUniforms(const GlProgram& program, const Lights& lights)
{
    const engine::RenderSettings& settings = engine::RenderRegistry::Get().settings();
    glUniform3fv(program.Uniform("uAmbient"), 1, &settings.ambientLight.r);
    glUniform1i(program.Uniform("uDirectionalCount"), lights.directionalCount);
    glUniform3fv(program.Uniform("uDirectionalDirection"), kMaxDirectionalLights, &lights.directionalDirection[0].x);
    glUniform3fv(program.Uniform("uDirectionalColor"), kMaxDirectionalLights, &lights.directionalColor[0].x);
    // The arrays go up whole, unused slots included. The sunlit program declares none of the three
    // point arrays; OpenGL ignores a uniform call whose location is -1.
    glUniform4fv(program.Uniform("uPointPosition"), kMaxPointLights, &lights.pointPosition[0].x);
    glUniform3fv(program.Uniform("uPointColor"), kMaxPointLights, &lights.pointColor[0].x);
    glUniform4fv(program.Uniform("uPointSpot"), kMaxPointLights, &lights.pointSpot[0].x);
    const FogTerms fog = FogTermsOf(settings);
    glUniform2fv(program.Uniform("uFogRamp"), 1, &fog.ramp.x);
    glUniform2fv(program.Uniform("uFogDecay"), 1, &fog.decay.x);
    glUniform3fv(program.Uniform("uFogColor"), 1, &settings.fogColor.r);
}

// Only a camera that paints its whole background can be kept. One that clears depth alone, or
// nothing, shows what lies beneath it, and an opaque picture would cover that.
bool SceneRenderer::KeepsPicture(const engine::Camera& camera)
{
    return camera.redrawInterval > 0.0f && (camera.clearFlags == engine::CameraClearFlags::Skybox ||
                                            camera.clearFlags == engine::CameraClearFlags::SolidColor);
}

void SceneRenderer::DrawCamera(const engine::Camera& camera)
{
    ++stats_.cameras;
    if (KeepsPicture(camera)) {
        ShowPicture(camera);
        return;
    }
    ClearViewport(camera, PixelsOf(camera));
    DrawView(camera, camera.projectionMatrix() * camera.worldToCameraMatrix());
}

// Draws the scene into the current viewport, which ClearViewport must have prepared.
// `viewProjection` may be wider than the camera's own, and culling follows it. Pixels per unit
// come from the projection's Y scale times half the height: an orthographic view 10 units tall on
// 1080 pixels gives 0.2 * 540 = 108. In perspective the figure holds at distance 1.
void SceneRenderer::DrawView(const engine::Camera& camera, const glm::mat4& viewProjection)
{
    const glm::vec3 eye = camera.transform().position();
    // The same pixels per unit for a kept picture, widened as it is, as for the camera's own view.
    const View view{eye, engine::Frustum::FromViewProjection(viewProjection), camera.orthographic,
                    camera.projectionMatrix()[1][1] * static_cast<float>(PixelsOf(camera).height) * 0.5f};
    const Lights lights = GatherLights(eye, view.frustum);

    // Uniforms belong to a program, so both that DrawMeshes may switch between are filled here,
    // once for the opaque and the see-through pass.
    for (const GlProgram* program : {static_cast<const GlProgram*>(&sunlitProgram_), &LitProgramFor(lights)}) {
        program->Use();
        glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3fv(program->Uniform("uEye"), 1, &eye.x);
        SetLightUniforms(*program, lights);
    }

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawMeshes(camera, view, lights, false);
    // The opaque surfaces have set the depth by now, and the see-through ones still need the sky
    // behind them to blend with.
    if (camera.clearFlags == engine::CameraClearFlags::Skybox) DrawSky(viewProjection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces and effects are still hidden by opaque ones, but without depth writes
    // they do not hide each other.
    glDepthMask(GL_FALSE);
    DrawMeshes(camera, view, lights, true);
    DrawEffects(camera, viewProjection);
    // The next depth clear needs the writes back on.
    glDepthMask(GL_TRUE);
}

// OpenGL ignores the name 0 when deleting, so a picture that was never drawn can go the same way.
SceneRenderer::Picture::~Picture()
{
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

// Shows a camera from a texture somewhat larger than its view, which is redrawn when its interval
// has passed or when it no longer fits. Between redraws an orthographic camera's movement only
// shifts the part that is shown.
void SceneRenderer::ShowPicture(const engine::Camera& camera)
{
    const PixelArea shown = PixelsOf(camera);
    // The picture reaches past the camera's view on every side by this share of it, so that the
    // camera can slide that far before the picture must be drawn again.
    constexpr float kMargin = 0.25f;
    constexpr float kWiden = 1.0f + 2.0f * kMargin;
    // With a margin of a quarter on either side, a view 800 pixels wide gets a picture of 1200.
    const int width = static_cast<int>(std::ceil(static_cast<float>(shown.width) * kWiden));
    const int height = static_cast<int>(std::ceil(static_cast<float>(shown.height) * kWiden));
    const glm::mat4 projection = camera.projectionMatrix();
    const glm::mat4 worldToCamera = camera.worldToCameraMatrix();
    const float now = engine::Time::unscaledTime();

    std::unique_ptr<Picture>& kept = pictures_[&camera];
    if (!kept) kept = std::make_unique<Picture>();
    Picture& picture = *kept;
    // Without this mark Draw would let the picture go at the end of the frame.
    picture.shownThisFrame = true;

    // Where the camera's centre lies in the picture, from -1 to 1 across it. Only an orthographic
    // camera that kept its turn and its lens can be shown from a picture taken elsewhere.
    glm::vec2 centre(0.0f);
    // The time test is negated so that a result that is not a number also redraws; a clock that
    // ran backwards redraws as well. Position is left out of the comparison, because the mat3
    // holds only the camera's turn.
    bool redraw = picture.framebuffer == 0 || picture.width != width || picture.height != height ||
                  !(now - picture.drawnAt < camera.redrawInterval) || now < picture.drawnAt ||
                  picture.projection != projection || glm::mat3(picture.worldToCamera) != glm::mat3(worldToCamera);
    if (!redraw && camera.orthographic) {
        centre = glm::vec2(picture.viewProjection * glm::vec4(glm::vec3(camera.transform().position()), 1.0f));
        // The view takes up 1 / 1.5, about 0.667, to each side of its centre. A centre at 0.2 ends
        // at 0.867 and fits; one at 0.4 ends at 1.067, past the picture's edge, and calls for a
        // redraw.
        redraw = std::abs(centre.x) + 1.0f / kWiden > 1.0f || std::abs(centre.y) + 1.0f / kWiden > 1.0f;
    }

    GLint screenFramebuffer = 0;
    // The caller's framebuffer need not be 0, so it is asked for here and bound again after the
    // redraw.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screenFramebuffer);
    if (redraw) {
        if (picture.framebuffer == 0) {
            glGenFramebuffers(1, &picture.framebuffer);
            glGenTextures(1, &picture.color);
            glGenRenderbuffers(1, &picture.depth);
        }
        // Storage is made again only on a change of size; the names and their attachments' roles
        // stay the same.
        if (picture.width != width || picture.height != height) {
            glBindTexture(GL_TEXTURE_2D, picture.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // The default minifying filter expects mipmaps, and without them the texture would be
            // incomplete. Nearest also fits the one texel per pixel used below.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindRenderbuffer(GL_RENDERBUFFER, picture.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, picture.depth);
            picture.width = width;
            picture.height = height;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
        // Shrinking clip space by 1 / 1.5 moves the camera's former edges from 1 to 0.667, and the
        // margin fills the rest. It goes leftmost so that it acts after the projection.
        const glm::mat4 widen = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / kWiden, 1.0f / kWiden, 1.0f));
        picture.viewProjection = widen * projection * worldToCamera;
        // These are kept without the widening, to compare with the camera's own matrices in later
        // frames.
        picture.projection = projection;
        picture.worldToCamera = worldToCamera;
        picture.drawnAt = now;
        ClearViewport(camera, {0, 0, width, height});
        DrawView(camera, picture.viewProjection);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFramebuffer));
        // The fresh picture was taken from where the camera stands, so an earlier offset no longer
        // applies.
        centre = glm::vec2(0.0f);
    }

    // The camera's view is the middle of the picture, moved by where its centre now lies.
    const float middleX = (0.5f + 0.5f * centre.x) * static_cast<float>(width);
    // From -1 to 1 across the picture to texels: in a height of 900, a centre at 0.1 lies at 0.55
    // * 900 = 495. With 600 pixels shown, the bottom edge is then texel 195.
    const float middleY = (0.5f + 0.5f * centre.y) * static_cast<float>(height);
    // Whole texels, so that each pixel shows one texel of the picture as it was drawn.
    const float left = std::round(middleX - static_cast<float>(shown.width) * 0.5f) / static_cast<float>(width);
    const float bottom = std::round(middleY - static_cast<float>(shown.height) * 0.5f) / static_cast<float>(height);
    // Right and top follow from the rounded edges rather than being rounded themselves, so the
    // span stays exactly as many texels as there are pixels shown.
    const float right = left + static_cast<float>(shown.width) / static_cast<float>(width);
    const float top = bottom + static_cast<float>(shown.height) / static_cast<float>(height);
    glViewport(shown.x, shown.y, shown.width, shown.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(shown.x, shown.y, shown.width, shown.height);
    // Drawn as a quad over the viewport rather than blitted: a software rasterizer blits on the
    // calling thread, and the quad's pixels go to its drawing threads like any others.
    glDisable(GL_DEPTH_TEST);
    // See-through surfaces have changed the alpha in the picture; with blending off it has no
    // effect on the screen.
    glDisable(GL_BLEND);
    const glm::vec4 white(1.0f);
    const EffectVertex corners[4] = {{{-1.0f, -1.0f, 0.0f}, {left, bottom}, white},
                                     {{1.0f, -1.0f, 0.0f}, {right, bottom}, white},
                                     {{1.0f, 1.0f, 0.0f}, {right, top}, white},
                                     {{-1.0f, 1.0f, 0.0f}, {left, top}, white}};
    for (int index : {0, 1, 2, 0, 2, 3}) effectVertices_.push_back(corners[index]);
    // The corners are already in clip space, hence the identity.
    FlushEffects(glm::mat4(1.0f), picture.color, false);
    // Draw switches the depth test on once a frame, so later cameras depend on its return here.
    glEnable(GL_DEPTH_TEST);
    // Later cameras find the depth as the camera would have left it cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Draws one kind of batch for one view in three stages: cull and sort each batch's instances, copy
// them into one upload list divided into groups, then draw group by group. The caller sets
// blending and depth writes.
void SceneRenderer::DrawMeshes(const engine::Camera& camera, const View& view, const Lights& lights, bool transparent)
{
    const std::vector<Batch>& batches = transparent ? transparent_ : opaque_;
    upload_.clear();
    groups_.clear();
    for (const Batch& batch : batches) {
        visible_.clear();
        // Shapes that are not round have one division, drawn in one go.
        const bool round = batch.details[0] != batch.details[1];
        for (std::size_t i = 0; i < batch.instances.size(); ++i) {
            const auto& [low, high] = batch.bounds[i];
            if (!Sees(camera.cullingMask, batch.layers[i]) || !view.frustum.Overlaps(low, high)) continue;
            // The fourth column of the model matrix is the object's position. Squared distances
            // sort the same as real ones and need no root.
            const glm::vec3 offset = glm::vec3(batch.instances[i].model[3]) - view.eye;
            const glm::vec4 reaching = LightsReaching(low, high, lights);
            // See-through surfaces keep one order from far to near, so they all take the lit shaders.
            visible_.push_back({static_cast<std::uint32_t>(i), transparent || reaching.x >= 0.0f,
                                round ? DetailFor(low, high, view) : 0, glm::dot(offset, offset), reaching});
        }
        // Near to far lets the depth test spare hidden pixels their shading; see-through surfaces
        // go far to near so that they blend over what lies behind them.
        std::sort(visible_.begin(), visible_.end(), [&](const Visible& a, const Visible& b) {
            // Instances without lights come first, then finer before coarser, so that equal shader
            // and equal mesh lie side by side and form as few groups as possible.
            if (a.lit != b.lit) return b.lit;
            if (a.detail != b.detail) return a.detail < b.detail;
            return transparent ? a.distanceSquared > b.distanceSquared : a.distanceSquared < b.distanceSquared;
        });
        for (std::size_t v = 0; v < visible_.size(); ++v) {
            const Visible& seen = visible_[v];
            // A group begins with each batch and wherever shader or division changes. It must be
            // added before its first instance, since upload_.size() is its start. Two unlit, one
            // lit and two coarser lit instances make groups starting at 0, 2 and 3.
            if (v == 0 || seen.lit != visible_[v - 1].lit || seen.detail != visible_[v - 1].detail)
                groups_.push_back({batch.details[static_cast<std::size_t>(seen.detail)], upload_.size(), 0, seen.lit});
            // The batch's instance is shared by all cameras, so the lights of this view go into
            // the copy.
            Instance& instance = upload_.emplace_back(batch.instances[seen.index]);
            instance.lights = seen.lights;
            ++groups_.back().count;
        }
    }
    // An empty upload leaves nothing to draw, and the state as it was.
    if (upload_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Orphaning the old storage lets the driver keep drawing from it while this frame's is filled.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data());
    // Two passes over the groups, so that the program changes once between them and not from mesh
    // to mesh.
    for (const bool withLights : {false, true}) {
        (withLights ? LitProgramFor(lights) : sunlitProgram_).Use();
        for (const DrawGroup& group : groups_) {
            if (group.lit != withLights) continue;
            const GpuMesh& mesh = *group.mesh;
            mesh.Bind();
            // The draw call itself names no first instance; the attributes are pointed at the
            // group's first byte instead, and this has to follow Bind.
            mesh.PointInstancesAt(instanceBuffer_, group.first * sizeof(Instance), kFloatsPerInstance);
            if (mesh.twoSided()) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            mesh.DrawInstanced(group.count);
            ++stats_.drawCalls;
            stats_.meshInstances += group.count;
            stats_.triangles += group.count * mesh.indexCount() / 3;
        }
    }
    // The quads of sky and effects wind either way on the screen and are drawn without culling.
    glDisable(GL_CULL_FACE);
}

// Fills the pixels left open by the opaque meshes with the gradient. It relies on ClearViewport
// having cleared to the horizon's colour and on blending being off.
void SceneRenderer::DrawSky(const glm::mat4& viewProjection)
{
    const engine::RenderSettings& settings = engine::RenderRegistry::Get().settings();
    const glm::vec3 horizon = SkyHorizon(settings), zenith = SkyZenith(settings);
    const glm::mat4 clipToWorld = glm::inverse(viewProjection);
    // How high the view looks through a point of the screen, from 0 at the horizon to 1 straight up.
    const auto colourAt = [&](float x, float y) {
        // The point is taken back into the world at the near and the far plane, and the line
        // between the two is the direction of view. This works for perspective and orthographic
        // cameras alike.
        const glm::vec4 near = clipToWorld * glm::vec4(x, y, -1.0f, 1.0f);
        const glm::vec4 far = clipToWorld * glm::vec4(x, y, 1.0f, 1.0f);
        // Each point is divided by its own w first; the difference of undivided ones would point
        // elsewhere in perspective.
        const glm::vec3 direction = glm::normalize(glm::vec3(far) / far.w - glm::vec3(near) / near.w);
        // The root makes the colour change fastest near the horizon: a direction with y = 0.25 is
        // already halfway to the zenith. Directions below the horizon are clamped to it.
        return glm::vec4(glm::mix(horizon, zenith, std::sqrt(std::clamp(direction.y, 0.0f, 1.0f))), 1.0f);
    };
    // A grid over the screen at the far plane, coloured at its corners: drawn after the opaque
    // surfaces, only the pixels that nothing covers pay for it.
    constexpr int kColumns = 4, kRows = 16;
    // Just inside the far plane, which would clip a grid that lay on it.
    constexpr float kFarDepth = 0.99999f;
    const auto corner = [&](int column, int row) {
        // Column 0 lies at -1 and column 4 at 1. Rows are finer than columns, 0.125 against 0.5,
        // since the gradient runs mostly upwards.
        const float x = -1.0f + 2.0f * static_cast<float>(column) / kColumns;
        const float y = -1.0f + 2.0f * static_cast<float>(row) / kRows;
        return EffectVertex{{x, y, kFarDepth}, {0.0f, 0.0f}, colourAt(x, y)};
    };
    // Below the horizon the sky is the horizon's colour, which the camera cleared to: cells there
    // would only spend the rasterizer's time.
    const glm::vec4 cleared(horizon, 1.0f);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const EffectVertex quad[4] = {corner(column, row), corner(column + 1, row), corner(column + 1, row + 1),
                                          corner(column, row + 1)};
            // Exact comparison works here, because mixing by 0 returns the horizon unchanged. A
            // cell that crosses the horizon has a corner of another colour and is drawn.
            if (std::all_of(std::begin(quad), std::end(quad), [&](const EffectVertex& at) { return at.color == cleared; })) continue;
            for (int index : {0, 1, 2, 0, 2, 3}) effectVertices_.push_back(quad[index]);
        }
    }
    // The depth test stays on and hides the sky behind surfaces, while the depth buffer keeps its
    // cleared value where sky shows.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    FlushEffects(glm::mat4(1.0f), 0, false);
    glDepthMask(GL_TRUE);
}

// Draws decals, then lines, then particles, blended over what is there. Lines are flushed before
// particles are appended because the two need different shaders.
void SceneRenderer::DrawEffects(const engine::Camera& camera, const glm::mat4& viewProjection)
{
    // Decals sit on the surfaces they mark; the offset keeps them in front of those.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (const engine::Decal* decal : engine::RenderRegistry::Get().decals()) {
        if (!Sees(camera.cullingMask, decal->gameObject().layer())) continue;
        const engine::Transform& where = decal->transform();
        const glm::vec3 centre = where.position();
        const glm::vec3 right = glm::vec3(where.right()) * (decal->size.x * 0.5f);
        const glm::vec3 up = glm::vec3(where.up()) * (decal->size.y * 0.5f);
        const glm::vec4 color = decal->currentColor();
        // v runs downwards here: the lower corners take 1 and the upper ones 0.
        const EffectVertex corners[4] = {{centre - right - up, {0, 1}, color},
                                         {centre + right - up, {1, 1}, color},
                                         {centre + right + up, {1, 0}, color},
                                         {centre - right + up, {0, 0}, color}};
        for (int index : {0, 1, 2, 0, 2, 3}) effectVertices_.push_back(corners[index]);
        // Each decal is flushed by itself, as its neighbour may have another texture. Without a
        // sprite the texture is 0, which selects the plain colour shader.
        FlushEffects(viewProjection, decal->sprite.empty() ? 0 : DecalTexture(decal->sprite), false);
    }
    // The offset ends before lines and particles, which keep their true depth.
    glDisable(GL_POLYGON_OFFSET_FILL);

    AppendLines(camera);
    FlushEffects(viewProjection, 0, false);
    AppendParticles(camera);
    FlushEffects(viewProjection, 0, true);
}

// Loads a sprite the first time its path is asked for and finds it in the map afterwards.
GLuint SceneRenderer::DecalTexture(const std::string& path)
{
    auto found = decalSprites_.find(path);
    if (found == decalSprites_.end()) {
        std::string error;
        engine::SpriteHandle sprite = engine::Sprite::Load(path, error);
        if (!sprite) engine::Log::Error("Decal sprite '{}': {}; its decals show their colour alone", path, error);
        // A failed load is stored too, so its error is logged once and the file is not tried again
        // in every frame.
        found = decalSprites_.emplace(path, std::move(sprite)).first;
    }
    return textures_.Texture(found->second);
}

// Turns each line into one quad per pair of neighbouring points and leaves them in effectVertices_
// for the caller to flush.
void SceneRenderer::AppendLines(const engine::Camera& camera)
{
    const glm::vec3 eye = camera.transform().position();
    for (const engine::LineRenderer* line : engine::RenderRegistry::Get().lineRenderers()) {
        if (!Sees(camera.cullingMask, line->gameObject().layer())) continue;
        const std::vector<engine::Vector3> points = line->WorldPositions();
        // One point makes no segment, and `last` below must not be 0.
        if (points.size() < 2) continue;
        const float last = static_cast<float>(points.size() - 1);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const glm::vec3 from = points[i], to = points[i + 1];
            // The strip turns its face to the eye, so that a tracer never shows edge-on.
            const glm::vec3 side = glm::cross(to - from, eye - from);
            const float sideLength = glm::length(side);
            // The cross product vanishes when the two points coincide or the segment points
            // straight at the eye. There is no side to widen then, and nothing to divide by.
            if (sideLength <= 1e-6f) continue;
            // Width and colour follow the point's number and not the distance covered: with 5
            // points, the second segment runs from 0.25 to 0.5 however long it is.
            const float t0 = static_cast<float>(i) / last, t1 = static_cast<float>(i + 1) / last;
            const glm::vec3 a = side / sideLength * (line->WidthAt(t0) * 0.5f);
            const glm::vec3 b = side / sideLength * (line->WidthAt(t1) * 0.5f);
            const glm::vec4 c0 = line->ColorAt(t0), c1 = line->ColorAt(t1);
            const EffectVertex quad[4] = {{from - a, {0, 0}, c0}, {to - b, {1, 0}, c1}, {to + b, {1, 1}, c1}, {from + a, {0, 1}, c0}};
            for (int index : {0, 1, 2, 0, 2, 3}) effectVertices_.push_back(quad[index]);
        }
    }
}

// Builds a square for each particle from the camera's right and up, so that it lies parallel to
// the picture plane from any side.
void SceneRenderer::AppendParticles(const engine::Camera& camera)
{
    const glm::vec3 right = camera.transform().right();
    const glm::vec3 up = camera.transform().up();
    std::vector<engine::Particle> particles;
    for (const engine::ParticleSystem* system : engine::RenderRegistry::Get().particleSystems()) {
        if (!Sees(camera.cullingMask, system->gameObject().layer())) continue;
        system->GetParticles(particles);
        const bool local = system->main.simulationSpace == engine::ParticleSystemSimulationSpace::Local;
        const glm::mat4& toWorld = system->transform().localToWorldMatrix();
        for (const engine::Particle& particle : particles) {
            // Local particles move with their system's transform and world ones stay where they
            // are. Only the position goes through the matrix; the size is used as it stands.
            const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(glm::vec3(particle.position), 1.0f))
                                           : glm::vec3(particle.position);
            const glm::vec3 r = right * (particle.size * 0.5f), u = up * (particle.size * 0.5f);
            const glm::vec4 color = particle.color;
            const EffectVertex quad[4] = {{centre - r - u, {0, 0}, color},
                                          {centre + r - u, {1, 0}, color},
                                          {centre + r + u, {1, 1}, color},
                                          {centre - r + u, {0, 1}, color}};
            for (int index : {0, 1, 2, 0, 2, 3}) effectVertices_.push_back(quad[index]);
        }
        // Counted for each view that draws the system, so two cameras count its particles twice.
        stats_.particles += static_cast<int>(particles.size());
    }
}

// Draws all that effectVertices_ holds in one call and empties it. Round spots take precedence
// over a texture, and a texture of 0 means colour alone. Depth, blending and culling are as the
// caller set them.
void SceneRenderer::FlushEffects(const glm::mat4& viewProjection, GLuint texture, bool roundSpots)
{
    // Callers flush without asking whether anything was appended.
    if (effectVertices_.empty()) return;
    const GlProgram& program = roundSpots ? roundSpotProgram_ : texture ? texturedEffectProgram_ : colourEffectProgram_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glBindVertexArray(effectArray_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    // New storage is given with each upload, so an earlier draw that still reads the old one need
    // not be waited for.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectVertices_.size() * sizeof(EffectVertex)),
                 effectVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effectVertices_.size()));
    ++stats_.drawCalls;
    // The next caller appends from an empty list; clearing keeps the storage for it.
    effectVertices_.clear();
}

} // namespace device
