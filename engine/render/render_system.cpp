/*
 * Turns the world into one frame: each camera is culled, grouped and sorted into a CameraDraw,
 * with a CameraRenderRecord beside it, and the draws then go to the backend, followed by the UI.
 * Render drives the order: shadow placement first, then the cameras with their hooks, then the
 * backend calls, then a due screenshot, then Present. Without a backend the same walk fills only
 * the cheap part of the record, and lastFrame completes it on demand. The frame record, the shadow
 * placements and the reused draw list are shared by these steps.
 */
#include "engine/render/render_system.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera_render_hook.h"
#include "engine/render/gl_backend.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

namespace eng {

namespace {

// Whether a camera draws a renderer: it has a mesh, it is of the camera's world and its layer
// is one the camera sees.
bool Shows(const Camera& cam, const MeshRenderer& r, const World* world) {
    // The mesh test comes first because callers go on to use the mesh. Layer 3 with a mask of 8
    // gives (8 >> 3) & 1 = 1, so it is seen.
    return r.mesh && &r.world() == world && ((cam.cullingMask >> r.gameObject().layer()) & 1);
}

}  // namespace

RenderSettings& RenderSettings::Current() {
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* rs = e->GetSystem<RenderSystem>()) return rs->settings();
    // This is a separate object from any render system's settings: what is written here while no
    // system exists does not carry over to one created later.
    static RenderSettings fallback;
    return fallback;
}

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

bool FramesDrawn() {
    RenderSystem* rs = RenderSystem::Current();
    return rs && rs->drawsFrames();
}

bool RenderSystem::drawsFrames() const {
    // A waiting screenshot counts even before a backend exists, so effects keep doing their work
    // until the picture is taken.
    return backend_ || !screenshotFile_.empty() || !scheduledFile_.empty();
}

// Completes a headless record the first time it is read after a Render; later reads return it as
// it is. The shadows, renderer counts and UI reflect the world at the time of reading, not at the
// time of Render.
const FrameRecord& RenderSystem::lastFrame() {
    if (!recordPending_ || !engine_) return frame_;
    // Cleared before the work, since the counts below are added to the record: a second pass would
    // double them.
    recordPending_ = false;
    PlaceBlobShadows(*engine_);
    for (CameraRenderRecord& rec : frame_.cameras) {
        const Camera* cam = rec.camera.get();
        if (!cam) continue;
        // With build false the scratch draw is passed only to satisfy the signature; nothing is
        // written to it.
        CountBlobShadows(*cam, false, scratch_);
        for (MeshRenderer* r : RenderRegistry::Renderers())
            rec.renderersDrawn += Shows(*cam, *r, &engine_->world());
    }
    BuildUi(*engine_, false);
    return frame_;
}

