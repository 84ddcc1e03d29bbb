#include "content/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteRegistry.h"

namespace bf::content {

namespace {

constexpr int ICON_SIZE = 64;

// A shape as a signed distance in pixels (negative inside) and the colour at a point.
struct Layer {
    std::function<float(Vec2)> distance;
    std::function<Color(Vec2)> color;
};

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float Box(Vec2 p, Vec2 c, Vec2 half) {
    Vec2 d = glm::abs(p - c) - half;
    return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

// A convex polygon given counter-clockwise: the largest signed distance to its edges.
float Convex(Vec2 p, std::initializer_list<Vec2> points) {
    std::vector<Vec2> v(points);
    float d = -1e9f;
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 a = v[i], b = v[(i + 1) % v.size()];
        Vec2 edge = glm::normalize(b - a);
        Vec2 normal(edge.y, -edge.x);  // outwards for counter-clockwise points
        d = std::max(d, glm::dot(p - a, normal));
    }
    return d;
}

// Draws the layers in order, each blended over the ones below with a one-pixel soft edge.
void Draw(const std::string& name, const std::vector<Layer>& layers) {
    auto texture = std::make_shared<Texture>(name, ICON_SIZE, ICON_SIZE, Colors::CLEAR);
    texture->wrapMode = WrapMode::Clamp;
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            // y up inside the icon, like the shapes below; rows are stored top first.
            Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(ICON_SIZE - y) - 0.5f);
            Color out = Colors::CLEAR;
            for (const Layer& layer : layers) {
                float coverage = std::clamp(0.5f - layer.distance(p), 0.0f, 1.0f);
                if (coverage <= 0) continue;
                Color c = layer.color(p);
                float a = c.a * coverage;
                float outA = a + out.a * (1 - a);
                Vec3 rgb = outA > 0 ? (Vec3(c) * a + Vec3(out) * out.a * (1 - a)) / outA : Vec3(0.0f);
                out = Color(rgb, outA);
            }
            texture->SetPixel(x, y, out);
        }
    }
    texture->Apply();
    SpriteRegistry::Register(std::make_shared<Sprite>(name, texture));
}

const Vec2 CENTRE(ICON_SIZE / 2.0f);

void DrawGold() {
    const Color rim = Colors::FromBytes(196, 124, 18);
    const Color face = Colors::FromBytes(255, 200, 40);
    const Color shine = Colors::FromBytes(255, 244, 170);
    Draw(ICON_GOLD, {
                        {[](Vec2 p) { return Circle(p, CENTRE, 29); }, [=](Vec2) { return rim; }},
                        {[](Vec2 p) { return Circle(p, CENTRE, 23); },
                         [=](Vec2 p) {
                             // Lighter towards the upper left.
                             float t = std::clamp((p.y - p.x) / 64.0f + 0.5f, 0.0f, 1.0f);
                             return glm::mix(face, shine, t * 0.5f);
                         }},
                        {[](Vec2 p) { return Box(p, CENTRE, Vec2(5, 14)); }, [=](Vec2) { return rim; }},
                        {[](Vec2 p) { return Circle(p, CENTRE + Vec2(-12, 12), 5); },
                         [=](Vec2) { return Color(Vec3(shine), 0.8f); }},
                    });
}

void DrawGem() {
    const Color dark = Colors::FromBytes(20, 120, 190);
    const Color light = Colors::FromBytes(110, 225, 255);
    const Color shine = Colors::FromBytes(225, 250, 255);
    Draw(ICON_GEM,
         {
             {[](Vec2 p) { return Convex(p, {{32, 4}, {60, 40}, {48, 56}, {16, 56}, {4, 40}}); },
              [=](Vec2) { return dark; }},
             {[](Vec2 p) { return Convex(p, {{32, 10}, {52, 40}, {44, 51}, {20, 51}, {12, 40}}); },
              [=](Vec2 p) { return glm::mix(dark, light, std::clamp((p.y - 10) / 40.0f, 0.0f, 1.0f)); }},
             {[](Vec2 p) { return Convex(p, {{22, 42}, {30, 42}, {26, 50}, {20, 50}}); },
              [=](Vec2) { return shine; }},
         });
}

void DrawArrow() {
    const Color green = Colors::FromBytes(70, 200, 70);
    Draw(ICON_ARROW, {
                         {[](Vec2 p) { return Box(p, Vec2(22, 32), Vec2(16, 8)); }, [=](Vec2) { return green; }},
                         {[](Vec2 p) { return Convex(p, {{34, 12}, {60, 32}, {34, 52}}); },
                          [=](Vec2) { return green; }},
                     });
}

void DrawSettings() {
    const Color metal = Colors::FromBytes(235, 235, 240);
    Draw(ICON_SETTINGS, {
                            {[](Vec2 p) {
                                 // A gear: a ring with eight teeth.
                                 Vec2 d = p - CENTRE;
                                 float angle = std::atan2(d.y, d.x);
                                 float teeth = std::cos(angle * 8.0f) > 0.2f ? 4.0f : 0.0f;
                                 float r = glm::length(d);
                                 return std::max(r - (20.0f + teeth), 8.0f - r);  // with a hole
                             },
                             [=](Vec2) { return metal; }},
                        });
}

void DrawRound() {
    Draw(ICON_ROUND, {{[](Vec2 p) { return Circle(p, CENTRE, 31); }, [](Vec2) { return Colors::WHITE; }}});
}

}  // namespace

void RegisterIcons() {
    DrawGold();
    DrawGem();
    DrawArrow();
    DrawSettings();
    DrawRound();
}

}  // namespace bf::content
