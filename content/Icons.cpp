/*
 * Paints small pictures from coloured shapes and hands them to the sprite registry under fixed
 * names. A table pairs each name with its painter function, and that one table drives the
 * painting, the list of names and the smaller splash set. A painter draws in a square with y up,
 * in coordinates that stay within about -1 to 1, and a later fill covers an earlier one, so the
 * order of calls inside it matters. The full set is painted once per run and kept, while
 * registering it can be repeated.
 */
#include "content/Icons.h"

#include <cmath>

#include "engine/ui/IconPainter.h"
#include "engine/ui/SpriteRegistry.h"

namespace bf::content {

namespace {

using P = IconPainter;

// Takes 0xRRGGBB, with opacity given separately. 0xE39B22 splits into 227, 155 and 34, which
// become about 0.89, 0.61 and 0.13.
Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                 alpha);
}

// Every icon has a dark edge, so it reads on the sky, the dirt and the white panels alike.
constexpr float EDGE = 0.07f;

// Works from the outside in: the dark rim, the bright face, an inner ring, then the star and a
// half-transparent glint. The rim's edge comes last, so no fill can cover it.
void GoldCoin(P& p) {
    auto rim = P::Circle(Vec2(0), 0.9f);
    p.Fill(rim, Hex(0xE39B22), Hex(0xB8701A));
    p.Fill(P::Circle(Vec2(0), 0.74f), Hex(0xFFE27A), Hex(0xF5A623));
    p.Outline(P::Circle(Vec2(0), 0.56f), 0.06f, Hex(0xD9891C));
    auto star = P::Star(Vec2(0, -0.02f), 5, 0.4f, 0.18f);
    p.Fill(star, Hex(0xFFF6C8), Hex(0xF0B030));
    p.Outline(star, 0.05f, Hex(0xC27414));
    p.Fill(P::Capsule(Vec2(-0.5f, 0.18f), Vec2(-0.22f, 0.5f), 0.07f), Hex(0xFFFFFF, 0.55f));
    p.Outline(rim, EDGE, Hex(0x6B3F0C));
}

// The facets share their corner points, so moving one corner here keeps neighbours joined. The
// whole outline is filled first, which leaves blue rather than a gap wherever two facets meet.
void Gem(P& p) {
    const Vec2 l(-0.9f, 0.2f), r(0.9f, 0.2f), tl(-0.52f, 0.62f), tr(0.52f, 0.62f), tip(0.0f, -0.88f);
    const Vec2 il(-0.4f, 0.2f), ir(0.4f, 0.2f), itl(-0.24f, 0.62f), itr(0.24f, 0.62f);
    auto whole = P::Polygon({tl, tr, r, tip, l});
    p.Fill(whole, Hex(0x1E88E5));
    p.Fill(P::Polygon({tl, tr, r, l}), Hex(0x9BE7FF), Hex(0x4FC3F7));
    p.Fill(P::Polygon({itl, itr, ir, il}), Hex(0xE6FAFF), Hex(0xB3ECFF));
    p.Fill(P::Polygon({l, il, tip}), Hex(0x1976D2));
    p.Fill(P::Polygon({il, ir, tip}), Hex(0x4FC3F7), Hex(0x1E88E5));
    p.Fill(P::Polygon({ir, r, tip}), Hex(0x0D5AA7));
    p.Fill(P::Star(Vec2(-0.46f, 0.42f), 4, 0.2f, 0.05f), Hex(0xFFFFFF, 0.9f));
    p.Outline(whole, EDGE, Hex(0x0A2F5C));
}

void Arrow(P& p) {
    auto shape = P::Union(P::Box(Vec2(-0.3f, 0.0f), Vec2(0.5f, 0.2f), 0.06f),
                          P::Polygon({Vec2(0.02f, 0.62f), Vec2(0.9f, 0.0f), Vec2(0.02f, -0.62f)}));
    p.Fill(shape, Hex(0x8BF06F), Hex(0x2EA83A));
    p.Outline(shape, EDGE, Hex(0x11501A));
}