RenderSystem::RenderSystem(RenderOptions options)
    : options_(std::move(options)), width_(options_.width), height_(options_.height) {
    if (width_ < 1 || height_ < 1) {
        LogWarning("Render size below one pixel: using 1280x720");
        width_ = 1280, height_ = 720;
    }
    if (!options_.headless) {
        GlBackendOptions go{width_,         height_,         options_.title,
                            options_.vsync, options_.hidden, false};
        std::string error;
        backend_ = CreateGlBackend(go, &window_, &error);
        // A failed context is not fatal: backend_ stays null and every later step takes its
        // headless path.
        if (!backend_) LogWarning("No window or GL context (" + error + "): rendering headless");
    }
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Shutdown(Engine&) {
    recordPending_ = false;  // the world it would be read from is going
    engine_ = nullptr;
    backend_.reset();  // GL objects go before the context
    window_ = nullptr;
}

std::string RenderSystem::backendDescription() const {
    return backend_ ? backend_->description() : std::string("headless");
}

void RenderSystem::WaitForGpu() {
    if (backend_) backend_->Finish();
}

// Derives the size of the 3D view from the platform's resolution. Started at 1920x1080 and lowered
// to 1280x720, the scale is 0.667, so a 1920 wide frame gets a 1280 wide scene.
void RenderSystem::UpdateSceneSize(Engine& engine) {
    // The frame-rate guard lowers the screen resolution by steps; the 3D view follows it by
    // the same fraction of the size the run started at (the HUD stays sharp at full size).
    const Platform::Resolution r = engine.platform().ScreenResolution();
    if (startResolution_.width <= 0) startResolution_ = r;
    // The smaller of the two ratios is used for both axes, which keeps the picture's proportions.
    // The 1.0 caps it: a resolution above the starting one never makes the scene larger than the
    // frame.
    float scale =
        std::min({1.0f, static_cast<float>(r.width) / static_cast<float>(startResolution_.width),
                  static_cast<float>(r.height) / static_cast<float>(startResolution_.height)});
    scale = std::max(scale, kMinSceneScale);
    sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    frame_.sceneWidth = sceneWidth_;
    frame_.sceneHeight = sceneHeight_;
}

void RenderSystem::SetSize(int w, int h) {
    // A size below one pixel is ignored and the previous one stays; a valid one is picked up by
    // the next Render.
    if (w < 1 || h < 1) return;
    width_ = w;
    height_ = h;
}

void RenderSystem::RequestScreenshot(std::filesystem::path file) {
    screenshotFile_ = std::move(file);
    // Turns true again only once the file is in place under its final name.
    screenshotWritten_ = false;
}

// Keeps the request apart from an immediate one until its time comes; Render then hands it to
// RequestScreenshot. A later call replaces a schedule still waiting.
void RenderSystem::RequestScreenshotAt(std::filesystem::path file, double atSeconds) {
    scheduledFile_ = std::move(file);
    scheduledAt_ = atSeconds;
    screenshotWritten_ = false;
}

int RenderSystem::AddCameraHooks(std::function<void(Camera&)> before,
                                 std::function<void(Camera&)> after) {
    hooks_.push_back({nextHookId_, std::move(before), std::move(after)});
    // The hook was stored with the id before the increment, so the value returned is the one
    // RemoveCameraHooks matches.
    return nextHookId_++;
}

void RenderSystem::RemoveCameraHooks(int id) {
    std::erase_if(hooks_, [id](const Hooks& h) { return h.id == id; });
}

// Creates a backend late, for a headless run that needs a screenshot. Once made it stays, so later
// frames are drawn too.
bool RenderSystem::EnsureOffscreenBackend() {
    if (backend_) return true;
    // One attempt per render system: creating a context is costly and a failure would otherwise be
    // repeated for each request.
    if (offscreenTried_) return false;
    offscreenTried_ = true;
    GlBackendOptions go{width_, height_, options_.title, false, true, true};
    std::string error;
    backend_ = CreateGlBackend(go, &window_, &error);
    if (!backend_) {
        // No surfaceless EGL here: a hidden window on the display, when there is one.
        go.offscreen = false;
        std::string second;
        backend_ = CreateGlBackend(go, &window_, &second);
        if (!backend_) error += "; " + second;
    }
    if (!backend_) LogWarning("Screenshot: no offscreen GL context (" + error + ")");
    return backend_ != nullptr;
}

void RenderSystem::Render(Engine& engine) {
    // The small tolerance lets a clock summed from fractional steps count as having reached the
    // time when rounding leaves it just short.
    if (!scheduledFile_.empty() && engine.clock().realtimeSinceStartup() >= scheduledAt_ - 1e-9) {
        RequestScreenshot(std::move(scheduledFile_));
        // A moved-from path has no guaranteed content; clearing it ensures the schedule fires
        // once.
        scheduledFile_.clear();
    }
    if (!screenshotFile_.empty() && !backend_) {
        if (!EnsureOffscreenBackend()) {
            LogWarning("Screenshot " + screenshotFile_.string() + " not written: no GL context");
            // Drops the request, or the warning would return each frame and drawsFrames would stay
            // true.
            screenshotFile_.clear();
        }
    }
    const bool draw = backend_ != nullptr;
    // Kept for lastFrame, which has no engine parameter.
    engine_ = &engine;
    UpdateSceneSize(engine);
    frame_.frame = engine.clock().frameCount();
    frame_.cameras.clear();
    frame_.blobShadows = 0;
    frame_.particles = 0;
    if (draw) backend_->BeginFrame(width_, height_, sceneWidth_, sceneHeight_);

    // Headless, the shadows' ground rays and the widget walk wait for someone to read the
    // record: a run without a display would otherwise spend most of its frame on them.
    recordPending_ = !draw;
    blobPlacements_.clear();
    frame_.blobPoints.clear();
    frame_.ui.Clear();
    // Placed once, before any camera, because the ground point does not depend on the viewer; each
    // camera then only filters and draws the placements.
    if (draw) PlaceBlobShadows(engine);
    effects_.clear();
    for (ParticleSystem* ps : ParticleSystem::Enabled())
        if (&ps->world() == &engine.world()) effects_.push_back(ps);
    // Only the count is reset. The CameraDraw entries stay, so their vectors keep the memory of
    // earlier frames.
    drawCount_ = 0;
    Camera::CollectAll(cameras_);
    for (Camera* cam : cameras_) {
        // Hooks run arbitrary code and may destroy the camera; the Ref tells, where the raw
        // pointer cannot.
        Ref<Camera> ref(cam);
        for (auto h : hooks_)
            if (h.before) h.before(*cam);
        if (!ref) continue;
        for (auto* hook : cam->gameObject().GetComponents<CameraRenderHook>())
            if (hook->isActiveAndEnabled()) hook->OnBeforeCameraRender(*cam);
        // Checked again after the hooks: a camera they destroyed or disabled must leave neither a
        // record nor a draw.
        if (!ref || !cam->isActiveAndEnabled()) continue;
        RenderCamera(engine, *cam, draw);
        for (auto* hook : cam->gameObject().GetComponents<CameraRenderHook>())
            if (hook->isActiveAndEnabled()) hook->OnAfterCameraRender(*cam);
        for (auto h : hooks_)
            if (h.after && ref) h.after(*cam);
    }
    // Needs the whole list, as a camera can only be hidden by a later one. That is why drawing
    // waits until all cameras have been built.
    MarkPaintedOver();
    // Record i and draw i belong to the same camera, because RenderCamera adds one of each per
    // call when building.
    if (draw)
        for (size_t i = 0; i < drawCount_; ++i)
            if (!frame_.cameras[i].paintedOver) backend_->DrawCamera(draws_[i]);
    if (draw)
        BuildUi(engine, true);
    else if (auto* in = engine.GetSystem<InputSystem>())
        in->ui().screenSize = {static_cast<float>(width_), static_cast<float>(height_)};
    if (draw) {
        backend_->DrawUi(frame_.ui, width_, height_);
        // Read back after the UI is drawn, so the picture includes it, and before Present, after
        // which the back buffer's content is no longer defined.
        if (!screenshotFile_.empty()) WriteScreenshot();
        backend_->Present();
    }
}

namespace {

// How far (pixels) a round piece drawn with fewer segments may stray from its true outline:
// below half a pixel the rasterised picture is the same but for single edge pixels.
constexpr float kLodPixels = 0.5f;

void FillInstance(MeshInstance& inst, const Vector3& t, const Quaternion& r, const Vector3& s,
                  const Color& c) {
    Matrix4 m = Matrix4::TRS(t, r, s);
    // The fourth row of an affine matrix is 0, 0, 0, 1, so it is left out of the instance data.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) inst.row[row][col] = m.at(row, col);
    inst.color = c;
}

void SortNearFirst(InstanceGroup& g) {
    if (g.instances.size() < 2) return;
    // Sorts indices instead of instances, so that one permutation can be applied to both lists:
    // distances 9, 2, 5 give the order 1, 2, 0.
    std::vector<uint32_t> order(g.instances.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return g.distances[a] < g.distances[b]; });
    std::vector<MeshInstance> sorted;
    std::vector<float> distances;
    sorted.reserve(order.size());
    distances.reserve(order.size());
    for (uint32_t i : order) {
        sorted.push_back(g.instances[i]);
        distances.push_back(g.distances[i]);
    }
    // Distances stay paired with their instances: the backend orders pieces across groups.
    g.instances.swap(sorted);
    g.distances.swap(distances);
}

}  // namespace

