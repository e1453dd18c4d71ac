/*
 * Draws the engine's frames through OpenGL 3.3 core or OpenGL ES 3.0 in an SDL window.
 * CreateGlBackend makes the window and context and runs Init, which builds the shader programs and
 * fixed buffers. A frame runs from BeginFrame through DrawCamera and DrawUi to Present; cameras
 * may draw into a smaller target, stretched to the window before the UI. Within a camera the solid
 * pieces go first, as one batch placed on the CPU, then the sky, then instanced blob shadows,
 * transparent pieces and particles. These steps share GL state and the current program, so their
 * order matters.
 */
#include "engine/render/gl_backend.h"

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/primitives.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/ui_draw_list.h"

namespace eng {
namespace {

// One source for GL 3.3 core and GLES 3.0; the version line is chosen at start.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform int uMode;  // 0 lit, 1 blob shadow, 2 billboard
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyGround;
out vec3 vWorld;
out vec4 vColor;
out vec2 vLocal;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 w;
    if (uMode == 2) {
        vec3 centre = vec3(iRow0.w, iRow1.w, iRow2.w);
        w = centre + uCamRight * aPos.x * iRow0.x + uCamUp * aPos.y * iRow1.y;
        vLocal = aPos.xy * 2.0;
    } else {
        w = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
        vLocal = aPos.xz;
    }
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 n = normalize(mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal);
    vWorld = w;
    vColor = iColor;
    // Lit per vertex: flat low-poly faces carry one normal, so this is exact there, and it
    // keeps the per-pixel work to the fog (the software renderer is fill-bound).
    if (uMode == 0) {
        float diffuse = max(dot(n, -uSunDir), 0.0);
        float h = n.y * 0.5 + 0.5;
        vec3 ambient = uAmbient * mix(vec3(0.75), vec3(1.0), h) +
                       mix(uSkyGround, uSkyTop, h) * 0.12;
        // A little wrap keeps faces turned from the sun from going flat.
        vColor.rgb = iColor.rgb * (ambient + uSunColor * (diffuse * 0.85 + 0.05));
    }
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Solid pieces come already placed in world space, one vertex stream for the whole view:
// the software renderer shades long vertex runs far faster than thousands of instances.
// The lighting shared by both batch programs.
const char* kBatchLight = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
vec3 Lit() {
    float diffuse = max(dot(aNormal, -uSunDir), 0.0);
    float h = aNormal.y * 0.5 + 0.5;
    vec3 ambient = uAmbient * mix(vec3(0.75), vec3(1.0), h) + mix(uSkyGround, uSkyTop, h) * 0.12;
    return aColor.rgb * (ambient + uSunColor * (diffuse * 0.85 + 0.05));
}
// exp(-x^2) for exponential-squared fog, as 1 / (its series' first terms): no exp or square
// root, which the software renderer pays dearly for.
float Fog(vec3 rel) {
    float x2 = dot(rel, rel) * (uFogDensity * uFogDensity);
    return 1.0 / (1.0 + x2 * (1.0 + x2 * (0.5 + x2 * 0.16666667)));
}
)";

// Pieces small against the fog's reach are fogged per vertex: across a few metres the fog
// is near linear, so the pixels only take the finished colour (no per-pixel arithmetic).
const char* kBatchVs = R"(
out vec3 vColor;
void main() {
    vColor = mix(uFogColor, Lit(), Fog(aPos - uCamPos));
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The colour arrives finished, fog included, so this stage needs no uniforms. Alpha is 1 because
// the batch is drawn with blending off.
const char* kBatchFs = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Big pieces (the ground) are fogged per pixel: their corners lie far apart in the fog.
// The software renderer pays per interpolated value on every pixel, so the distance comes
// from the depth ahead (one value, exact across a flat triangle) and the pixel's place on
// the screen; pieces with flat faces (all but rounded content meshes) take their lit colour
// unblended from the triangle (LIT is `flat`).
const char* kBatchPixelFogVs = R"(
uniform vec3 uCamForward;
out float vDepth;  // metres ahead of the camera, times the fog's density
LIT out vec3 vLit;
void main() {
    vLit = Lit();
    vDepth = dot(aPos - uCamPos, uCamForward) * uFogDensity;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// vDepth is measured straight ahead, but fog needs the distance along the sight line, which is
// depth * sqrt(1 + the slopes squared). Working with squares avoids the root: at the view's centre
// the slopes are 0 and x2 is vDepth squared; where one slope reaches 1 and the other is 0, x2 is
// twice that.
const char* kBatchPixelFogFs = R"(
in float vDepth;
LIT in vec3 vLit;
uniform vec3 uFogColor;
uniform vec4 uPixelToSlope;  // window pixel * xy + zw: the sight line's slopes across the view
out vec4 fragColor;
void main() {
    vec2 slope = gl_FragCoord.xy * uPixelToSlope.xy + uPixelToSlope.zw;
    float x2 = vDepth * vDepth * (1.0 + dot(slope, slope));
    float f = 1.0 / (1.0 + x2 * (1.0 + x2 * (0.5 + x2 * 0.16666667)));
    fragColor = vec4(mix(uFogColor, vLit, f), 1.0);
}
)";

// Draws the instanced things: transparent pieces (mode 0), blob shadows (1) and billboards (2).
// The fog series stays close to the true curve: for x2 = 1 it gives 1 / 2.667 = 0.375, against
// exp(-1) = 0.368. A blob shadow thins out with the fog instead of taking on its colour, because
// the ground beneath it has already been fogged.
const char* kMeshFs = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vLocal;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec3 col = vColor.rgb;
    float alpha = vColor.a;
    if (uMode != 0) {
        float r = length(vLocal);
        alpha *= uMode == 1 ? 1.0 - smoothstep(0.35, 1.0, r) : 1.0 - smoothstep(0.6, 1.0, r);
    }
    // exp(-x^2) for exponential-squared fog, as 1 / (its series' first terms): no exp or
    // square root per pixel, which the software renderer pays dearly for.
    vec3 rel = vWorld - uCamPos;
    float x2 = dot(rel, rel) * (uFogDensity * uFogDensity);
    float f = 1.0 / (1.0 + x2 * (1.0 + x2 * (0.5 + x2 * 0.16666667)));
    if (uMode == 1) alpha *= f;
    else col = mix(uFogColor, col, f);
    fragColor = vec4(col, alpha);
}
)";

