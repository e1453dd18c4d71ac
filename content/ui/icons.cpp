/*
 * Describes each icon as a stack of coloured shapes and turns the stack into RGBA pixels. A Shape
 * is a point test that carries its own numbers, so shapes can be joined, moved and scaled before
 * anything is drawn. Designs lists the pictures, RegisterIcons hands the sprite library one
 * painter for each, and a painter calls Paint when it runs. IconNames reads its names from the
 * same list, so a design added there is both registered and named.
 */
#include "content/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/color.h"
#include "engine/ui/sprite_library.h"

namespace icons {

namespace {

// A shape in the icon's own square: x to the right, y up, both in [-1, 1].
using Shape = std::function<bool(float x, float y)>;

// One colour laid over the points its shape covers. In a list of layers the first lies at the
// bottom.
struct Layer {
    Shape inside;
    eng::Color colour;
};

constexpr int kSize = 128;   // pixels a side; the UI scales pictures to the widget
constexpr int kSamples = 4;  // per pixel and axis, for smooth edges

// Paints the layers in order, each covering what is under it. A picture wider than high
// keeps y in [-1, 1] and widens x to [-width / height, width / height].
eng::SpriteImage Paint(const std::vector<Layer>& layers, int width = kSize, int height = kSize) {
    eng::SpriteImage img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<size_t>(width * height * 4), 0);
    // Widening x by the aspect keeps circles round: a 160 by 112 picture runs from about -1.43 to
    // 1.43 in x while y stays within -1 to 1.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sum over the samples
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit in the middle of the 4 by 4 cells of a pixel. In a 128 pixel
                    // square the first one is 0.125 pixels in, at x = -0.998.
                    const float x =
                        (((static_cast<float>(px) + (sx + 0.5f) / kSamples) / width) * 2 - 1) *
                        aspect;
                    // Rows are stored from the top down while y points up, hence the flip.
                    const float y =
                        1 - ((static_cast<float>(py) + (sy + 0.5f) / kSamples) / height) * 2;
                    // Goes from the top layer down and stops at the first hit, so a sample takes
                    // exactly one colour. The alpha of a layer's colour is not read: a hit counts
                    // as fully opaque.
                    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
                        if (it->inside(x, y)) {
                            r += it->colour.r, g += it->colour.g, b += it->colour.b;
                            a += 1;
                            break;
                        }
                }
            uint8_t* p = &img.rgba[static_cast<size_t>((py * width + px) * 4)];
            const float n = kSamples * kSamples;
            const auto byte = [](float v) {
                // Adding a half before the cast rounds to the nearest step, where the cast alone
                // would cut off the fraction.
                return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            // Straight alpha: the colour of the covered samples, the coverage as alpha.
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            // Alpha is the share of the samples that hit a layer: 8 of 16 give 0.5, stored as 128.
            // The colour above was divided by the hits alone, so a half-covered edge pixel does
            // not turn darker.
            p[3] = byte(a / n);
        }
    return img;
}