// Describes one camera's view. With build it fills the next CameraDraw with culled, grouped and
// sorted instances; without it only the record and the shadow and particle counts are made. It
// reads blobPlacements_ and effects_, which Render must have prepared for this frame.
void RenderSystem::RenderCamera(Engine& engine, Camera& cam, bool build) {
    CameraRenderRecord rec;
    rec.camera = &cam;
    rec.cameraName = cam.gameObject().name;
    rec.depth = cam.depth;
    rec.fieldOfView = cam.fieldOfView;
    rec.viewport = cam.viewport;
    rec.look = settings_;
    rec.clearFlags = cam.clearFlags;
    {
        ViewportRect v = cam.viewport;
        const int w = sceneWidth_, h = sceneHeight_;
        // The viewport is a fraction of the scene, not of the frame: x 0.5 and width 0.5 of a 1280
        // wide scene give vx 640 and vw 640.
        rec.vx = static_cast<int>(std::lround(std::clamp(v.x, 0.0f, 1.0f) * w));
        rec.vy = static_cast<int>(std::lround(std::clamp(v.y, 0.0f, 1.0f) * h));
        // At least one pixel, since the height divides in the aspect ratio below.
        rec.vw = std::max(1, static_cast<int>(std::lround(std::clamp(v.width, 0.0f, 1.0f) * w)));
        rec.vh = std::max(1, static_cast<int>(std::lround(std::clamp(v.height, 0.0f, 1.0f) * h)));
    }
    World* world = &engine.world();

    // Grow before taking the reference below, as emplace_back may move the entries.
    if (draws_.empty() || (build && drawCount_ == draws_.size())) draws_.emplace_back();
    CameraDraw& d = draws_[build ? drawCount_++ : 0];  // headless: the first, never drawn
    if (build) {
        d.opaque.clear();
        d.transparent.clear();
        d.blobs.clear();
        d.particles.clear();
        d.vx = rec.vx;
        d.vy = rec.vy;
        d.vw = rec.vw;
        d.vh = rec.vh;
        d.aspect = static_cast<float>(d.vw) / static_cast<float>(d.vh);
        d.viewProjection = cam.projectionMatrix(d.aspect) * cam.viewMatrix();
        d.position = cam.transform().position();
        Quaternion q = cam.transform().rotation();
        d.right = q * Vector3::right();
        d.up = q * Vector3::up();
        d.forward = q * Vector3::forward();
        // The clamp keeps half the angle short of 90 degrees, where the tangent has no finite
        // value. A field of view of 60 gives tan 30 = 0.577.
        d.tanHalfFov = std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
        d.clearFlags = cam.clearFlags;
        d.background = cam.backgroundColor;
        d.look = settings_;
        Light* sun = settings_.sun.get();
        // A chosen sun that is switched off is treated like none, so the search below may find
        // another light.
        if (sun && !sun->isActiveAndEnabled()) sun = nullptr;
        if (!sun)
            for (Light* l : RenderRegistry::Lights())
                if (l->isActiveAndEnabled() && &l->world() == world) {
                    sun = l;
                    break;
                }
        if (sun) {
            d.sunDirection = sun->transform().forward();
            Color c = sun->color;
            // Intensity is multiplied in here; the draw has no field of its own for it.
            d.sunColor = {c.r * sun->intensity, c.g * sun->intensity, c.b * sun->intensity, 1};
        } else {
            d.sunDirection = Vector3{0, -1, 0};
            d.sunColor = Color::black();
        }
    }

    // Frustum planes (world space) for culling by bounding sphere: left, right, bottom, top
    // and far, each as (normal pointing inside, offset).
    struct Plane {
        Vector3 n;
        float d;
    };
    // There is no near plane: the four side planes meet at the camera, so a point behind it
    // already fails at least one of them.
    Plane planes[5];
    if (build) {
        float ty = d.tanHalfFov, tx = d.tanHalfFov * d.aspect;
        // Builds a plane through the camera from a direction along its edge and an axis lying in
        // it. Looking along +Z with tx 1, the left edge is (-1, 0, 1); crossed with -up it gives
        // (1, 0, 1), which points into the view. Swapping the axis sign would turn the plane
        // inside out.
        auto side = [&](Vector3 edgeDir, Vector3 axis) {
            Vector3 n = Vector3::Cross(edgeDir, axis).normalized();
            return Plane{n, -Vector3::Dot(n, d.position)};
        };
        planes[0] = side((d.forward - d.right * tx), d.up * -1.0f);
        planes[1] = side((d.forward + d.right * tx), d.up);
        planes[2] = side((d.forward - d.up * ty), d.right);
        planes[3] = side((d.forward + d.up * ty), d.right * -1.0f);
        // Reduces to far distance minus depth. With far at 500, a centre at depth 510 gives -10,
        // so it is culled unless its radius is at least 10.
        planes[4] = {d.forward * -1.0f, Vector3::Dot(d.forward, d.position) +
                                            std::max(cam.farClipPlane, cam.nearClipPlane)};
    }

    // Pixels across the view per metre of a sight line, one metre ahead (round pieces drawn
    // coarser while their error stays within kLodPixels).
    const float focalPixels = build ? 0.5f * static_cast<float>(d.vh) / d.tanHalfFov : 0;
    const float nearPlane = std::max(cam.nearClipPlane, 0.01f);
    // Group by mesh so each mesh is one instanced draw.
    std::map<const Mesh*, size_t> opaqueIndex, transparentIndex;
    // Headless the record's count of renderers is made when it is read.
    static const std::vector<MeshRenderer*> kNone;
    for (MeshRenderer* r : build ? RenderRegistry::Renderers() : kNone) {
        if (!Shows(cam, *r, world)) continue;
        // Counted before frustum culling, so the number agrees with what lastFrame counts for a
        // headless frame.
        ++rec.renderersDrawn;
        Transform& t = r->transform();
        Vector3 pos = t.position(), scale = t.lossyScale();
        Quaternion rot = t.rotation();
        Vector3 centre;
        float radius;
        r->mesh->BoundingSphere(&centre, &radius);
        Vector3 wc = pos + rot * Vector3::Scale(centre, scale);
        // Scaling by the largest axis keeps the sphere around the mesh under uneven scale: radius
        // 0.5 at scale (1, 3, 1) becomes 1.5. The absolute values cover mirrored pieces.
        float wr = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        bool outside = false;
        for (const Plane& p : planes)
            if (Vector3::Dot(p.n, wc) + p.d < -wr) {
                outside = true;
                break;
            }
        if (outside) continue;
        const MeshPtr* mesh = &r->mesh;
        if (!r->mesh->lods().empty()) {
            // Off the view's axis a sight line meets the screen slanted: a shift across it
            // covers distance / depth^2 times more pixels than straight ahead.
            Vector3 rel = wc - d.position;
            // Measured to the near side of the sphere, where the error looks largest, and held at
            // the near plane so the division below stays finite when the camera is inside it.
            float depth = std::max(Vector3::Dot(rel, d.forward) - wr, nearPlane);
            float dist = std::max(rel.magnitude() - wr, depth);
            float pixelsPerMetre = focalPixels * dist / (depth * depth);
            float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            // Converts the pixel limit into the mesh's own units. With 624 focal pixels and the
            // near side 50 m straight ahead, a metre covers 12.5 pixels, so 0.04 m of error is
            // allowed at scale 1 and half that at scale 2.
            float allowed = kLodPixels / (pixelsPerMetre * std::max(maxScale, 1e-6f));
            // A null result means no coarser version is good enough, and the full mesh stays.
            if (const MeshLod* lod = r->mesh->LodFor(allowed)) mesh = &lod->mesh;
        }
        // Alpha a hair below 1 still counts as opaque, so rounding in a colour does not move a
        // piece to the blended list.
        bool see = r->color.a < 0.999f;
        auto& index = see ? transparentIndex : opaqueIndex;
        auto& groups = see ? d.transparent : d.opaque;
        // Keyed by the mesh chosen above, so one mesh at two levels of detail makes two groups.
        // The map stores an index because groups may move in memory as the vector grows.
        auto [it, fresh] = index.try_emplace(mesh->get(), groups.size());
        if (fresh) groups.push_back({*mesh, {}, {}, 0});
        auto& g = groups[it->second];
        g.instances.emplace_back();
        FillInstance(g.instances.back(), pos, rot, scale, r->color);
        float dist = Vector3::Distance(wc, d.position);
        g.distances.push_back(dist);
        g.largest = std::max(g.largest, wr);
    }
    if (build) {
        // Near to far within a group and small pieces before the big ground: what is in
        // front is drawn first, so hidden fragments fail the depth test before shading.
        for (auto& g : d.opaque) SortNearFirst(g);
        // Stable, so groups of equal size keep the order in which they were first met.
        std::stable_sort(
            d.opaque.begin(), d.opaque.end(),
            [](const InstanceGroup& a, const InstanceGroup& b) { return a.largest < b.largest; });
        // See-through pieces far to near, so they blend over what is behind them.
        for (auto& g : d.transparent) {
            SortNearFirst(g);
            std::reverse(g.instances.begin(), g.instances.end());
        }
    }

    CountBlobShadows(cam, build, d);

    // Particles as camera-facing quads, far ones first so they blend over each other.
    for (ParticleSystem* ps : effects_) {
        // The enabled state is tested again because effects_ was filled before the camera hooks
        // ran.
        if (!ps->isActiveAndEnabled() || !((cam.cullingMask >> ps->gameObject().layer()) & 1))
            continue;
        // Added per camera and before the invisible ones are skipped: a system of 50 particles
        // seen by two cameras counts 100.
        frame_.particles += static_cast<int>(ps->particles().size());
        if (!build) continue;
        for (const Particle& p : ps->particles()) {
            if (p.color.a <= 0 || p.size <= 0) continue;
            MeshInstance inst{};
            // Only the size and, in the last column, the position are set. The instance carries no
            // rotation, unlike those from FillInstance.
            inst.row[0][0] = p.size;
            inst.row[1][1] = p.size;
            inst.row[0][3] = p.position.x;
            inst.row[1][3] = p.position.y;
            inst.row[2][3] = p.position.z;
            inst.color = p.color;
            d.particles.push_back(inst);
        }
    }
    if (build && d.particles.size() > 1) {
        auto depth = [&](const MeshInstance& m) {
            // Depth along the view direction, not distance: camera-facing quads lie in planes
            // across that direction, so this decides which one is in front.
            return Vector3::Dot(Vector3{m.row[0][3], m.row[1][3], m.row[2][3]} - d.position,
                                d.forward);
        };
        std::sort(
            d.particles.begin(), d.particles.end(),
            [&](const MeshInstance& a, const MeshInstance& b) { return depth(a) > depth(b); });
    }

    frame_.cameras.push_back(std::move(rec));
}

