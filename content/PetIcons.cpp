/*
 * Paints a portrait for each pet look and a paw icon into one atlas, and registers the sprites by
 * name. Portrait picks a painter by body kind, and the look's flags and colours vary the features
 * within it. The painters work from back to front: what is drawn later covers what came before, so
 * ears, horns and wings go down first and the head hides their roots. Painting happens once, on
 * first use; EnsurePetIcons then puts the results in the sprite registry.
 */
#include <vector>

#include "content/Pets.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/SpriteRegistry.h"

namespace bf::content {

namespace {

using P = IconPainter;

constexpr float EDGE = 0.06f;
const Color INK{0.12f, 0.09f, 0.07f, 1.0f};
const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// The multiplication scales alpha too, so it is set back to 1. Channels stop at 1: 0.95 * 1.12 =
// 1.064 becomes 1.
Color Lighter(Color c, float k = 1.2f) {
    Color out = glm::min(c * k, Color(1.0f));
    out.a = 1;
    return out;
}
Color Darker(Color c, float k = 0.7f) {
    Color out = c * k;
    out.a = 1;
    return out;
}

// Shades a shape between a lighter and a darker tone of one colour; calling p.Fill with a single
// colour paints it flat.
void Fill(P& p, const P::Shape& s, Color c) {
    p.Fill(s, Lighter(c, 1.12f), Darker(c, 0.86f));
}

// The pupil and glint offsets are not mirrored by side, so both eyes look the same way. They scale
// with r and stay nested: the pupil reaches about 0.78 r from the eye's centre, inside the white,
// and the glint about 0.59 r from the pupil's centre, inside its 0.62 r.
void Eyes(P& p, float x, float y, float r) {
    for (float side : {-1.0f, 1.0f}) {
        p.Fill(P::Circle(Vec2(side * x, y), r), WHITE);
        p.Fill(P::Circle(Vec2(side * x + r * 0.12f, y - r * 0.1f), r * 0.62f), INK);
        p.Fill(P::Circle(Vec2(side * x + r * 0.3f, y + r * 0.25f), r * 0.2f), WHITE);
    }
}

void Hopper(P& p, const PetLook& l) {
    if (l.longEars) {
        for (float side : {-1.0f, 1.0f}) {
            auto ear = P::Capsule(Vec2(side * 0.2f, 0.3f), Vec2(side * 0.36f, 0.86f), 0.14f);
            Fill(p, ear, l.main);
            p.Outline(ear, EDGE, INK);
            p.Fill(P::Capsule(Vec2(side * 0.21f, 0.36f), Vec2(side * 0.34f, 0.8f), 0.06f), l.accent);
        }
        // Joining the two circles first makes the outline follow the whole figure, with no line
        // across the neck.
        auto body = P::Union(P::Circle(Vec2(0, -0.62f), 0.46f), P::Circle(Vec2(0, -0.02f), 0.5f));
        Fill(p, body, l.main);
        p.Fill(P::Circle(Vec2(0, -0.2f), 0.26f), l.second);
        p.Outline(body, EDGE, INK);
        Eyes(p, 0.2f, 0.06f, 0.11f);
        p.Fill(P::Circle(Vec2(0, -0.12f), 0.07f), l.accent);
    } else {  // a toad: wide mouth, eyes on top
        // The two upper circles are bumps for the eyes: they share the eyes' x of 0.42, and their
        // radius of 0.26 leaves skin showing round eyes of 0.15.
        auto head =
            P::Union(P::Box(Vec2(0, -0.2f), Vec2(0.78f, 0.5f), 0.42f),
                     P::Union(P::Circle(Vec2(-0.42f, 0.28f), 0.26f), P::Circle(Vec2(0.42f, 0.28f), 0.26f)));
        Fill(p, head, l.main);
        p.Fill(P::Box(Vec2(0, -0.46f), Vec2(0.5f, 0.2f), 0.2f), l.second);
        for (Vec2 c : {Vec2(-0.3f, -0.02f), Vec2(0.22f, 0.02f), Vec2(0.5f, -0.2f), Vec2(-0.55f, -0.3f)})
            p.Fill(P::Circle(c, 0.07f), l.accent);
        p.Outline(head, EDGE, INK);
        Eyes(p, 0.42f, 0.3f, 0.15f);
        p.Fill(P::Capsule(Vec2(-0.4f, -0.3f), Vec2(0.4f, -0.3f), 0.025f), INK);
    }
}

void Runner(P& p, const PetLook& l) {
    if (l.pointEars)
        for (float side : {-1.0f, 1.0f}) {
            auto ear =
                P::Polygon({Vec2(side * 0.18f, 0.3f), Vec2(side * 0.6f, 0.95f), Vec2(side * 0.62f, 0.2f)});
            Fill(p, ear, l.main);
            p.Outline(ear, EDGE, INK);
            // The tail length also picks the inner ear's colour: above 0.5 it takes the accent,
            // otherwise the second colour.
            p.Fill(
                P::Polygon({Vec2(side * 0.3f, 0.32f), Vec2(side * 0.56f, 0.78f), Vec2(side * 0.55f, 0.3f)}),
                l.tail > 0.5f ? l.accent : l.second);
        }
    if (l.antlers)
        for (float side : {-1.0f, 1.0f}) {
            auto antler =
                P::Union(P::Capsule(Vec2(side * 0.2f, 0.3f), Vec2(side * 0.5f, 0.92f), 0.06f),
                         P::Union(P::Capsule(Vec2(side * 0.35f, 0.6f), Vec2(side * 0.75f, 0.7f), 0.05f),
                                  P::Capsule(Vec2(side * 0.44f, 0.8f), Vec2(side * 0.25f, 0.96f), 0.05f)));
            p.Fill(antler, l.accent);
            p.Outline(antler, 0.04f, Darker(l.accent, 0.5f));
        }
    auto head = P::Circle(Vec2(0, 0.0f), 0.52f);
    // Round ears are the fallback for a look with no pointed ears, antlers or horns. They are
    // joined to the head, so they share its fill and outline.
    if (!l.pointEars && !l.antlers && !l.horns)
        head = P::Union(
            head, P::Union(P::Circle(Vec2(-0.36f, 0.36f), 0.15f), P::Circle(Vec2(0.36f, 0.36f), 0.15f)));
    Fill(p, head, l.main);
    if (l.horns) {  // fleece on the brow, curled horns at the sides
        // The fleece goes on after the head's fill; its middle puff reaches 0.38 + 0.2 = 0.58, a
        // little above the head's 0.52.
        for (float x : {-0.25f, 0.0f, 0.25f}) p.Fill(P::Circle(Vec2(x, 0.38f), 0.2f), l.second);
        for (float side : {-1.0f, 1.0f}) {
            auto horn = P::Ring(P::Circle(Vec2(side * 0.56f, 0.1f), 0.25f), 0.16f);
            p.Fill(horn, l.accent);
            p.Outline(horn, 0.04f, Darker(l.accent, 0.5f));
        }
    }
    p.Fill(P::Circle(Vec2(0, -0.26f), 0.27f), l.second);
    p.Outline(head, EDGE, INK);
    Eyes(p, 0.2f, 0.08f, 0.1f);
    p.Fill(P::Circle(Vec2(0, -0.18f), 0.08f), l.accent);
}

// Serves both crawlers and dragons. The dragon flag only leaves out the three spots on the head;
// wings, horns and crest come from the look.
void Crawler(P& p, const PetLook& l, bool dragon) {
    if (l.shell) {
        // The box cuts the large circle down to a dome with a flat base.
        auto shell =
            P::Intersect(P::Circle(Vec2(0, -0.75f), 0.95f), P::Box(Vec2(0, -0.3f), Vec2(1.0f, 0.55f)));
        Fill(p, shell, l.second);
        for (Vec2 c : {Vec2(0, -0.35f), Vec2(-0.5f, -0.55f), Vec2(0.5f, -0.55f)})
            p.Fill(P::Circle(c, 0.18f), l.main);
        p.Outline(shell, EDGE, INK);
    }
    if (l.wings)
        for (float side : {-1.0f, 1.0f}) {
            auto wing = P::Polygon({Vec2(side * 0.3f, 0.0f), Vec2(side * 0.95f, 0.7f),
                                    Vec2(side * 0.9f, 0.1f), Vec2(side * 0.75f, -0.25f)});
            Fill(p, wing, l.second);
            p.Outline(wing, 0.04f, INK);
        }
    // The mole has no flag of its own; it is told by a short tail and no shell. A tail of 0.1
    // gives a mole, while 0, 0.12 or the same 0.1 with a shell gives the wide head.
    const bool mole = l.tail > 0 && l.tail < 0.12f && !l.shell;
    // A shell lifts the head by 0.12. Every feature on the head is placed from top, so a new one
    // should be too, or it will slip when the head moves.
    const float top = l.shell ? 0.12f : 0.0f;
    auto head = mole ? P::Circle(Vec2(0, top), 0.55f) : P::Box(Vec2(0, top), Vec2(0.62f, 0.4f), 0.36f);
    if (l.horns)
        for (float side : {-1.0f, 1.0f}) {
            auto horn = P::Polygon({Vec2(side * 0.2f, top + 0.3f), Vec2(side * 0.5f, top + 0.9f),
                                    Vec2(side * 0.42f, top + 0.28f)});
            p.Fill(horn, l.accent);
            p.Outline(horn, 0.04f, INK);
        }
    if (l.crest)
        for (float x : {-0.2f, 0.0f, 0.2f})
            p.Fill(
                P::Polygon({Vec2(x - 0.1f, top + 0.35f), Vec2(x, top + 0.62f), Vec2(x + 0.1f, top + 0.35f)}),
                l.accent);
    Fill(p, head, l.main);
    if (!mole && !dragon)
        for (Vec2 c : {Vec2(-0.38f, top + 0.2f), Vec2(0.35f, top + 0.22f), Vec2(0.05f, top + 0.28f)})
            p.Fill(P::Circle(c, 0.06f), l.accent);
    p.Fill(P::Box(Vec2(0, top - 0.22f), Vec2(0.4f, 0.14f), 0.14f), l.second);
    p.Outline(head, EDGE, INK);
    if (mole) {
        Eyes(p, 0.2f, top + 0.12f, 0.06f);
        p.Fill(P::Circle(Vec2(0, top - 0.16f), 0.16f), l.accent);
    } else {
        Eyes(p, 0.3f, top + 0.1f, 0.13f);
        p.Fill(P::Capsule(Vec2(-0.25f, top - 0.2f), Vec2(0.25f, top - 0.2f), 0.022f), INK);
    }
}

void Bird(P& p, const PetLook& l) {
    // Pointed ears on a bird mean an owl, which changes the head size, face discs, eyes and beak
    // as well.
    const bool owl = l.pointEars;
    // One feather is turned about its foot at (0, 0.4) to make a fan of three. The foot lies
    // inside the head, which is painted afterwards and covers it.
    if (l.crest)
        for (float a : {-25.0f, 0.0f, 25.0f})
            p.Fill(P::Rotate(P::Capsule(Vec2(0, 0.4f), Vec2(0, 0.92f), 0.09f), a, Vec2(0, 0.4f)),
                   l.wings ? l.accent : l.second);
    if (owl)
        for (float side : {-1.0f, 1.0f})
            Fill(p, P::Polygon({Vec2(side * 0.2f, 0.4f), Vec2(side * 0.62f, 0.9f), Vec2(side * 0.58f, 0.3f)}),
                 l.main);
    auto head = P::Circle(Vec2(0, 0.0f), owl ? 0.62f : 0.55f);
    Fill(p, head, l.main);
    if (owl) {
        for (float side : {-1.0f, 1.0f}) p.Fill(P::Circle(Vec2(side * 0.24f, 0.05f), 0.24f), l.second);
    } else {
        p.Fill(P::Circle(Vec2(0, -0.3f), 0.3f), l.second);
    }
    p.Outline(head, EDGE, INK);
    Eyes(p, owl ? 0.24f : 0.22f, 0.08f, owl ? 0.15f : 0.11f);
    auto beak = P::Polygon({Vec2(-0.14f, -0.08f), Vec2(0.14f, -0.08f), Vec2(0, -0.36f)});
    // The owl's beak is the ink colour tripled, (0.36, 0.27, 0.21), a dark brown that ignores the
    // look's accent.
    p.Fill(beak, owl ? Lighter(INK, 3.0f) : l.accent);
    p.Outline(beak, 0.03f, INK);
}

void Bug(P& p, const PetLook& l) {
    for (float side : {-1.0f, 1.0f})
        p.Fill(P::Capsule(Vec2(side * 0.12f, 0.62f), Vec2(side * 0.42f, 0.95f), 0.035f), INK);
    if (l.horns) p.Fill(P::Polygon({Vec2(-0.08f, 0.62f), Vec2(0.0f, 0.98f), Vec2(0.08f, 0.62f)}), l.accent);
    auto head = P::Circle(Vec2(0, 0.52f), 0.26f);
    Fill(p, head, l.second);
    p.Outline(head, EDGE, INK);
    // The shell's top is at -0.2 + 0.68 = 0.48 and the head's bottom at 0.26, so the shell must
    // come after the head to overlap it. The eyes, 0.08 in radius at 0.56, end right at 0.48 and
    // stay clear of the shell.
    auto shell = P::Circle(Vec2(0, -0.2f), 0.68f);
    Fill(p, shell, l.main);
    p.Fill(P::Box(Vec2(0, -0.2f), Vec2(0.025f, 0.66f)), l.second);
    for (float side : {-1.0f, 1.0f}) p.Fill(P::Circle(Vec2(side * 0.32f, -0.08f), 0.13f), l.accent);
    // A half-transparent white streak, so the shell's colour shows through the shine.
    p.Fill(P::Capsule(Vec2(-0.36f, 0.18f), Vec2(-0.14f, 0.3f), 0.05f), WHITE * Color(1, 1, 1, 0.5f));
    p.Outline(shell, EDGE, INK);
    Eyes(p, 0.12f, 0.56f, 0.08f);
}

// A body kind without a case here would paint nothing and leave its picture empty.
void Portrait(P& p, const PetLook& l) {
    switch (l.body) {
        case PetBody::Hopper:
            Hopper(p, l);
            break;
        case PetBody::Runner:
            Runner(p, l);
            break;
        case PetBody::Crawler:
            Crawler(p, l, false);
            break;
        case PetBody::Dragon:
            Crawler(p, l, true);
            break;
        case PetBody::Bird:
            Bird(p, l);
            break;
        case PetBody::Bug:
            Bug(p, l);
            break;
    }
}

void Paw(P& p) {
    // Pad and toes form one shape, so a single fill and a single outline cover all five pieces.
    auto paw = P::Union(
        P::Box(Vec2(0, -0.3f), Vec2(0.36f, 0.3f), 0.28f),
        P::Union(P::Union(P::Circle(Vec2(-0.52f, 0.12f), 0.17f), P::Circle(Vec2(-0.2f, 0.42f), 0.18f)),
                 P::Union(P::Circle(Vec2(0.2f, 0.42f), 0.18f), P::Circle(Vec2(0.52f, 0.12f), 0.17f))));
    p.Fill(paw, Color(1.0f, 0.86f, 0.62f, 1.0f), Color(0.93f, 0.6f, 0.3f, 1.0f));
    p.Outline(paw, 0.07f, Color(0.42f, 0.22f, 0.08f, 1.0f));
}

}  // namespace

const std::vector<SpriteRef>& PaintedPetIcons() {
    // The lambda runs on the first call only; later calls return the same sprites.
    static const std::vector<SpriteRef> sprites = [] {
        IconAtlas atlas;
        atlas.Add(ICON_PAW, Paw);
        // The number of sites is not known here: the first site with no looks ends the loop, so a
        // gap would hide the sites after it.
        for (int site = 0;; ++site) {
            const auto& looks = SitePetLooks(site);
            if (looks.empty()) break;
            // The painter keeps its own copy of the look, so it does not matter whether the atlas
            // calls it at once or during Build.
            for (const PetLook& look : looks)
                atlas.Add(PetSpriteName(look), [look](P& p) { Portrait(p, look); });
        }
        return atlas.Build("pet pictures");
    }();
    return sprites;
}

void EnsurePetIcons() {
    // The paw stands for the whole set: once it is registered, the pet pictures are taken to be
    // there as well, and repeated calls cost only this check.
    if (SpriteRegistry::Contains(ICON_PAW)) return;
    for (const SpriteRef& s : PaintedPetIcons()) SpriteRegistry::Register(s);
}

}  // namespace bf::content