void Bone(P& p) {
    const Vec2 a(-0.5f, -0.5f), b(0.5f, 0.5f);
    // The shaft runs along the diagonal, so the knobs need the two unit directions of that
    // diagonal. At the lower end, the centre moves out to about (-0.56, -0.56), and stepping 0.12
    // each way across puts the knobs near (-0.68, -0.44) and (-0.44, -0.68).
    const Vec2 across = Vec2(-1.0f, 1.0f) / std::sqrt(2.0f) * 0.17f,
               along = Vec2(1.0f, 1.0f) / std::sqrt(2.0f) * 0.08f;
    auto shape = P::Capsule(a, b, 0.15f);
    for (Vec2 end : {a - along, b + along})
        for (float side : {-1.0f, 1.0f}) shape = P::Union(shape, P::Circle(end + across * side, 0.2f));
    p.Fill(shape, Hex(0xFFF8E6), Hex(0xE3D2A6));
    p.Outline(shape, EDGE, Hex(0x6D5A3A));
}

void Lock(P& p) {
    // Painted before the body, which reaches up to y = 0.1 and hides the closed bottom of this
    // loop, leaving an arch.
    auto shackle = P::Ring(P::Capsule(Vec2(0, 0.12f), Vec2(0, 0.42f), 0.36f), 0.14f);
    p.Fill(shackle, Hex(0xCFD8DC), Hex(0x90A4AE));
    p.Outline(shackle, 0.05f, Hex(0x37474F));
    auto body = P::Box(Vec2(0, -0.36f), Vec2(0.62f, 0.46f), 0.12f);
    p.Fill(body, Hex(0xFFCA28), Hex(0xF08C00));
    p.Fill(P::Union(P::Circle(Vec2(0, -0.26f), 0.12f), P::Box(Vec2(0, -0.46f), Vec2(0.05f, 0.16f))),
           Hex(0x5D3A12));
    p.Outline(body, EDGE, Hex(0x6B3F0C));
}

// Each tooth spans y from 0.47 to 0.89 before it is turned, so its root sits inside the 0.6 disc
// and the union has no gaps. Eight steps of 45 degrees close the circle; another number of teeth
// needs another angle.
void Gear(P& p) {
    auto shape = P::Circle(Vec2(0), 0.6f);
    for (int i = 0; i < 8; ++i)
        shape = P::Union(shape, P::Rotate(P::Box(Vec2(0, 0.68f), Vec2(0.15f, 0.21f), 0.04f),
                                          45.0f * static_cast<float>(i)));
    // The hole is cut after the teeth are joined on, so the single outline below follows both the
    // toothed rim and the hole.
    shape = P::Subtract(shape, P::Circle(Vec2(0), 0.26f));
    p.Fill(shape, Hex(0xF5F7F8), Hex(0x9EAFB8));
    p.Outline(shape, EDGE, Hex(0x37474F));
}

void Star(P& p) {
    auto shape = P::Star(Vec2(0, -0.04f), 5, 0.94f, 0.42f);
    p.Fill(shape, Hex(0xFFEB6B), Hex(0xFFA000));
    p.Outline(shape, EDGE, Hex(0x7A4A00));
}

void Check(P& p) {
    auto shape = P::Union(P::Capsule(Vec2(-0.58f, 0.02f), Vec2(-0.18f, -0.4f), 0.15f),
                          P::Capsule(Vec2(-0.18f, -0.4f), Vec2(0.62f, 0.52f), 0.15f));
    p.Fill(shape, Hex(0x8BF06F), Hex(0x2EA83A));
    p.Outline(shape, EDGE, Hex(0x11501A));
}

void Close(P& p) {
    auto disc = P::Circle(Vec2(0), 0.88f);
    p.Fill(disc, Hex(0xFF6B5E), Hex(0xD32F2F));
    p.Fill(P::Union(P::Capsule(Vec2(-0.38f, -0.38f), Vec2(0.38f, 0.38f), 0.11f),
                    P::Capsule(Vec2(-0.38f, 0.38f), Vec2(0.38f, -0.38f), 0.11f)),
           Hex(0xFFFFFF));
    p.Outline(disc, EDGE, Hex(0x6D1010));
}