// Counts the placed shadows this camera sees and, with build, adds each as a flattened disc to the
// draw. PlaceBlobShadows must have run first.
void RenderSystem::CountBlobShadows(const Camera& cam, bool build, CameraDraw& d) {
    for (const BlobPlacement& bp : blobPlacements_) {
        BlobShadow* b = bp.blob;
        if (!b->isActiveAndEnabled() || !((cam.cullingMask >> b->gameObject().layer()) & 1))
            continue;
        ++frame_.blobShadows;
        if (!build) continue;
        // Fades with height: 1 m above the ground with a maxDistance of 4 leaves 0.75 of the
        // opacity. The lower bound avoids dividing by zero.
        float fade = 1.0f - bp.distance / std::max(b->maxDistance, 0.01f);
        // Lie flat on the ground, turned with the object's heading.
        Vector3 fwd = b->transform().forward();
        // Removing the part along the normal lays the heading into the ground plane. An object
        // facing straight into the ground has nothing left, and the next line substitutes the
        // world's forward.
        fwd = (fwd - bp.normal * Vector3::Dot(fwd, bp.normal)).normalized();
        if (fwd.sqrMagnitude() < 1e-6f) fwd = Vector3::forward();
        Quaternion rot = Quaternion::LookRotation(fwd, bp.normal);
        d.blobs.emplace_back();
        // The 3 cm lift keeps the disc from fighting the ground for the same depth values. It is
        // 1.3 times longer along the heading than across.
        FillInstance(d.blobs.back(), bp.point + bp.normal * 0.03f, rot,
                     {b->radius, 1, b->radius * 1.3f}, {0, 0, 0, b->opacity * fade});
    }
}

