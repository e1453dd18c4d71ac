/*
 * Capture turns a live world or a UI draw list into plain Frame records, and Renderer replays
 * those records through OpenGL. Pieces name their meshes by index into the Capture's `meshes`, so
 * frames and that list belong together, and the list has to outlive the drawing. The order is
 * Open, then Prepare with the whole set of frames, then Draw by frame number, then Close or the
 * destructor. Vertices are moved to world space on the CPU, so the shader needs only the view's
 * matrix and pieces with different transforms can share a draw call.
 */
#pragma once
// The render benchmarks' baseline: the same frames as the game drew them (every mesh placed
// where it stood, seen from the same cameras, at the same resolution), drawn by the least a
// renderer can do: one vertex buffer, flat colours, no light, fog, sky, culling or HUD, one
// draw call per camera. What the game's renderer costs beyond that is its own.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/ui/ui_draw_list.h"

namespace minimal {

// A mesh where it stood: index into the capture's meshes, the model matrix's top three rows
// and the colour.
struct Piece {
    uint32_t mesh = 0;
    float row[3][4] = {};
    uint8_t rgba[4] = {};
    // A bytewise order, good only for keying sets and maps. It relies on the struct having no
    // padding: 4 + 48 + 4 = 56 bytes, all of them set. Floats compare by their bits, so 0 and -0
    // make two different pieces.
    bool operator<(const Piece& o) const { return std::memcmp(this, &o, sizeof *this) < 0; }
    bool operator==(const Piece& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

struct View {
    eng::Matrix4 viewProjection;
    int vx = 0, vy = 0, vw = 1, vh = 1;  // viewport, pixels
};

// Each view draws the same pieces; nothing ties a piece to one camera.
struct Frame {
    std::vector<View> views;
    std::vector<Piece> pieces;
};

// Takes down what a world shows: its enabled cameras and every enabled mesh renderer at full
// detail (no stand-ins), as the game's render system would see them this frame.
class Capture {
public:
    std::vector<eng::MeshPtr> meshes;

    Frame Take(eng::World& world, int width, int height) {
        Frame f;
        for (eng::Camera* cam : eng::Camera::allCameras()) {
            if (!cam->isActiveAndEnabled()) continue;
            View v;
            const eng::ViewportRect& r = cam->viewport;
            v.vx = static_cast<int>(std::clamp(r.x, 0.0f, 1.0f) * static_cast<float>(width));
            v.vy = static_cast<int>(std::clamp(r.y, 0.0f, 1.0f) * static_cast<float>(height));
            // At least one pixel each way, so the aspect below never divides by zero. A width of
            // 0.5 on a 1280-pixel screen gives 640.
            v.vw = std::max(
                1, static_cast<int>(std::clamp(r.width, 0.0f, 1.0f) * static_cast<float>(width)));
            v.vh = std::max(
                1, static_cast<int>(std::clamp(r.height, 0.0f, 1.0f) * static_cast<float>(height)));
            const float aspect = static_cast<float>(v.vw) / static_cast<float>(v.vh);
            v.viewProjection = cam->projectionMatrix(aspect) * cam->viewMatrix();
            f.views.push_back(v);
        }
        for (eng::MeshRenderer* r : eng::RenderRegistry::Renderers()) {
            if (!r->mesh || &r->world() != &world || !r->isActiveAndEnabled()) continue;
            Piece p;
            // Renderers sharing a mesh share one entry: try_emplace leaves a known mesh's index
            // alone, and only a new one is appended, at the index just recorded for it.
            auto [it, fresh] = index_.try_emplace(r->mesh.get(), meshes.size());
            if (fresh) meshes.push_back(r->mesh);
            p.mesh = static_cast<uint32_t>(it->second);
            const eng::Transform& t = r->transform();
            eng::Matrix4 m = eng::Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
            // The bottom row is left out: Place treats these as affine transforms, with the
            // translation in column 3.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col) p.row[row][col] = m.at(row, col);
            const float c[4] = {r->color.r, r->color.g, r->color.b, r->color.a};
            // Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 127.5 + 0.5 =
            // 128, and 1 becomes 255.
            for (int k = 0; k < 4; ++k)
                p.rgba[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            f.pieces.push_back(p);
        }
        return f;
    }

    // A HUD's triangles as one flat piece, seen straight on at the screen's size.
    Frame TakeUi(const eng::UiDrawList& ui, int width, int height) {
        auto mesh = std::make_shared<eng::Mesh>();
        // No vertex sharing here: each run of three UI vertices is a triangle, so the indices
        // simply count 0, 1, 2 and on.
        for (const eng::UiVertex& v : ui.vertices) {
            mesh->indices.push_back(static_cast<uint32_t>(mesh->vertices.size()));
            mesh->vertices.push_back({v.x, v.y, 0});
        }
        Frame f;
        View v;
        v.vw = width;
        v.vh = height;
        eng::Matrix4& m = v.viewProjection;
        // Maps pixels to clip space: x = 0 goes to -1 and x = width to 2 - 1 = 1, likewise for y,
        // with y = 0 at the bottom edge of the viewport.
        m.at(0, 0) = 2.0f / static_cast<float>(width);
        m.at(0, 3) = -1;
        m.at(1, 1) = 2.0f / static_cast<float>(height);
        m.at(1, 3) = -1;
        m.at(2, 2) = 0;
        f.views.push_back(v);
        Piece p;
        // Every call appends a mesh of its own and leaves `index_` alone; Take still numbers
        // correctly afterwards because it counts from the size of `meshes`.
        p.mesh = static_cast<uint32_t>(meshes.size());
        p.row[0][0] = p.row[1][1] = p.row[2][2] = 1;
        p.rgba[0] = p.rgba[1] = p.rgba[2] = p.rgba[3] = 255;
        meshes.push_back(mesh);
        f.pieces.push_back(p);
        return f;
    }

private:
    // Keyed by address, which stays unique because `meshes` holds on to every mesh entered here.
    std::map<const eng::Mesh*, size_t> index_;
};

// Its own window and context, made as the game makes its own (SDL's offscreen driver when
// there is no display). Open after the game's renderer is gone.
class Renderer {
public:
    ~Renderer() { Close(); }

    // On failure fills `error` and returns false, leaving whatever was already made for Close to
    // release.
    bool Open(int width, int height, std::string* error) {
        width_ = width;
        height_ = height;
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("video: ") + SDL_GetError();
            return false;
        }
        // Set as soon as the subsystem is up, so Close balances the init even if a later step
        // fails.
        video_ = true;
        // Attributes are global to SDL, so those set for an earlier window would otherwise carry
        // over into this one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            *error = std::string("window: ") + SDL_GetError();
            return false;
        }
        ctx_ = SDL_GL_CreateContext(window_);
        if (!ctx_) {
            *error = std::string("context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, ctx_);
        // No waiting for the display's refresh, which would otherwise cap the frame times.
        SDL_GL_SetSwapInterval(0);
        const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
        const char* fs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";
        program_ = glCreateProgram();
        for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            glAttachShader(program_, s);
            // Only marks the shader for deletion: it lives on while attached and goes with the
            // program.
            glDeleteShader(s);
        }
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        // Compile errors surface here too, since a program with an uncompiled shader can't link.
        if (!linked) {
            *error = "the minimal renderer's shaders did not link";
            return false;
        }
        viewProj_ = glGetUniformLocation(program_, "uViewProj");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        return true;
    }

    // Puts the pieces every frame shows in the same place into the buffers once; the others
    // are placed and uploaded again in each frame that shows them.
    void Prepare(const std::vector<Frame>& frames, const std::vector<eng::MeshPtr>& meshes) {
        // Borrowed, not copied. Place reads through it here and again in each Draw.
        meshes_ = &meshes;
        std::map<Piece, size_t> seen;  // frames showing each piece
        for (const Frame& f : frames) {
            // Counted once per frame however often it repeats there; otherwise a piece drawn twice
            // in one of two frames would reach a count of 2 and pass for fixed.
            std::set<Piece> unique(f.pieces.begin(), f.pieces.end());
            for (const Piece& p : unique) ++seen[p];
        }
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        size_t mostMoving = 0;
        std::set<Piece> fixed;
        for (auto& [p, n] : seen)
            if (n == frames.size()) fixed.insert(p);
        moving_.clear();
        for (const Frame& f : frames) {
            std::vector<Piece> m;
            for (const Piece& p : f.pieces)
                if (!fixed.count(p)) m.push_back(p);
            size_t v = 0, i = 0;
            for (const Piece& p : m) {
                v += meshes[p.mesh]->vertices.size();
                i += meshes[p.mesh]->indices.size();
            }
            // Vertex and index bytes summed, for the worst frame. The sum is used as the spare
            // room in both buffers, so it is more than either needs.
            mostMoving = std::max(mostMoving, v * sizeof(Vertex) + i * 4);
            moving_.push_back(std::move(m));
        }
        for (const Piece& p : fixed) Place(p, vertices, indices);
        fixedVertices_ = vertices.size();
        fixedIndices_ = indices.size();
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Room behind the fixed pieces for the most that moves in any one frame.
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex) + mostMoving, nullptr,
                     GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertices.size() * sizeof(Vertex), vertices.data());
        // The vertex array object remembers this binding, so it must be bound first; Draw then
        // gets the index buffer back just by binding `vao_`.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 4 + mostMoving, nullptr,
                     GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indices.size() * 4, indices.data());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        // Normalised: a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, rgba)));
        glBindVertexArray(0);
    }