// The sky is a grid over the screen shaded per vertex: its soft gradients and the fog band
// vary too slowly for a player to tell them from per-pixel ones, and the software renderer
// then fills the sky for little more than a flat colour. Only the horizon's crease, where
// the gradient turns from sky to ground, is made per pixel, from the view ray's height.
const char* kSkyVs = R"(
layout(location = 0) in vec2 aPos;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFog;
out float vHeight;  // the view ray's upward part
out vec3 vSmooth;   // the colour but for the crease
out vec3 vCrease;   // times |height|: the crease
void main() {
    vec3 d = normalize(uForward + uRight * aPos.x + uUp * aPos.y);
    float h = d.y;
    // The gradient eases out from the horizon: horizon + (top - horizon) * h * (2 - h) above,
    // horizon + (ground - horizon) * -h * (2 + h) below, split into a smooth part and one
    // that goes with |h|.
    vec3 up = uTop - uHorizon, down = uGround - uHorizon;
    vec3 smoothPart = uHorizon + (up - down) * h - (up + down) * (h * h * 0.5);
    vec3 crease = (up + down) - (up - down) * (h * 0.5);
    float sun = max(dot(d, -uSunDir), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s12 = s4 * s4 * s4;
    // Fog thickens towards the horizon so distant ground melts into the sky.
    float fog = uFog * (1.0 - smoothstep(0.0, 0.25, abs(h))) * 0.7;
    float keep = 1.0 - fog;
    vHeight = h;
    vSmooth = (smoothPart + uSunColor * (s12 * 0.12)) * keep + uFogColor * fog;
    vCrease = crease * keep;
    gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

// Puts the two halves of the gradient back together. For a height of 0.5 without sun or fog, the
// smooth part holds 0.375 of up and -0.625 of down, and the crease adds 0.375 and 0.625: 0.75 of
// the way to the top colour and nothing of the ground, as 0.5 * (2 - 0.5) demands.
const char* kSkyFs = R"(
in float vHeight;
in vec3 vSmooth;
in vec3 vCrease;
out vec4 fragColor;
void main() {
    fragColor = vec4(vSmooth + abs(vHeight) * vCrease, 1.0);
}
)";

// The sun's disc: a small quad around it, added over the sky (its sharp rim needs pixels).
const char* kSunVs = R"(
uniform vec2 uCorners[4];  // screen corners, strip order
out vec2 vNdc;
void main() {
    vNdc = uCorners[gl_VertexID];
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// The two cosines are the disc's rim: full brightness within about 0.037 rad of the sun, fading to
// nothing at about 0.053 rad. SunCorners sizes its quad from that outer angle, so change them
// together. `keep` repeats the fog term of kSkyVs so the disc dims with the sky around it.
const char* kSunFs = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uFog;
out vec4 fragColor;
void main() {
    vec3 d = normalize(uForward + uRight * vNdc.x + uUp * vNdc.y);
    float sun = max(dot(d, -uSunDir), 0.0);
    float keep = 1.0 - uFog * (1.0 - smoothstep(0.0, 0.25, abs(d.y))) * 0.7;
    fragColor = vec4(uSunColor * (smoothstep(0.9986, 0.9993, sun) * 1.5 * keep), 0.0);
}
)";

// Maps UI pixels to clip space: on a 1280 wide screen x = 0 gives -1, 640 gives 0 and 1280 gives
// 1. Y is not flipped, so UI positions count upwards from the bottom left corner.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In the atlas the red channel says how much of the pixel a glyph covers, so it scales alpha and
// the vertex gives the colour. A sprite brings its own colour and alpha, which the vertex colour
// tints.
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;  // 1: one-channel font atlas
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Plain-colour panels: no texture at all. The software renderer pays dearly for filtered
// fetches over big HUD panels, and a branch around the fetch does not spare it them.
const char* kUiSolidVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The solid pair reads locations 0 and 2 just as the textured pair does, so both draw from the
// same vertex array and DrawUi can switch programs in the middle of a batch.
const char* kUiSolidFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// GL copy of one mesh, kept in meshes_. The weak pointer does not keep the mesh alive; once it
// expires GarbageCollect frees the buffers. `version` is the mesh version last uploaded, and
// `count` the indices left after Upload dropped unusable triangles.
struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// A linked program with its uniform locations remembered by name, so the driver is asked once per
// name. A name the program lacks is remembered as -1, which glUniform calls ignore; SetLook relies
// on that to feed programs with different uniforms.
struct Program {
    GLuint id = 0;
    std::map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        return uniforms[name] = glGetUniformLocation(id, name);
    }
};

// glUniform writes to the program in use, not to `p`, so `p` must be current before either Set3 is
// called.
void Set3(Program& p, const char* n, const Vector3& v) {
    glUniform3f(p.U(n), v.x, v.y, v.z);
}
void Set3(Program& p, const char* n, const Color& c) {
    glUniform3f(p.U(n), c.r, c.g, c.b);
}