// A camera whose every pixel a later one paints anew (its clear covers the view: the sky or a
// plain colour) would be drawn for nothing: during the level's opening fly-by the player
// camera sits under the fly-by camera, which would double the frame's pixel work.
void RenderSystem::MarkPaintedOver() {
    // True when the later camera clears colour and its rectangle contains the earlier one: 0 to
    // 1280 contains 640 to 1280. Other clear modes leave earlier pixels visible, so they do not
    // count.
    auto paintsOver = [](const CameraRenderRecord& later, const CameraRenderRecord& r) {
        return (later.clearFlags == CameraClearFlags::Skybox ||
                later.clearFlags == CameraClearFlags::SolidColor) &&
               later.vx <= r.vx && later.vy <= r.vy && later.vx + later.vw >= r.vx + r.vw &&
               later.vy + later.vh >= r.vy + r.vh;
    };
    auto& cams = frame_.cameras;
    for (size_t i = 0; i < cams.size(); ++i)
        for (size_t j = i + 1; j < cams.size() && !cams[i].paintedOver; ++j)
            cams[i].paintedOver = paintsOver(cams[j], cams[i]);
}

// Finds the ground point and normal under each enabled shadow of this world. A groundProbe takes
// precedence over physics, and with neither the ground is assumed at fallbackHeight below, facing
// up. A shadow with no ground found gets no placement.
void RenderSystem::PlaceBlobShadows(Engine& engine) {
    blobPlacements_.clear();
    frame_.blobPoints.clear();
    PhysicsSystem* physics = Physics::Current();
    for (BlobShadow* b : RenderRegistry::BlobShadows()) {
        if (!b->isActiveAndEnabled() || &b->world() != &engine.world()) continue;
        BlobPlacement bp{b, {}, Vector3::up(), 0};
        Vector3 from = b->transform().position();
        if (groundProbe) {
            if (!groundProbe(from, b->maxDistance, &bp.point, &bp.normal)) continue;
        } else if (physics) {
            // The first solid surface below that is not the vehicle itself.
            const Transform& root = b->transform().root();
            bool found = false;
            for (const RaycastHit& hit : Physics::RaycastAll(from, Vector3::down(), b->maxDistance,
                                                             LayerMask::kDefaultRaycastLayers,
                                                             QueryTriggerInteraction::Ignore)) {
                Transform* t = hit.transform();
                // The ray starts within the object's own hierarchy, so hits on its root or
                // anything under it are passed over; otherwise the shadow could land on the
                // object.
                if (t && (t == &root || t->IsChildOf(root))) continue;
                bp.point = hit.point;
                bp.normal = hit.normal;
                found = true;
                break;
            }
            if (!found) continue;
        } else {
            bp.point = from - Vector3{0, b->fallbackHeight, 0};
        }
        bp.distance = Vector3::Distance(from, bp.point);
        // The probe and the fallback height may give a point beyond the range. Dropping it here
        // also keeps the fade from going negative.
        if (bp.distance > b->maxDistance) continue;
        blobPlacements_.push_back(bp);
        frame_.blobPoints.push_back(bp.point);
    }
}