    // Draws frame `i` of those prepared and shows it.
    void Draw(const std::vector<Frame>& frames, size_t i) {
        scratchVertices_.clear();
        scratchIndices_.clear();
        for (const Piece& p : moving_[i]) Place(p, scratchVertices_, scratchIndices_);
        // Place numbered these from 0, but they land behind the fixed vertices: with 1,000 fixed,
        // index 5 becomes 1,005.
        for (uint32_t& k : scratchIndices_) k += static_cast<uint32_t>(fixedVertices_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferSubData(GL_ARRAY_BUFFER, fixedVertices_ * sizeof(Vertex),
                        scratchVertices_.size() * sizeof(Vertex), scratchVertices_.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, fixedIndices_ * 4, scratchIndices_.size() * 4,
                        scratchIndices_.data());
        glViewport(0, 0, width_, height_);
        // A clear ignores the viewport but obeys the scissor, so the scissor must be off for the
        // whole window to be cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.4f, 0.6f, 0.8f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so a HUD's triangles, all at one depth, cover each other in list
        // order.
        glDepthFunc(GL_LEQUAL);
        glUseProgram(program_);
        // Fixed and moving indices lie back to back, so one range covers both and stops short of
        // anything left over from a longer frame.
        const GLsizei count = static_cast<GLsizei>(fixedIndices_ + scratchIndices_.size());
        for (const View& v : frames[i].views) {
            glViewport(v.vx, v.vy, v.vw, v.vh);
            glUniformMatrix4fv(viewProj_, 1, GL_FALSE, v.viewProjection.m);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        }
        // The offscreen context's swap does nothing: without a flush the next frame's clear
        // could drop this one undrawn.
        glFlush();
        SDL_GL_SwapWindow(window_);
    }

    // Draw only flushes; this blocks until the GPU is done, so a timing meant to include its work
    // has to call it.
    void Finish() { glFinish(); }

    // Can be called twice, or after a failed Open. The order matters: GL objects need the context,
    // the context needs its window, and the window needs the video subsystem.
    void Close() {
        if (ctx_) {
            GLuint b[] = {vbo_, ibo_};
            glDeleteBuffers(2, b);
            glDeleteVertexArrays(1, &vao_);
            glDeleteProgram(program_);
            SDL_GL_DeleteContext(ctx_);
            ctx_ = nullptr;
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_ = false;
    }

private:
    // 16 bytes, the stride that Prepare declares to OpenGL.
    struct Vertex {
        float x, y, z;
        uint8_t rgba[4];
    };

    // Appends the piece's mesh in world space. Indices are shifted by the vertices already in the
    // list: with 100 there, triangle 0, 1, 2 becomes 100, 101, 102.
    void Place(const Piece& p, std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
        const eng::Mesh& m = *(*meshes_)[p.mesh];
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        const float(*r)[4] = p.row;
        for (const eng::Vector3& v : m.vertices)
            vertices.push_back({r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z + r[0][3],
                                r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z + r[1][3],
                                r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z + r[2][3],
                                {p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]}});
        const size_t nv = m.vertices.size();
        // Leftover indices short of a triangle are dropped, as is any triangle pointing past its
        // own mesh, which after the shift would pick up another piece's vertices.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            if (m.indices[i] < nv && m.indices[i + 1] < nv && m.indices[i + 2] < nv)
                indices.insert(indices.end(), {base + m.indices[i], base + m.indices[i + 1],
                                               base + m.indices[i + 2]});
    }

    int width_ = 0, height_ = 0;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext ctx_ = nullptr;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint viewProj_ = -1;
    const std::vector<eng::MeshPtr>* meshes_ = nullptr;
    // One list per prepared frame, in the same order: the pieces not in the fixed part.
    std::vector<std::vector<Piece>> moving_;
    size_t fixedVertices_ = 0, fixedIndices_ = 0;
    // Kept between draws so their storage is reused rather than allocated each frame.
    std::vector<Vertex> scratchVertices_;
    std::vector<uint32_t> scratchIndices_;
};

}  // namespace minimal
