#pragma once

#include "device/GlApi.h"
#include "device/GlProgram.h"
#include "device/GpuMesh.h"
#include "device/MeshGeometry.h"
#include "device/TextureCache.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class Mesh;
} // namespace engine

namespace device {

// Draws the scene's render components with OpenGL: every enabled camera in increasing depth, each
// into its viewport with its clear flags and culling mask; mesh renderers that reach into the
// camera's view, lit by the directional, point and spot lights with the scene's ambient light and
// fog, one instanced draw per mesh (round shapes divided as finely as their size on the screen
// asks, one draw per level of detail); the sky behind them for cameras that ask for one; then decals,
// line renderers and particles, blended over the opaque scene. A camera with a redraw interval
// is shown from a picture kept between its redraws.
class SceneRenderer {
public:
    static constexpr int kMaxDirectionalLights = 4;
    static constexpr int kMaxPointLights = 16;
    static constexpr int kMaxLightsPerInstance = 4;

    // Needs the GL context current; throws std::runtime_error when the shaders do not build.
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer, which is Screen::width() x Screen::height() pixels.
    void Draw();

    // What the last Draw submitted, for the benchmark and the frame statistics.
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int meshInstances = 0;
        int triangles = 0; // of the mesh instances
        int particles = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct Instance {
        glm::vec4 model[4];
        glm::vec4 normalAndEmission[3]; // the normal matrix's columns, emission in w
        glm::vec4 color;
        glm::vec4 lights; // indices of up to four point or spot lights that reach it, -1 for none
    };
    static constexpr int kFloatsPerInstance = static_cast<int>(sizeof(Instance) / sizeof(float));

    // A mesh at each level of detail; the same mesh at every level for shapes that are not round.
    using Details = std::array<const GpuMesh*, MeshGeometry::kDetailLevels>;
    struct Batch {
        Details details{};
        std::vector<Instance> instances;
        std::vector<int> layers;
        std::vector<std::pair<glm::vec3, glm::vec3>> bounds; // world box of each instance
    };
    struct EffectVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Lights;
    // Where a view is seen from, for culling and for how large things look on its pixels.
    struct View {
        glm::vec3 eye;
        engine::Frustum frustum;
        bool orthographic;
        float pixelsPerUnit; // pixels per world unit, at a distance of one unit for a perspective view
    };
    // A batch's instance that the view sees, in the order it is drawn.
    struct Visible {
        std::uint32_t index;
        bool lit; // some point or spot light reaches it
        int detail;
        float distanceSquared;
        glm::vec4 lights;
    };
    // Instances of one mesh drawn together: a slice of the uploaded instances.
    struct DrawGroup {
        const GpuMesh* mesh;
        std::size_t first;
        GLsizei count;
        bool lit;
    };

    // Which of the point and spot lights reach a world box; its pixels then weigh only those.
    static glm::vec4 LightsReaching(const glm::vec3& low, const glm::vec3& high, const Lights& lights);
    // The level of detail for a world box: finer the more pixels it spans.
    static int DetailFor(const glm::vec3& low, const glm::vec3& high, const View& view);
    const GpuMesh* MeshFor(const engine::MeshRenderer& renderer, int detail);
    void GatherBatches();
    // The sun and the point and spot lights that reach into `view`, those closest to the eye first.
    Lights GatherLights(const glm::vec3& eye, const engine::Frustum& view) const;
    struct PixelArea {
        GLint x, y;
        GLsizei width, height;
    };
    // A camera's last picture, kept for cameras that are not drawn again every frame.
    struct Picture {
        GLuint framebuffer = 0;
        GLuint color = 0; // a texture, drawn from onto the screen
        GLuint depth = 0;
        int width = 0;
        int height = 0;
        glm::mat4 viewProjection{1.0f}; // what the picture shows
        glm::mat4 projection{1.0f};
        glm::mat4 worldToCamera{1.0f};
        float drawnAt = 0.0f; // unscaled seconds
        bool shownThisFrame = false;

        Picture() = default;
        ~Picture();
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;
    };

    static PixelArea PixelsOf(const engine::Camera& camera);
    static bool KeepsPicture(const engine::Camera& camera);
    void DrawCamera(const engine::Camera& camera);
    // The camera's meshes, lights and effects seen through `viewProjection`, into the viewport set.
    void DrawView(const engine::Camera& camera, const glm::mat4& viewProjection);
    // Shows the camera's kept picture in its viewport, drawing the picture again first when it is
    // due or no longer fits the camera.
    void ShowPicture(const engine::Camera& camera);
    void ClearViewport(const engine::Camera& camera, const PixelArea& area);
    // Only what lies in the camera's frustum and on its layers is sent.
    void DrawMeshes(const engine::Camera& camera, const View& view, const Lights& lights, bool transparent);
    // The sky's gradient behind whatever the opaque surfaces left uncovered.
    void DrawSky(const glm::mat4& viewProjection);
    void DrawEffects(const engine::Camera& camera, const glm::mat4& viewProjection);
    void AppendParticles(const engine::Camera& camera);
    void AppendLines(const engine::Camera& camera);
    // Draws the effect vertices gathered so far: tinted by `texture` when there is one, as soft
    // round spots when asked, or in their colour alone.
    void FlushEffects(const glm::mat4& viewProjection, GLuint texture, bool roundSpots);
    // The shaders for surfaces that point lights reach, with cones when a spot light is among them.
    const GlProgram& LitProgramFor(const Lights& lights) const;
    void SetLightUniforms(const GlProgram& program, const Lights& lights);
    // The decal's sprite by its resource path; a missing or broken one is reported once.
    GLuint DecalTexture(const std::string& path);

    TextureCache& textures_;
    GlProgram sunlitProgram_;
    GlProgram litProgram_;
    GlProgram spotLitProgram_;
    GlProgram colourEffectProgram_;
    GlProgram texturedEffectProgram_;
    GlProgram roundSpotProgram_;
    std::map<std::pair<engine::PrimitiveType, int>, std::unique_ptr<GpuMesh>> primitives_; // by shape and detail
    std::map<const engine::Mesh*, std::pair<std::weak_ptr<const engine::Mesh>, std::unique_ptr<GpuMesh>>> meshes_;
    std::map<std::string, engine::SpriteHandle, std::less<>> decalSprites_;
    std::unordered_map<const engine::Camera*, std::unique_ptr<Picture>> pictures_;
    GLuint instanceBuffer_ = 0;
    GLuint effectArray_ = 0;
    GLuint effectBuffer_ = 0;

    // Per frame, kept to spare allocations.
    std::vector<Batch> opaque_;
    std::vector<Batch> transparent_;
    std::vector<Visible> visible_;
    std::vector<DrawGroup> groups_;
    std::vector<Instance> upload_;
    std::vector<EffectVertex> effectVertices_;
    Stats stats_;
};

} // namespace device