// Rebuilds the frame's UI list at full frame size, not scene size. Render asks for geometry to
// draw; lastFrame passes false, as it needs only the record.
void RenderSystem::BuildUi(Engine& engine, bool geometry) {
    UiSelectionState sel;
    if (auto* in = engine.GetSystem<InputSystem>()) {
        in->ui().screenSize = {static_cast<float>(width_), static_cast<float>(height_)};
        // Without an input system the selection stays at its default state.
        sel = in->ui().selectionState();
    }
    BuildUiDrawList(engine.world(), {static_cast<float>(width_), static_cast<float>(height_)}, sel,
                    geometry, frame_.ui);
}

void RenderSystem::WriteScreenshot() {
    std::filesystem::path file = screenshotFile_;
    // Cleared before anything can fail, so one request makes one attempt; each early return below
    // leaves screenshotWritten_ false.
    screenshotFile_.clear();
    std::vector<uint8_t> rgba;
    if (!backend_->ReadPixels(width_, height_, rgba)) {
        LogWarning("Screenshot " + file.string() + ": reading the frame failed");
        return;
    }
    std::error_code ec;
    // A failure to create the folder is not reported here: the write below then fails and logs it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Write beside, then rename: a reader never sees half a picture.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    // A low level trades a larger file for a shorter pause in the frame.
    stbi_write_png_compression_level = 1;
    // The last argument is the bytes per row: 1280 pixels of four bytes make 5120.
    if (!stbi_write_png(tmp.string().c_str(), width_, height_, 4, rgba.data(), width_ * 4)) {
        LogWarning("Screenshot " + file.string() + ": cannot write the file");
        return;
    }
    // On success this also resets ec, so an error left by the folder creation is not mistaken for
    // a failed rename.
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        LogWarning("Screenshot " + file.string() + ": " + ec.message());
        return;
    }
    screenshotWritten_ = true;
    LogInfo("Screenshot written: " + file.string());
}

}  // namespace eng