// Owns the window, the context and the GL objects made in it. It belongs to the thread where the
// context is current.
class GlBackend final : public RenderBackend {
public:
    GlBackend(SDL_Window* window, SDL_GLContext ctx, bool es)
        : window_(window), ctx_(ctx), es_(es) {}
    // The context is made current first, since the deletes act on whichever one is. Names that are
    // still 0 are ignored by GL, so this also serves an Init that stopped halfway. The context
    // goes after its objects, then the window, then SDL's video.
    ~GlBackend() override {
        SDL_GL_MakeCurrent(window_, ctx_);
        if (sceneFbo_) {
            glDeleteFramebuffers(1, &sceneFbo_);
            glDeleteRenderbuffers(2, sceneBuffers_);
        }
        for (auto& [k, m] : meshes_) Release(m);
        for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
        GLuint bufs[] = {instanceVbo_, skyVbo_, skyIbo_, uiVbo_};
        glDeleteBuffers(4, bufs);
        GLuint vaos[] = {skyVao_, uiVao_};
        glDeleteVertexArrays(2, vaos);
        glDeleteTextures(1, &atlas_);
        glDeleteProgram(mesh_.id);
        glDeleteProgram(batch_.id);
        glDeleteProgram(batchPixelFog_.id);
        glDeleteProgram(batchPixelFogFlat_.id);
        GLuint batchBufs[] = {batchVbo_, batchIbo_};
        glDeleteBuffers(2, batchBufs);
        glDeleteVertexArrays(1, &batchVao_);
        glDeleteProgram(sky_.id);
        glDeleteProgram(sun_.id);
        glDeleteProgram(ui_.id);
        glDeleteProgram(uiSolid_.id);
        SDL_GL_DeleteContext(ctx_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Needs the new context to be current. Returns false at the first program that fails to build,
    // with the reason in *error; the destructor then frees what was made so far.
    bool Init(std::string* error) {
        // ES fragment shaders have no default float precision, so it must be stated. The int line
        // matters as well: uMode is read in both stages of the mesh program, and a shared uniform
        // must have the same precision in both.
        const char* header = es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                 : "#version 330 core\n";
        if (!Link(mesh_, header, kMeshVs, kMeshFs, error)) return false;
        if (!Link(batch_, header, kBatchVs, kBatchFs, error, kBatchLight)) return false;
        // LIT is defined in the header because both stages get the same header: the vertex output
        // and the fragment input must agree on `flat`. An empty LIT leaves the usual smooth
        // interpolation.
        const std::string smoothLit = std::string(header) + "#define LIT\n";
        const std::string flatLit = std::string(header) + "#define LIT flat\n";
        if (!Link(batchPixelFog_, smoothLit.c_str(), kBatchPixelFogVs, kBatchPixelFogFs, error,
                  kBatchLight) ||
            !Link(batchPixelFogFlat_, flatLit.c_str(), kBatchPixelFogVs, kBatchPixelFogFs, error,
                  kBatchLight))
            return false;
        glGenVertexArrays(1, &batchVao_);
        glBindVertexArray(batchVao_);
        glGenBuffers(1, &batchVbo_);
        glGenBuffers(1, &batchIbo_);
        // The vertex array records the index buffer binding and, at each glVertexAttribPointer,
        // the array buffer bound at that moment. So both buffers are bound before the attributes
        // are described, and drawing later needs the vertex array alone.
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                              reinterpret_cast<void*>(offsetof(BatchVertex, nx)));
        // Colours travel as four bytes and GL_TRUE scales them back to 0..1 for the shader. This
        // saves 12 bytes per vertex against four floats.
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                              reinterpret_cast<void*>(offsetof(BatchVertex, r)));
        if (!Link(sky_, header, kSkyVs, kSkyFs, error)) return false;
        if (!Link(ui_, header, kUiVs, kUiFs, error)) return false;
        if (!Link(uiSolid_, header, kUiSolidVs, kUiSolidFs, error)) return false;
        glGenBuffers(1, &instanceVbo_);

        if (!Link(sun_, header, kSunVs, kSunFs, error)) return false;
        std::vector<float> grid;
        std::vector<uint16_t> gridIndices;
        // One more row and column of corners than cells: 33 * 19 = 627 points for 32 * 18 cells,
        // in screen coordinates from -1 to 1.
        for (int j = 0; j <= kSkyRows; ++j)
            for (int i = 0; i <= kSkyColumns; ++i)
                grid.insert(grid.end(),
                            {-1.0f + 2.0f * i / kSkyColumns, -1.0f + 2.0f * j / kSkyRows});
        for (int j = 0; j < kSkyRows; ++j)
            for (int i = 0; i < kSkyColumns; ++i) {
                // Corners of one cell: a lower left, b lower right, c and e above them. With 33
                // points to a row, cell i = 2, j = 1 has a = 35, b = 36, c = 68 and e = 69.
                uint16_t a = static_cast<uint16_t>(j * (kSkyColumns + 1) + i), b = a + 1,
                         c = static_cast<uint16_t>(a + kSkyColumns + 1), e = c + 1;
                gridIndices.insert(gridIndices.end(), {a, b, e, a, e, c});
            }
        skyCount_ = static_cast<GLsizei>(gridIndices.size());
        glGenVertexArrays(1, &skyVao_);
        glBindVertexArray(skyVao_);
        glGenBuffers(1, &skyVbo_);
        glGenBuffers(1, &skyIbo_);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
        glBufferData(GL_ARRAY_BUFFER, grid.size() * sizeof(float), grid.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, gridIndices.size() * 2, gridIndices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);

        glGenVertexArrays(1, &uiVao_);
        glBindVertexArray(uiVao_);
        glGenBuffers(1, &uiVbo_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, r)));
        glBindVertexArray(0);

        const Font& font = Font::Default();
        glGenTextures(1, &atlas_);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        // The atlas has one byte per pixel and its rows follow each other directly. GL's default
        // of 4 would expect rows padded to a multiple of four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasWidth, Font::kAtlasHeight, 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.atlas().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        disc_ = Primitives::Disc(32);
        quad_ = Primitives::Quad();
        return glGetError() == GL_NO_ERROR || true;
    }

    // Starts a frame: window size, target and viewport. The scene size may be smaller than the
    // window but is held to 1..width and 1..height, so both window sizes must be at least 1.
    // Meshes that died since the last frame are released here, with the context current.
    void BeginFrame(int width, int height, int sceneWidth, int sceneHeight) override {
        SDL_GL_MakeCurrent(window_, ctx_);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w != width || h != height) SDL_SetWindowSize(window_, width, height);
        windowWidth_ = width;
        windowHeight_ = height;
        frameWidth_ = std::clamp(sceneWidth, 1, width);
        frameHeight_ = std::clamp(sceneHeight, 1, height);
        scaled_ = frameWidth_ < width || frameHeight_ < height;
        // Only a reduced scene needs its own target; at full size the cameras draw straight into
        // the window and ResolveScene has nothing to stretch.
        if (scaled_) SceneTarget(frameWidth_, frameHeight_);
        glBindFramebuffer(GL_FRAMEBUFFER, scaled_ ? sceneFbo_ : 0);
        glViewport(0, 0, frameWidth_, frameHeight_);
        // The clear waits for the first camera: one covering the whole frame folds its own
        // clear into it, so the frame's pixels are cleared once, not twice.
        clearPending_ = true;
        GarbageCollect();
    }

    // Clears the whole camera target. glClear obeys the scissor and the depth mask, so a rectangle
    // or mask left by an earlier step would otherwise leave parts of the frame uncleared.
    void ClearFrame(const Color& colour) {
        clearPending_ = false;
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, frameWidth_, frameHeight_);
        glClearColor(colour.r, colour.g, colour.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // For a frame whose first camera covers part of the target, or that has no camera at all:
    // uncovered pixels turn black instead of showing old contents.
    void FlushPendingClear() {
        if (clearPending_) ClearFrame(Color::black());
    }

    // The smaller target the cameras draw into while the frame-rate guard has lowered the
    // resolution; kept until the size changes.
    void SceneTarget(int w, int h) {
        // A steady resolution keeps its storage. A new size reallocates storage under the same
        // names and attaches it again.
        if (sceneFbo_ && sceneTargetWidth_ == w && sceneTargetHeight_ == h) return;
        if (!sceneFbo_) {
            glGenFramebuffers(1, &sceneFbo_);
            glGenRenderbuffers(2, sceneBuffers_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, sceneBuffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneBuffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  sceneBuffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneBuffers_[1]);
        sceneTargetWidth_ = w;
        sceneTargetHeight_ = h;
    }

    // Stretches the cameras' smaller picture over the whole frame; the HUD then draws at full
    // size over it.
    void ResolveScene() {
        // DrawUi, ReadPixels and Present all call this; the first one in a frame does the work and
        // the others find nothing left to do. The pending clear must come before the stretch, or a
        // frame without cameras would copy old contents.
        FlushPendingClear();
        if (!scaled_) return;
        // A blit is cut by the scissor too, and the last camera may have left a small rectangle
        // set.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // For example, a 960 x 540 picture is stretched to 1280 x 720 with linear filtering. Depth
        // is not copied.
        glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, windowWidth_, windowHeight_,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // From here the frame is at window size, so a further call returns early and a camera
        // drawn later goes straight to the window.
        scaled_ = false;
        frameWidth_ = windowWidth_;
        frameHeight_ = windowHeight_;
    }

    // Draws one camera's view into its pixel rectangle. Cameras draw over each other in call
    // order, and clearFlags decides what a later one keeps of the earlier picture.
    void DrawCamera(const CameraDraw& d) override {
        // In a 1280 x 720 frame, a view at 0,0 of size 1280 x 720 is whole. A 1280 x 360 half is
        // not, so the frame is first cleared to black and the view then does its own clear.
        const bool wholeFrame =
            d.vx <= 0 && d.vy <= 0 && d.vx + d.vw >= frameWidth_ && d.vy + d.vh >= frameHeight_;
        bool cleared = false;
        if (clearPending_ && wholeFrame) {
            // The other kinds start from black. A skybox later covers the bare pixels, and Depth
            // or Nothing as the first camera has no earlier picture to keep.
            ClearFrame(d.clearFlags == CameraClearFlags::SolidColor ? d.background
                                                                    : Color::black());
            cleared = true;
        }
        FlushPendingClear();
        glViewport(d.vx, d.vy, d.vw, d.vh);
        // glClear ignores the viewport; the scissor is what keeps this camera's clear inside its
        // own rectangle.
        glScissor(d.vx, d.vy, d.vw, d.vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (cleared) {
            // The frame's clear above already gave this camera its background and depth.
        } else if (d.clearFlags == CameraClearFlags::SolidColor) {
            glClearColor(d.background.r, d.background.g, d.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (d.clearFlags != CameraClearFlags::Nothing) {
            // Skybox and Depth reset depth alone. The earlier cameras' colours stay, and for
            // Skybox the sky then paints the pixels that no solid piece covered.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        // The sky lies at depth 1.0, the value the depth buffer is cleared to, so an equal depth
        // has to pass.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);  // content meshes come in either winding
        glDisable(GL_BLEND);
        SetLook(batch_, d);
        for (Program* p : {&batchPixelFog_, &batchPixelFogFlat_}) {
            SetLook(*p, d);
            Set3(*p, "uCamForward", d.forward);
            const float tx = d.tanHalfFov * d.aspect, ty = d.tanHalfFov;
            // gl_FragCoord counts from the target's corner, so the viewport's offset is taken out.
            // With tx = 1, vx = 400 and vw = 800, sx is 0.0025 and the constant -1 - 1 = -2: pixel
            // 400 gives slope -1 and pixel 1200 gives 1, the view's two edges.
            const float sx = 2 * tx / static_cast<float>(d.vw),
                        sy = 2 * ty / static_cast<float>(d.vh);
            glUniform4f(p->U("uPixelToSlope"), sx, sy, -tx - sx * static_cast<float>(d.vx),
                        -ty - sy * static_cast<float>(d.vy));
        }
        // Solid pieces come first, with depth writes on, so that their depths can hide what
        // follows. The uniforms set above stay with their programs while DrawBatched switches
        // between them.
        DrawBatched(d);
        SetLook(mesh_, d);
        glUniformMatrix4fv(mesh_.U("uViewProj"), 1, GL_FALSE, d.viewProjection.m);
        Set3(mesh_, "uCamRight", d.right);
        Set3(mesh_, "uCamUp", d.up);
        glUniform1i(mesh_.U("uMode"), 0);
        // Fills one buffer for the instanced draws below. `offset` walks through it in the same
        // order: with 3 blobs and a group of 5 it goes 0, 3, 8.
        UploadInstances(d);
        size_t offset = 0;
        // The sky after the solid pieces: it shades only the pixels they left uncovered.
        if (d.clearFlags == CameraClearFlags::Skybox) {
            DrawSky(d);
            // DrawSky left one of its own programs in use, and the uMode calls below must reach
            // mesh_.
            glUseProgram(mesh_.id);
        }
        glBindVertexArray(0);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended things are still tested against the solid pieces' depths but write none, so they
        // cannot cut holes in one another.
        glDepthMask(GL_FALSE);
        if (!d.blobs.empty()) {
            glUniform1i(mesh_.U("uMode"), 1);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls the discs slightly towards the viewer, since a disc lying on the ground would
            // otherwise flicker against it at nearly equal depth.
            glPolygonOffset(-1, -1);
            offset = DrawGroup(disc_, d.blobs.size(), offset);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        glUniform1i(mesh_.U("uMode"), 0);
        // The groups are blended in the order they arrive; nothing here sorts them.
        for (auto& g : d.transparent) offset = DrawGroup(g.mesh, g.instances.size(), offset);
        if (!d.particles.empty()) {
            glUniform1i(mesh_.U("uMode"), 2);
            offset = DrawGroup(quad_, d.particles.size(), offset);
        }
        // Restored because a depth clear writes nothing while the mask is off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    // Loads the camera's light, fog and view into one program and leaves that program in use; the
    // uniform calls after it in DrawCamera count on this. Names a program lacks are ignored.
    void SetLook(Program& p, const CameraDraw& d) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, d.viewProjection.m);
        Set3(p, "uSunDir", d.sunDirection.normalized());
        Set3(p, "uSunColor", d.sunColor);
        Set3(p, "uAmbient", d.look.ambientLight);
        Set3(p, "uSkyTop", d.look.skybox.top);
        Set3(p, "uSkyGround", d.look.skybox.ground);
        Set3(p, "uCamPos", d.position);
        Set3(p, "uFogColor", d.look.fogColor);
        glUniform1f(p.U("uFogDensity"), FogDensity(d));
        glUniform1i(p.U("uMode"), 0);
    }

    // Places every solid piece in world space on the CPU and draws them in one call. A view
    // that shows the same pieces in the same places as the last one (a still camera over a
    // still level) keeps last frame's buffers: nothing is placed or uploaded again.
    void DrawBatched(const CameraDraw& d) {
        // The signature is the raw bytes of what the buffers depend on: mesh address and version,
        // instance data and fog density. Distances are left out, so a moved camera showing the
        // same instances keeps the earlier near-first order. That affects speed, not the picture,
        // as the depth test decides what is seen.
        signature_.clear();
        for (auto& g : d.opaque) {
            const uint64_t head[] = {reinterpret_cast<uintptr_t>(g.mesh.get()), g.mesh->version(),
                                     g.instances.size()};
            Append(signature_, head, sizeof head);
            Append(signature_, g.instances.data(), g.instances.size() * sizeof(MeshInstance));
        }
        // Which pieces are fogged per pixel depends on the fog's density.
        const float density = FogDensity(d);
        Append(signature_, &density, sizeof density);
        if (signature_ != lastSignature_ || !batchReady_) {
            BuildBatch(d);
            // Swapping keeps the memory of both vectors, so a steady scene does not allocate
            // again; the old bytes are cleared on the next call.
            signature_.swap(lastSignature_);
            // Held so no new mesh can take a batched one's address while the buffers hold it.
            batchMeshes_.clear();
            for (auto& g : d.opaque) batchMeshes_.push_back(g.mesh);
        }
        if (slices_.empty()) return;
        // Batched vertices are already in world space, so no instance attributes are needed here.
        glBindVertexArray(batchVao_);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        GLuint program = 0;  // SetLook left another one in use
        for (const Slice& sl : slices_) {
            size_t first = sl.first;
            // The kinds lie one after another from sl.first, so `first` must advance by each count
            // in the same order CloseSlice wrote them. An empty kind adds nothing and can be
            // skipped.
            for (int k = 0; k < kKinds; ++k) {
                if (sl.count[k] == 0) continue;
                // Kinds 0 and 1 are fogged per vertex. With kPixelFog set, 2 and 3 take the smooth
                // program and 6 and 7 the flat one.
                GLuint want = !(k & kPixelFog) ? batch_.id
                              : k & kFlatLit   ? batchPixelFogFlat_.id
                                               : batchPixelFog_.id;
                if (want != program) glUseProgram(program = want);
                // Closed pieces wound clockwise from outside: their far sides need no
                // rasterising.
                if (!(k & kTwoSided)) glEnable(GL_CULL_FACE);
                // GL wants a byte offset into the index buffer: index 36000 lies at byte 144000.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sl.count[k]), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(first * 4));
                glDisable(GL_CULL_FACE);
                first += sl.count[k];
            }
            // Handing each slice to the rasteriser as it is binned lets a software renderer's
            // pixel threads fill the near pieces while this thread still sets up the far ones.
            glFlush();
        }
        glBindVertexArray(0);
    }

    static void Append(std::vector<uint8_t>& out, const void* data, size_t bytes) {
        const auto* b = static_cast<const uint8_t*>(data);
        out.insert(out.end(), b, b + bytes);
    }

    // Rebuilds the batch from d.opaque: sorts the pieces near to far, places their vertices in
    // world space, files their triangles by kind, cuts the result into slices and uploads it. Runs
    // when DrawBatched sees a changed signature or nothing has been built yet.
    void BuildBatch(const CameraDraw& d) {
        batchVertices_.clear();
        batchIndices_.clear();
        for (auto& k : kindIndices_) k.clear();
        slices_.clear();
        // Fog across a piece of radius r bends from a straight line by about (density * r)^2
        // of the colour range: below this it is fogged per vertex with no visible difference.
        const float density = FogDensity(d);
        // A density of 0.01 gives 5 m, where (0.01 * 5) squared is 0.0025 of the colour range.
        // Without fog the limit is so large that per-vertex colour serves, and the division by
        // zero is avoided.
        const float vertexFogRadius = density > 0 ? 0.05f / density : 1e30f;  // metres
        // Near pieces first across all meshes, so what they hide fails the depth test before
        // it is shaded; a piece's reach is added so the big ground comes after the small ones.
        order_.clear();
        for (uint32_t gi = 0; gi < d.opaque.size(); ++gi) {
            const InstanceGroup& g = d.opaque[gi];
            for (uint32_t ii = 0; ii < g.instances.size(); ++ii) {
                // A missing distance counts as 0, which moves the piece forward in the order but
                // still draws it.
                float dist = ii < g.distances.size() ? g.distances[ii] : 0.0f;
                // A ground piece 10 m away with a reach of 200 gets 210 and comes after a small
                // one 40 m away with a reach of 3, which gets 43.
                order_.push_back({dist + g.largest, gi, ii});
            }
        }
        // Stable, so pieces with equal keys keep their group and instance order from one build to
        // the next.
        std::stable_sort(order_.begin(), order_.end(),
                         [](const Piece& a, const Piece& b) { return a.key < b.key; });
        for (const Piece& piece : order_) {
            const InstanceGroup& g = d.opaque[piece.group];
            const Mesh& m = *g.mesh;
            const size_t nv = m.vertices.size();
            // Both bits hold for the whole piece. kFlatLit is decided later for each triangle, as
            // one mesh can mix flat and rounded faces.
            const int kind =
                (m.twoSided ? kTwoSided : 0) | (g.largest > vertexFogRadius ? kPixelFog : 0);
            {
                const MeshInstance& inst = g.instances[piece.instance];
                const float(*r)[4] = inst.row;
                // Normals go through the cofactor matrix so stretched pieces keep true normals.
                Vector3 c0{r[0][0], r[1][0], r[2][0]}, c1{r[0][1], r[1][1], r[2][1]},
                    c2{r[0][2], r[1][2], r[2][2]};
                // Stretched to twice its width, a piece has columns (2,0,0), (0,1,0), (0,0,1) and
                // cofactors (1,0,0), (0,2,0), (0,0,2). A slanted normal (1,1,0) becomes (1,2,0),
                // leaning away from the stretched axis; the plain matrix would give (2,1,0).
                Vector3 k0 = Vector3::Cross(c1, c2), k1 = Vector3::Cross(c2, c0),
                        k2 = Vector3::Cross(c0, c1);
                uint8_t cr = Byte(inst.color.r), cg = Byte(inst.color.g), cb = Byte(inst.color.b);
                // Where this piece's vertices start in the shared list. Mesh indices count from 0
                // and must be shifted by it. The list is not cleared between slices, so indices
                // stay valid for the whole batch.
                uint32_t base = static_cast<uint32_t>(batchVertices_.size());
                for (size_t i = 0; i < nv; ++i) {
                    const Vector3& p = m.vertices[i];
                    Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
                    Vector3 wn = k0 * n.x + k1 * n.y + k2 * n.z;
                    float len = wn.magnitude();
                    // A piece squashed to nothing can give a normal of zero length; it is left as
                    // it is rather than divided by zero.
                    if (len > 1e-12f) wn = wn / len;
                    batchVertices_.push_back(
                        {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z + r[0][3],
                         r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z + r[1][3],
                         r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z + r[2][3], wn.x, wn.y, wn.z,
                         cr, cg, cb, 255});
                }
                for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
                    // An index past the mesh's own vertices would, once shifted, pick another
                    // piece's vertex or run off the buffer. Such a triangle is dropped and the
                    // rest of the mesh is still drawn.
                    if (a >= nv || b >= nv || c >= nv) continue;
                    int k = kind;
                    // Equal normals and one instance colour give all three corners the same lit
                    // colour. So it does not matter which corner a `flat` value is taken from.
                    if ((k & kPixelFog) && SameNormal(base + a, base + b) &&
                        SameNormal(base + a, base + c))
                        k |= kFlatLit;
                    kindIndices_[k].insert(kindIndices_[k].end(), {base + a, base + b, base + c});
                }
            }
            size_t pending = 0;
            for (auto& k : kindIndices_) pending += k.size();
            // Checked after a whole piece, so a piece is not split and a slice can exceed the
            // limit by the size of its last piece.
            if (pending >= kSliceIndices) CloseSlice();
        }
        // The pieces left after the last full slice; CloseSlice drops an empty one.
        CloseSlice();
        glBindVertexArray(batchVao_);
        // The index buffer comes with the vertex array, but the array buffer binding does not, so
        // it has to be bound again before the upload.
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
        glBufferData(GL_ARRAY_BUFFER, batchVertices_.size() * sizeof(BatchVertex),
                     batchVertices_.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, batchIndices_.size() * 4, batchIndices_.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        batchReady_ = true;
    }

    // Near to far slices of the batch, each with its closed pieces first, then the open ones,
    // those fogged per vertex before those fogged per pixel.
    void CloseSlice() {
        // `first` is taken before this slice's indices are appended, so it points at the first of
        // them.
        Slice sl{batchIndices_.size(), {}};
        size_t total = 0;
        // Goes in order of the bits: per-vertex fog closed then open (0, 1), smooth per-pixel fog
        // closed then open (2, 3), flat per-pixel fog closed then open (6, 7). Kinds 4 and 5 stay
        // empty because kFlatLit is set only along with kPixelFog.
        for (int k = 0; k < kKinds; ++k) {
            sl.count[k] = kindIndices_[k].size();
            total += sl.count[k];
            batchIndices_.insert(batchIndices_.end(), kindIndices_[k].begin(),
                                 kindIndices_[k].end());
            kindIndices_[k].clear();
        }
        if (total > 0) slices_.push_back(sl);
    }

    // Compares exactly: corners given the same mesh normal went through the same arithmetic and
    // match bit for bit. Nearly equal normals count as rounded, which keeps the smooth shading.
    bool SameNormal(uint32_t a, uint32_t b) const {
        const BatchVertex &p = batchVertices_[a], &q = batchVertices_[b];
        return p.nx == q.nx && p.ny == q.ny && p.nz == q.nz;
    }

    // Fog switched off becomes density 0, for which the shaders' fog factor is 1 and the piece
    // keeps its own colour. No shader needs a separate switch for it.
    static float FogDensity(const CameraDraw& d) {
        return d.look.fog ? std::max(d.look.fogDensity, 0.0f) : 0.0f;
    }

    // Adding 0.5 rounds to the nearest step, as the cast cuts off: 0.5 becomes 127.5 + 0.5 = 128.
    // Values outside 0..1 are clamped, so they cannot wrap around.
    static uint8_t Byte(float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    // Draws the UI over the finished scene in one vertex upload, batch by batch in list order,
    // without depth. An empty list still resolves the scene first.
    void DrawUi(const UiDrawList& ui, int width, int height) override {
        ResolveScene();
        if (ui.vertices.empty()) return;
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        glUseProgram(uiSolid_.id);
        glUniform2f(uiSolid_.U("uScreen"), w, h);
        glUseProgram(ui_.id);
        glUniform2f(ui_.U("uScreen"), w, h);
        glUniform1i(ui_.U("uTex"), 0);
        GLuint program = ui_.id;
        const Font& font = Font::Default();
        const float whiteU = font.whiteU(), whiteV = font.whiteV();
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, ui.vertices.size() * sizeof(UiVertex), ui.vertices.data(),
                     GL_STREAM_DRAW);
        // Draws a range of vertices and switches program when the wanted one differs. `program`
        // mirrors what GL has in use, so each direct glUseProgram below has to update it too.
        auto draw = [&](GLuint want, size_t first, size_t count) {
            if (count == 0) return;
            if (want != program) glUseProgram(program = want);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
        };
        for (auto& b : ui.batches) {
            if (b.count == 0) continue;
            GLuint tex = b.sprite.empty() ? atlas_ : SpriteTexture(b.sprite);
            // Bound after SpriteTexture, which may bind a texture itself while uploading. A sprite
            // that cannot be found yields 0, and the batch is then drawn from the atlas.
            glBindTexture(GL_TEXTURE_2D, tex ? tex : atlas_);
            const bool atlas = b.sprite.empty() || !tex;
            if (!atlas) {
                glUseProgram(program = ui_.id);
                glUniform1i(ui_.U("uCoverage"), 0);
                draw(ui_.id, b.first, b.count);
                continue;
            }
            // uCoverage belongs to ui_, so ui_ has to be in use before it is set, even if the
            // batch turns out to be all solid.
            glUseProgram(program = ui_.id);
            glUniform1i(ui_.U("uCoverage"), 1);
            // Runs of plain-colour triangles (on the atlas's solid texel) and of lettering,
            // in their order, so what overlaps still blends the same way.
            size_t runStart = b.first;
            bool runSolid = false;
            // Keeps the scan inside the vertex list even if a batch claims more than there is.
            const size_t end = std::min<size_t>(b.first + b.count, ui.vertices.size());
            for (size_t t = b.first; t + 2 < end; t += 3) {
                bool solid = true;
                for (size_t k = t; k < t + 3; ++k)
                    solid = solid && ui.vertices[k].u == whiteU && ui.vertices[k].v == whiteV;
                // The first triangle sets the kind of the first run, so the test below cannot end
                // a run of length 0.
                if (t == b.first) runSolid = solid;
                if (solid == runSolid) continue;
                // A run ends where the kind changes. With solid triangles at vertices 0 and 3 and
                // lettering from 6 to 12, t = 6 draws vertices 0..5 as solid and starts a run at
                // 6, which the call after the loop draws.
                draw(runSolid ? uiSolid_.id : ui_.id, runStart, t - runStart);
                runStart = t;
                runSolid = solid;
            }
            draw(runSolid ? uiSolid_.id : ui_.id, runStart, end - runStart);
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }

    // Copies the finished frame into `rgba`, top row first. It has to run before Present, as the
    // back buffer's contents are undefined after a swap. On a GL error it returns false and leaves
    // `rgba` untouched.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override {
        ResolveScene();
        std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        if (glGetError() != GL_NO_ERROR) return false;
        rgba.resize(raw.size());
        size_t row = static_cast<size_t>(width) * 4;
        // GL returns the bottom row first. In a picture 720 high, raw row 0 goes to row 719 and
        // row 719 to row 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(rgba.data() + (height - 1 - y) * row, raw.data() + y * row, row);
        // Blending and clears may leave other alpha values in the frame; the image handed back is
        // opaque.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }

    void Present() override {
        // A frame without DrawUi still has its clear pending or its small picture unstretched at
        // this point.
        ResolveScene();
        SDL_GL_SwapWindow(window_);
    }
    // Waits until the GPU has finished the commands given so far, which timing a frame's real cost
    // requires.
    void Finish() override { glFinish(); }

    std::string description() const override {
        // glGetString returns null without a current context; a question mark then stands in for
        // the text.
        const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return std::string(es_ ? "OpenGL ES " : "OpenGL ") + (v ? v : "?") + ", " + (r ? r : "?");
    }

private:
    // Joins three strings into one shader. The header has to come first, because GLSL accepts
    // #version only at the very start, and the shared functions must precede the body that calls
    // them. On failure *error gets the compiler's log.
    static bool Compile(GLuint shader, const char* header, const char* lib, const char* body,
                        std::string* error) {
        const char* parts[] = {header, lib, body};
        glShaderSource(shader, 3, parts, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            *error = std::string("shader: ") + log;
        }
        return ok;
    }

    // `vsLib` goes before the vertex shader's body: functions shared between programs.
    static bool Link(Program& p, const char* header, const char* vs, const char* fs,
                     std::string* error, const char* vsLib = "") {
        // Builds both stages and links them into p. A failed compile skips the link log, so *error
        // keeps the compile message, which names the real cause.
        GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
        bool ok = Compile(v, header, vsLib, vs, error) && Compile(f, header, "", fs, error);
        p.id = glCreateProgram();
        glAttachShader(p.id, v);
        glAttachShader(p.id, f);
        glLinkProgram(p.id);
        // An attached shader is only marked for deletion here; GL frees it together with the
        // program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint linked = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
        if (ok && !linked) {
            char log[2048] = {};
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            *error = std::string("link: ") + log;
        }
        return ok && linked;
    }

    // Resetting the entry zeroes its names, so a stale one cannot be deleted twice.
    void Release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint b[] = {m.vbo, m.ibo};
        glDeleteBuffers(2, b);
        m = {};
    }

    void GarbageCollect() {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (it->second.source.expired()) {
                Release(it->second);
                // erase returns the next entry; the erased iterator itself may not be advanced.
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Returns the GL copy of a mesh for instanced drawing, uploading it on first use, after a
    // version change, or when another mesh now lives at the same address. The existing GL names
    // are reused for the new data.
    GpuMesh& Upload(const MeshPtr& owner) {
        const Mesh& mesh = *owner;
        GpuMesh& g = meshes_[&mesh];
        // The same mesh object, not a new one that took a freed mesh's address.
        const bool same = !g.source.owner_before(owner) && !owner.owner_before(g.source);
        // Code that edits a mesh's vertices must raise its version, or the old shape goes on being
        // drawn from here.
        if (g.vao && same && g.version == mesh.version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        // Remembered so the buffers go once the mesh does, and stay while it lives.
        g.source = owner;
        g.version = mesh.version();
        std::vector<float> data;
        data.reserve(mesh.vertices.size() * 6);
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3& p = mesh.vertices[i];
            Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        std::vector<uint32_t> idx;
        idx.reserve(mesh.indices.size());
        // Drops a trailing incomplete triangle and those pointing past the vertices, by the same
        // rule as BuildBatch.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            if (mesh.indices[i] < mesh.vertices.size() &&
                mesh.indices[i + 1] < mesh.vertices.size() &&
                mesh.indices[i + 2] < mesh.vertices.size())
                idx.insert(idx.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Six floats per vertex: 24 bytes from one to the next, with the normal 12 bytes in.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);
        // Attributes 2 to 5 hold the instance's three matrix rows and its colour; divisor 1
        // advances them once per instance instead of once per vertex. Their pointers are set in
        // DrawGroup, as they depend on where the group starts.
        for (GLuint a = 2; a <= 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        g.count = static_cast<GLsizei>(idx.size());
        return g;
    }

    // Lays out blobs, transparent groups and particles in the order DrawCamera draws them. The
    // offsets passed to DrawGroup are right only while both orders agree.
    void UploadInstances(const CameraDraw& d) {
        instances_.clear();
        instances_.insert(instances_.end(), d.blobs.begin(), d.blobs.end());
        for (auto& g : d.transparent)
            instances_.insert(instances_.end(), g.instances.begin(), g.instances.end());
        instances_.insert(instances_.end(), d.particles.begin(), d.particles.end());
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, instances_.size() * sizeof(MeshInstance), instances_.data(),
                     GL_STREAM_DRAW);
    }

    // Draws `count` instances starting at instance `offset`; returns the next offset.
    size_t DrawGroup(const MeshPtr& mesh, size_t count, size_t offset) {
        GpuMesh& g = Upload(mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The draw call has no argument for a first instance, so the attribute pointers themselves
        // are moved to the group's start.
        size_t base = offset * sizeof(MeshInstance);
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + a * 16));
        if (g.count > 0)
            glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
        return offset + count;
    }

    void DrawSky(const CameraDraw& d) {
        glDepthFunc(GL_LEQUAL);  // at the far plane: only where nothing was drawn
        glDepthMask(GL_FALSE);
        // Scaled so that forward + right * x + up * y is the view ray for screen position x, y.
        // With tanHalfFov 0.5 and aspect 2, the upper right corner's ray is forward + 1 * right +
        // 0.5 * up.
        const Vector3 right = d.right * (d.tanHalfFov * d.aspect), up = d.up * d.tanHalfFov;
        const Vector3 sunDir = d.sunDirection.normalized();
        const float fog = d.look.fog ? 1.0f : 0.0f;
        glUseProgram(sky_.id);
        Set3(sky_, "uForward", d.forward);
        Set3(sky_, "uRight", right);
        Set3(sky_, "uUp", up);
        Set3(sky_, "uTop", d.look.skybox.top);
        Set3(sky_, "uHorizon", d.look.skybox.horizon);
        Set3(sky_, "uGround", d.look.skybox.ground);
        Set3(sky_, "uSunDir", sunDir);
        Set3(sky_, "uSunColor", d.sunColor);
        Set3(sky_, "uFogColor", d.look.fogColor);
        glUniform1f(sky_.U("uFog"), fog);
        glBindVertexArray(skyVao_);
        glDrawElements(GL_TRIANGLES, skyCount_, GL_UNSIGNED_SHORT, nullptr);
        float corners[8];
        if (SunCorners(d, sunDir, corners)) {
            glUseProgram(sun_.id);
            Set3(sun_, "uForward", d.forward);
            Set3(sun_, "uRight", right);
            Set3(sun_, "uUp", up);
            Set3(sun_, "uSunDir", sunDir);
            Set3(sun_, "uSunColor", d.sunColor);
            glUniform1f(sun_.U("uFog"), fog);
            glUniform2fv(sun_.U("uCorners"), 4, corners);
            glEnable(GL_BLEND);
            // Adds the sun's light to the sky's colour and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glDisable(GL_BLEND);
        }
        glDepthMask(GL_TRUE);
    }

    // The screen corners (strip order) of a quad holding the sun's disc, false when the disc
    // is behind the camera or off the screen.
    static bool SunCorners(const CameraDraw& d, const Vector3& sunDir, float out[8]) {
        // sunDirection is the way the light travels, so the sun itself is seen the opposite way.
        const Vector3 s = sunDir * -1.0f;  // towards the sun
        // A square in the plane touching the unit sphere at the sun holds every direction up
        // to this angle from it, and so the disc (0.053 rad across its soft rim).
        const float reach = std::tan(0.06f);
        // Any axis not parallel to s will do for the cross product. Near the vertical, up would
        // give almost zero length, so right is used there.
        Vector3 a = Vector3::Cross(s, std::fabs(s.y) < 0.9f ? Vector3::up() : Vector3::right());
        a = a.normalized();
        const Vector3 b = Vector3::Cross(s, a);
        const float tx = d.tanHalfFov * d.aspect, ty = d.tanHalfFov;
        const float signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 4; ++k) {
            // With z the distance ahead, dividing by z * tx maps the view's right edge to 1: for
            // tx = 1, a corner 0.5 to the right at z = 1 lands at 0.5.
            const Vector3 c = s + (a * signs[k][0] + b * signs[k][1]) * reach;
            const float z = Vector3::Dot(c, d.forward);
            if (z < 0.05f) return false;  // towards the side or behind: not on the screen
            out[2 * k] = Vector3::Dot(c, d.right) / (z * tx);
            out[2 * k + 1] = Vector3::Dot(c, d.up) / (z * ty);
            for (int i = 0; i < 2; ++i) {
                lo[i] = std::min(lo[i], out[2 * k + i]);
                hi[i] = std::max(hi[i], out[2 * k + i]);
            }
        }
        // Tests the corners' bounding box against the -1..1 screen square, so a disc partly over
        // the edge is still drawn.
        return lo[0] < 1 && hi[0] > -1 && lo[1] < 1 && hi[1] > -1;
    }

    // Returns the GL texture for a sprite name, or 0 when the library has no usable image; DrawUi
    // takes 0 as the sign to fall back to the atlas.
    GLuint SpriteTexture(const std::string& name) {
        const SpriteImage* img = SpriteLibrary::Shared().Find(name);
        if (!img || img->width <= 0 || img->height <= 0) return 0;
        Texture& t = textures_[name];
        // An unchanged version costs no upload. A new one refills the same texture name.
        if (t.id && t.version == img->version) return t.id;
        if (!t.id) glGenTextures(1, &t.id);
        t.version = img->version;
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, img->rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t.id;
    }

    struct Texture {
        GLuint id = 0;
        uint64_t version = 0;
    };

    SDL_Window* window_;
    SDL_GLContext ctx_;
    bool es_;
    // One corner of a placed piece: position, unit normal and colour, 28 bytes in all. The
    // attribute setup in Init reads these offsets, so both must change together.
    struct BatchVertex {
        float x, y, z, nx, ny, nz;
        uint8_t r, g, b, a;
    };
    Program mesh_, batch_, batchPixelFog_, batchPixelFogFlat_, sky_, sun_, ui_, uiSolid_;
    // The grid's indices are 16 bit, so (columns + 1) * (rows + 1) must not exceed 65536.
    static constexpr int kSkyColumns = 32, kSkyRows = 18;  // cells of the sky's grid
    GLuint skyIbo_ = 0;
    GLsizei skyCount_ = 0;
    GLuint batchVao_ = 0, batchVbo_ = 0, batchIbo_ = 0;
    std::vector<BatchVertex> batchVertices_;
    // A batched piece's kind: bits for drawn from both sides, fogged per pixel and (with
    // that) a flat face.
    static constexpr int kTwoSided = 1, kPixelFog = 2, kFlatLit = 4, kKinds = 8;
    // kindIndices_ gathers the slice being filled, one list per kind; CloseSlice moves them into
    // batchIndices_, which is what gets uploaded.
    std::vector<uint32_t> batchIndices_, kindIndices_[kKinds];
    // 36000 indices, that is 12000 triangles. Larger slices mean fewer draw calls, but the
    // rasteriser waits longer for its first work.
    static constexpr size_t kSliceIndices = 3 * 12000;
    struct Slice {
        size_t first;          // index
        size_t count[kKinds];  // indices of each kind, in kind order from `first`
    };
    std::vector<Slice> slices_;
    // One instance in the drawing order: an index into d.opaque and one into that group's
    // instances. Both hold for the BuildBatch call that filled them.
    struct Piece {
        float key;  // metres: distance plus reach
        uint32_t group, instance;
    };
    std::vector<Piece> order_;
    std::vector<uint8_t> signature_, lastSignature_;  // what the batch buffers hold
    std::vector<MeshPtr> batchMeshes_;
    int frameWidth_ = 0, frameHeight_ = 0;  // pixels the cameras draw into
    int windowWidth_ = 0, windowHeight_ = 0;
    bool scaled_ = false;  // the cameras draw into the smaller scene target this frame
    GLuint sceneFbo_ = 0, sceneBuffers_[2] = {0, 0};  // colour, depth
    int sceneTargetWidth_ = 0, sceneTargetHeight_ = 0;
    bool clearPending_ = false;  // the frame begun but not yet cleared
    bool batchReady_ = false;
    GLuint instanceVbo_ = 0, skyVao_ = 0, skyVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, atlas_ = 0;
    // Keyed by address, which a later mesh may reuse; the entry's weak pointer is what tells the
    // two apart.
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<std::string, Texture> textures_;
    std::vector<MeshInstance> instances_;
    MeshPtr disc_, quad_;
};

#if defined(__SANITIZE_ADDRESS__)
// The leak checker runs at exit, after the GL driver was unloaded with its context, and then
// cannot name (or suppress) the driver's own small leaks: keep loaded drivers in memory.
void PinGlDrivers() {
    // RTLD_NOLOAD finds a library that is already loaded rather than loading one, and
    // RTLD_NODELETE keeps it from being unloaded later. This therefore has to run once a context
    // has brought the driver in. Returning 0 lets the walk go on to the next library.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void PinGlDrivers() {}
#endif

}  // namespace

// Opens a window with a GL context, trying desktop GL 3.3 and then ES 3.0, and returns the first
// backend whose Init succeeds, or null. `error` and `windowOut` must not be null. After a failed
// first try *error keeps its message even if the second succeeds, so judge by the returned
// pointer.
std::unique_ptr<RenderBackend> CreateGlBackend(const GlBackendOptions& o, void** windowOut,
                                               std::string* error) {
    // The offscreen driver needs no display: an EGL context straight on the GPU driver.
    if (o.offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The hint is read while video starts, so it can go right after; a later start of SDL's video
    // then picks its driver normally.
    if (o.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
        *error = std::string("video: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (!o.hidden) flags |= SDL_WINDOW_RESIZABLE;
    struct Attempt {
        int profile, major, minor;
        bool es;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    // SKV_GLES=1 tries the phone profile first, to check the shared shader source on a desktop.
    const char* es = std::getenv("SKV_GLES");
    const bool esFirst = es && std::string(es) == "1";
    for (int k = 0; k < 2; ++k) {
        // With esFirst the order is turned round: k = 0 takes entry 1 and k = 1 takes entry 0.
        const Attempt& a = attempts[esFirst ? 1 - k : k];
        // Drops the previous attempt's settings. The attributes must be set before the window is
        // made, since SDL picks its pixel format from them.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!w) {
            *error = std::string("window: ") + SDL_GetError();
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(w);
        if (!ctx) {
            *error = std::string("context: ") + SDL_GetError();
            SDL_DestroyWindow(w);
            continue;
        }
        // The calls from here through Init act on the current context, including the swap
        // interval.
        SDL_GL_MakeCurrent(w, ctx);
        PinGlDrivers();
        SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
        // From here the backend owns the window and the context and destroys both itself.
        auto backend = std::make_unique<GlBackend>(w, ctx, a.es);
        if (!backend->Init(error)) {
            backend.reset();
            continue;
        }
        *windowOut = w;
        return backend;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

}  // namespace eng