// Compares squared distances, which spares a square root. Points on the rim count as inside.
Shape Circle(float cx, float cy, float radius) {
    return [=](float x, float y) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// Both rims belong to the ring. The hole is simply not covered, so lower layers show through it.
Shape Ring(float cx, float cy, float outer, float inner) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

// An axis-aligned box with rounded corners.
Shape Box(float cx, float cy, float halfW, float halfH, float corner = 0) {
    return [=](float x, float y) {
        // How far the point lies beyond the inner box, which is the box shrunk by the corner
        // radius; zero along the straight sides. Only near a corner are both above zero. With half
        // sizes 0.62 and 0.4 and corner 0.08, the point (0.61, 0.39) gives 0.07 twice, and 0.0098
        // exceeds 0.0064, so it is cut off.
        const float dx = std::max(std::abs(x - cx) - (halfW - corner), 0.0f);
        const float dy = std::max(std::abs(y - cy) - (halfH - corner), 0.0f);
        return std::abs(x - cx) <= halfW && std::abs(y - cy) <= halfH &&
               dx * dx + dy * dy <= corner * corner;
    };
}

// A thick line from (x0, y0) to (x1, y1) with round ends.
Shape Stroke(float x0, float y0, float x1, float y1, float halfWidth) {
    return [=](float x, float y) {
        const float vx = x1 - x0, vy = y1 - y0;
        // The place along the line nearest to the point, 0 at the start and 1 at the end. The
        // clamp makes points past an end measure from that end, which rounds it. The two ends must
        // differ, or this divides by zero.
        const float t =
            std::clamp(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        const float dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
        return dx * dx + dy * dy <= halfWidth * halfWidth;
    };
}

// A closed polygon, even-odd rule.
Shape Polygon(std::vector<std::pair<float, float>> points) {
    return [points = std::move(points)](float x, float y) {
        bool in = false;
        // j trails i by one and starts at the last point, which closes the outline without
        // repeating the first point. An empty list never enters the loop and covers nothing.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // Flips for each edge crossed by a ray going right from the point, so an odd number of
            // crossings means inside. The first test also rules out level edges, whose height
            // difference of zero would be the divisor.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

Shape StarShape(float outer, float inner) {
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 10; ++i) {
        const float angle =
            std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.emplace_back(r * std::cos(angle), r * std::sin(angle) - 0.04f);
    }
    return Polygon(std::move(points));
}

// Joins shapes into one, so that they can share a single layer and colour. An empty list covers
// nothing.
Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](float x, float y) {
        return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
    };
}

// Moves the tested point instead of the shape: the shift is undone first, then the scale, which
// therefore works around the shape's own origin. With dx 0.2 and scale 0.5, x = 0.7 is tested at
// 1. The scale must not be zero.
Shape Shifted(Shape s, float dx, float dy, float scale = 1) {
    return [=](float x, float y) { return s((x - dx) / scale, (y - dy) / scale); };
}

// A side view of a small car, facing right.
Shape CarShape() {
    return Union({Box(0, -0.12f, 0.85f, 0.22f, 0.1f),
                  Polygon({{-0.45f, 0.08f}, {-0.28f, 0.42f}, {0.3f, 0.42f}, {0.55f, 0.08f}})});
}

eng::Color Rgb(int r, int g, int b) {
    return eng::Color::FromBytes(r, g, b);
}

const eng::Color kGold = Rgb(255, 200, 40);
const eng::Color kGoldDark = Rgb(190, 120, 10);
const eng::Color kWhite = Rgb(255, 255, 255);
const eng::Color kInk = Rgb(40, 44, 60);
const eng::Color kGrey = Rgb(120, 126, 140);
const eng::Color kRed = Rgb(225, 60, 50);
const eng::Color kGreen = Rgb(60, 190, 90);
const eng::Color kBlue = Rgb(60, 140, 235);

// The same outline, 1.08 times larger and in ink, lies under the body and shows as a dark border.
// Windows and wheels follow, as they must cover the body.
std::vector<Layer> CarLayers(eng::Color body) {
    return {{Shifted(CarShape(), 0, 0.05f, 1.08f), kInk},
            {Shifted(CarShape(), 0, 0.05f), body},
            {Polygon({{-0.36f, 0.14f}, {-0.24f, 0.38f}, {0.04f, 0.38f}, {0.04f, 0.14f}}),
             Rgb(190, 225, 255)},
            {Polygon({{0.12f, 0.14f}, {0.12f, 0.38f}, {0.28f, 0.38f}, {0.45f, 0.14f}}),
             Rgb(190, 225, 255)},
            {Circle(-0.48f, -0.3f, 0.22f), kInk},
            {Circle(0.5f, -0.3f, 0.22f), kInk},
            {Circle(-0.48f, -0.3f, 0.09f), kGrey},
            {Circle(0.5f, -0.3f, 0.09f), kGrey}};
}

// A named picture, ready for Paint. The size stays square unless a design gives its own, as the
// cards do.
struct Design {
    std::string name;
    std::vector<Layer> layers;
    int width = kSize, height = kSize;
};

// A calendar card: a rounded panel, framed gold when it can be claimed today, green with a
// check mark in its corner once claimed.
enum class CardState { Waiting, Available, Claimed };

Design Card(const char* name, float aspect, int height, CardState state) {
    const bool claimed = state == CardState::Claimed;
    const eng::Color frame = claimed                         ? Rgb(30, 120, 60)
                             : state == CardState::Available ? kGold
                                                             : Rgb(50, 56, 80);
    const eng::Color fill = claimed ? Rgb(40, 95, 60) : Rgb(70, 80, 110);
    // Half widths are multiplied by the aspect because x runs that far. The fill is 0.07 smaller
    // than the frame on each side, which leaves a border of even thickness.
    std::vector<Layer> layers = {{Box(0, 0, aspect * 0.99f, 0.99f, 0.16f), frame},
                                 {Box(0, 0, aspect * 0.99f - 0.07f, 0.92f, 0.12f), fill}};
    if (claimed) {
        // The badge is sized by the shorter side, so it fits wide and tall cards alike: 0.28 at an
        // aspect of 1.43, about 0.18 at 0.64. Its centre lies one radius plus 0.08 in from the top
        // and right edges.
        const float r = std::min(aspect, 1.0f) * 0.28f;
        const float cx = aspect - r - 0.08f, cy = 1 - r - 0.08f;
        layers.push_back({Circle(cx, cy, r), kGreen});
        layers.push_back(
            {Union({Stroke(cx - r * 0.5f, cy, cx - r * 0.12f, cy - r * 0.4f, r * 0.14f),
                    Stroke(cx - r * 0.12f, cy - r * 0.4f, cx + r * 0.55f, cy + r * 0.42f,
                           r * 0.14f)}),
             kWhite});
    }
    return {name, std::move(layers), static_cast<int>(static_cast<float>(height) * aspect), height};
}

// Builds the whole list anew on each call. Within a design the order of the layers matters, as
// later ones cover earlier ones.
std::vector<Design> Designs() {
    std::vector<Design> d;
    // The smaller star on top leaves the darker one showing as a rim.
    d.push_back({kStar, {{StarShape(0.98f, 0.42f), kGoldDark}, {StarShape(0.82f, 0.35f), kGold}}});
    d.push_back({kStarEmpty,
                 {{StarShape(0.98f, 0.42f), kGrey}, {StarShape(0.82f, 0.35f), Rgb(70, 74, 90)}}});
    d.push_back({kCoin,
                 {{Circle(0, 0, 0.95f), kGoldDark},
                  {Circle(0, 0, 0.82f), kGold},
                  {Ring(0, 0, 0.66f, 0.58f), kGoldDark},
                  {Union({Box(0, 0, 0.09f, 0.42f, 0.04f), Box(0, 0.3f, 0.26f, 0.08f, 0.04f),
                          Box(0, -0.3f, 0.26f, 0.08f, 0.04f)}),
                   kGoldDark}}});
    // The shackle is a full ring; the body comes after it and hides the lower part.
    d.push_back({kLock,
                 {{Ring(0, 0.22f, 0.52f, 0.34f), kGrey},
                  {Box(0, -0.3f, 0.72f, 0.56f, 0.14f), kGoldDark},
                  {Box(0, -0.3f, 0.62f, 0.46f, 0.1f), kGold},
                  {Union({Circle(0, -0.2f, 0.13f), Box(0, -0.42f, 0.06f, 0.2f)}), kInk}}});
    d.push_back({kClock,
                 {{Circle(0, 0, 0.95f), kInk},
                  {Circle(0, 0, 0.8f), kWhite},
                  {Stroke(0, 0, 0, 0.6f, 0.07f), kInk},
                  {Stroke(0, 0, 0.42f, -0.2f, 0.07f), kRed},
                  {Circle(0, 0, 0.1f), kInk}}});
    auto wreck = CarLayers(kRed);
    // Added last, so the cross lies over the finished car.
    wreck.push_back({Union({Stroke(-0.6f, -0.75f, 0.6f, 0.75f, 0.1f),
                            Stroke(-0.6f, 0.75f, 0.6f, -0.75f, 0.1f)}),
                     kInk});
    d.push_back({kWreck, wreck});
    d.push_back({kFall,
                 {{Box(-0.45f, 0.55f, 0.5f, 0.12f), kGrey},
                  {Stroke(0.0f, 0.55f, 0.55f, -0.45f, 0.07f), kInk},
                  {Polygon({{0.35f, -0.35f}, {0.75f, -0.35f}, {0.55f, -0.8f}}), kRed},
                  {Shifted(CarShape(), 0.05f, 0.1f, 0.38f), kRed}}});
    d.push_back({kClaimed,
                 {{Circle(0, 0, 0.95f), Rgb(30, 120, 60)},
                  {Circle(0, 0, 0.82f), kGreen},
                  {Union({Stroke(-0.45f, 0.02f, -0.12f, -0.32f, 0.12f),
                          Stroke(-0.12f, -0.32f, 0.5f, 0.38f, 0.12f)}),
                   kWhite}}});
    d.push_back({kCar, CarLayers(kBlue)});
    auto garage = CarLayers(kRed);
    // Shifted takes the shape by value, so the new shape wraps a copy of the old one and does not
    // refer to itself.
    for (auto& layer : garage) layer.inside = Shifted(layer.inside, -0.2f, 0.3f, 0.62f);
    // The blue car goes in after all of the red car's layers and so stands in front where the two
    // overlap.
    for (auto& layer : CarLayers(kBlue))
        garage.push_back({Shifted(layer.inside, 0.2f, -0.3f, 0.62f), layer.colour});
    d.push_back({kGarage, garage});
    // The strokes and the small ring spell "AD"; the red ring and slash come last to cross it out.
    d.push_back({kNoAds,
                 {{Box(0, 0, 0.62f, 0.4f, 0.08f), kInk},
                  {Box(0, 0, 0.52f, 0.3f, 0.05f), kWhite},
                  {Union({Stroke(-0.3f, -0.18f, -0.15f, 0.18f, 0.06f),
                          Stroke(-0.15f, 0.18f, 0.0f, -0.18f, 0.06f),
                          Stroke(-0.24f, -0.04f, -0.06f, -0.04f, 0.05f),
                          Stroke(0.12f, -0.18f, 0.12f, 0.18f, 0.06f), Ring(0.14f, 0, 0.2f, 0.1f)}),
                   kInk},
                  {Ring(0, 0, 0.95f, 0.8f), kRed},
                  {Stroke(-0.6f, 0.6f, 0.6f, -0.6f, 0.09f), kRed}}});
    d.push_back(
        {kGift,
         {{Box(0, -0.25f, 0.75f, 0.6f, 0.06f), Rgb(170, 40, 120)},
          {Box(0, 0.38f, 0.85f, 0.16f, 0.05f), Rgb(200, 60, 150)},
          {Union({Box(0, -0.1f, 0.12f, 0.66f), Box(0, -0.25f, 0.75f, 0.0f)}), kGold},
          {Union({Ring(-0.22f, 0.66f, 0.2f, 0.1f), Ring(0.22f, 0.66f, 0.2f, 0.1f)}), kGold}}});
    // Width over height, as Card expects: about 1.43 for the small cards and 0.64 for the big
    // ones.
    const float small = 160.0f / 112.0f, big = 230.0f / 360.0f;
    d.push_back(Card(kCard, small, 112, CardState::Waiting));
    d.push_back(Card(kCardAvailable, small, 112, CardState::Available));
    d.push_back(Card(kCardClaimed, small, 112, CardState::Claimed));
    d.push_back(Card(kBigCard, big, 360, CardState::Waiting));
    d.push_back(Card(kBigCardAvailable, big, 360, CardState::Available));
    d.push_back(Card(kBigCardClaimed, big, 360, CardState::Claimed));
    return d;
}

}  // namespace

void RegisterIcons() {
    static bool registered = false;  // drawn once per process
    if (registered) return;
    registered = true;
    auto& sprites = eng::SpriteLibrary::Shared();
    // The painter captures its design by value, because the list made here is gone by the time the
    // library asks for the picture.
    for (const Design& design : Designs())
        sprites.RegisterPainter(
            design.name, [design] { return Paint(design.layers, design.width, design.height); });
}

// Built on the first call and kept for the rest of the process, so the reference stays valid. It
// does not depend on RegisterIcons having run.
const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Design& design : Designs()) n.push_back(design.name);
        return n;
    }();
    return names;
}

}  // namespace icons