void Plus(P& p) {
    auto disc = P::Circle(Vec2(0), 0.88f);
    p.Fill(disc, Hex(0x8BF06F), Hex(0x2EA83A));
    p.Fill(P::Union(P::Capsule(Vec2(-0.45f, 0), Vec2(0.45f, 0), 0.12f),
                    P::Capsule(Vec2(0, -0.45f), Vec2(0, 0.45f), 0.12f)),
           Hex(0xFFFFFF));
    p.Outline(disc, EDGE, Hex(0x11501A));
}

// The stick: a soft ring where the finger went down and a knob that follows it.
void StickRing(P& p) {
    p.Fill(P::Circle(Vec2(0), 0.9f), Hex(0xFFFFFF, 0.16f));
    p.Fill(P::Ring(P::Circle(Vec2(0), 0.88f), 0.09f), Hex(0xFFFFFF, 0.7f));
}

void StickKnob(P& p) {
    auto disc = P::Circle(Vec2(0), 0.88f);
    p.Fill(disc, Hex(0xFFFFFF, 0.95f), Hex(0xD6DEE2, 0.95f));
    p.Outline(disc, 0.06f, Hex(0x546E7A, 0.8f));
}

// White shapes for tinted backgrounds: badges and panels.
void Disc(P& p) {
    p.Fill(P::Circle(Vec2(0), 0.98f), Hex(0xFFFFFF));
}

void RoundedBox(P& p) {
    p.Fill(P::Box(Vec2(0), Vec2(0.98f), 0.36f), Hex(0xFFFFFF));
}

// The settings switches: a speaker and a phone, sounding and buzzing, or struck through in red.
P::Shape Speaker() {
    return P::Union(
        P::Box(Vec2(-0.52f, 0.0f), Vec2(0.18f, 0.22f), 0.04f),
        P::Polygon({Vec2(-0.4f, 0.22f), Vec2(0.02f, 0.58f), Vec2(0.02f, -0.58f), Vec2(-0.4f, -0.22f)}));
}
P::Shape Phone() {
    return P::Box(Vec2(0), Vec2(0.3f, 0.56f), 0.1f);
}
void StrikeThrough(P& p) {
    auto bar = P::Capsule(Vec2(-0.72f, 0.72f), Vec2(0.72f, -0.72f), 0.1f);
    p.Fill(bar, Hex(0xFF5A4A), Hex(0xD32F2F));
    p.Outline(bar, 0.04f, Hex(0x5C1010));
}
void SoundOn(P& p) {
    auto speaker = Speaker();
    p.Fill(speaker, Hex(0xFFFFFF), Hex(0xDDE6EA));
    p.Outline(speaker, EDGE, Hex(0x37474F));
    for (float r : {0.36f, 0.62f}) {
        // The box starts at x = 0.05, so it cuts each full ring down to the arc on the right, in
        // front of the speaker's cone.
        auto wave = P::Intersect(P::Ring(P::Circle(Vec2(0.0f, 0.0f), r), 0.09f),
                                 P::Box(Vec2(0.6f, 0.0f), Vec2(0.55f, 0.9f)));
        p.Fill(wave, Hex(0xFFFFFF));
        p.Outline(wave, 0.03f, Hex(0x37474F));
    }
}
void SoundOff(P& p) {
    auto speaker = Speaker();
    p.Fill(speaker, Hex(0xECEFF1), Hex(0xB0BEC5));
    p.Outline(speaker, EDGE, Hex(0x37474F));
    // Goes last, so the red bar lies over the speaker and its edge.
    StrikeThrough(p);
}
void VibrationOn(P& p) {
    auto phone = Phone();
    p.Fill(phone, Hex(0xFFFFFF), Hex(0xDDE6EA));
    // The screen sits 0.04 above the middle, which leaves a border of 0.12 at the top and 0.2 at
    // the bottom.
    p.Fill(P::Box(Vec2(0, 0.04f), Vec2(0.2f, 0.4f), 0.04f), Hex(0x90CAF9));
    p.Outline(phone, EDGE, Hex(0x37474F));
    for (float side : {-1.0f, 1.0f})
        for (float x : {0.48f, 0.7f}) {
            auto wiggle = P::Capsule(Vec2(side * x, 0.26f), Vec2(side * x, -0.26f), 0.06f);
            p.Fill(wiggle, Hex(0xFFFFFF));
            p.Outline(wiggle, 0.03f, Hex(0x37474F));
        }
}
void VibrationOff(P& p) {
    auto phone = Phone();
    p.Fill(phone, Hex(0xECEFF1), Hex(0xB0BEC5));
    p.Fill(P::Box(Vec2(0, 0.04f), Vec2(0.2f, 0.4f), 0.04f), Hex(0x78909C));
    p.Outline(phone, EDGE, Hex(0x37474F));
    StrikeThrough(p);
}

// The name is a reference, not a copy, so the string must outlive the table. The constants in the
// header do, as they live for the whole run.
struct Icon {
    const std::string& name;
    void (*paint)(P&);
};
// A new icon needs its row here to be painted, listed and registered. The order of the rows is the
// order of IconNames and of the atlas.
const Icon ICONS[] = {
    {ICON_GOLD, GoldCoin},
    {ICON_GEM, Gem},
    {ICON_ARROW, Arrow},
    {ICON_SETTINGS, Gear},
    {ICON_ROUND, Disc},
    {ICON_ROUNDED_BOX, RoundedBox},
    {ICON_BONE, Bone},
    {ICON_LOCK, Lock},
    {ICON_STAR, Star},
    {ICON_CHECK, Check},
    {ICON_CLOSE, Close},
    {ICON_PLUS, Plus},
    {ICON_SOUND_ON, SoundOn},
    {ICON_SOUND_OFF, SoundOff},
    {ICON_VIBRATION_ON, VibrationOn},
    {ICON_VIBRATION_OFF, VibrationOff},
    {ICON_STICK_RING, StickRing},
    {ICON_STICK_KNOB, StickKnob},
};

}  // namespace

const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Icon& i : ICONS) out.push_back(i.name);
        return out;
    }();
    return names;
}

std::vector<SpriteRef> PaintIcons() {
    IconAtlas atlas;
    for (const Icon& i : ICONS) atlas.Add(i.name, i.paint);
    return atlas.Build("ui icons");
}

const std::vector<SpriteRef>& PaintedIcons() {
    // A function's static is set up once even when several threads arrive together: the first
    // paints and the others wait for it. That lets a worker thread paint ahead of RegisterIcons.
    static const std::vector<SpriteRef> sprites = PaintIcons();
    return sprites;
}

void RegisterIcons() {
    for (const SpriteRef& s : PaintedIcons()) SpriteRegistry::Register(s);
}

void RegisterSplashIcons() {
    // The bone stands for both splash icons, since the full set holds it as well. After either
    // registration this returns without painting.
    if (SpriteRegistry::Contains(ICON_BONE)) return;
    IconAtlas atlas;
    // Takes the painters from the same table, so the splash versions match the shapes of the full
    // set, which later registers its own disc and bone under the same names.
    for (const Icon& i : ICONS)
        if (i.name == ICON_ROUND || i.name == ICON_BONE) atlas.Add(i.name, i.paint);
    for (const SpriteRef& s : atlas.Build("splash icons")) SpriteRegistry::Register(s);
}

void EnsureIcons() {
    // Tests for the coin because the splash set lacks it. Testing for the disc or the bone would
    // find the splash's two icons and leave the rest unregistered.
    if (!SpriteRegistry::Contains(ICON_GOLD)) RegisterIcons();
}

}  // namespace bf::content
