#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/services/FakeHaptics.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/player/PlayerController.h"
#include "game/ui/FloatingNameText.h"
#include "support/TestDataDir.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;

// Points on the digger a player looks for, over its feet: the boots, the hips, the chest and the
// helmet.
const Vec3 BODY_POINTS[] = {
    {0.0f, 0.25f, 0.0f}, {0.0f, 0.85f, 0.0f}, {0.0f, 1.25f, 0.0f}, {0.0f, 1.7f, 0.0f}};
// Seen means: every point inside the frame, none of them under a drawn part of its own name tag
// (the badge, the count, the bar), and at least two of them with nothing drawn in front (the
// bones on its back count as in front).
constexpr int POINTS_SEEN_AT_LEAST = 2;

// The whole game played from the splash by an input script, with the game camera's view of the
// digger checked every quarter of a second once the game is playable.
struct DiggerInView : ::testing::Test {
    test::ScopedDataDir data;
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    World world{1};
    int samples = 0;

    // Plays `script` for `seconds`; returns a description of every sample where the digger was
    // out of sight.
    std::vector<std::string> Play(const std::string& script, float seconds) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_TRUE(ParseInputScript(script, events, error)) << error;
        content::RegisterScenes(world);
        world.Get<Input>().LoadScript(std::move(events));
        world.LoadSceneNow(content::SPLASH_SCENE);
        std::vector<std::string> hidden;
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 1; f <= frames; ++f) {
            world.Step(DT);
            if (f < 5 * 60 || f % 15 != 0) continue;
            if (std::string why = Unseen(); !why.empty())
                hidden.push_back(fmt::format("at {:.2f} s: {}", static_cast<float>(f) / 60, why));
        }
        return hidden;
    }

    // Why the digger cannot be seen now, or nothing.
    std::string Unseen() {
        game::PlayerController* pc = game::PlayerController::instance();
        Camera* cam = Camera::main();
        if (!pc || !cam) return "no digger or no camera";
        ++samples;
        const Transform* digger = pc->transform();
        // Its own parts do not hide it (the bones it carries do), nor does a block it is
        // breaking and standing in or against while it crumbles.
        const Vec3 feet = digger->position() + Vec3(0.0f, 0.1f, 0.0f);
        auto ownPart = [digger, feet](const MeshRenderer& r) {
            if (r.transform()->IsChildOf(digger)) return !r.GetComponentInParent<game::FossilCollectible>();
            Bounds around = r.worldBounds();
            around.extents += Vec3(0.6f);
            return around.Contains(feet);
        };
        // The screen rectangles of the name tag's drawn parts.
        std::vector<std::pair<Vec2, Vec2>> tagParts;
        if (pc->playerFloatingName && pc->playerFloatingName->gameObject()->activeInHierarchy())
            for (Graphic* g : pc->playerFloatingName->gameObject()->GetComponentsInChildren<Graphic>()) {
                if (!g->gameObject()->activeInHierarchy()) continue;
                Vec2 lo(1e9f), hi(-1e9f);
                for (const Vec3& corner : RectTransform::Of(g->gameObject())->GetWorldCorners()) {
                    const Vec2 c(cam->WorldToScreenPoint(corner));
                    lo = glm::min(lo, c);
                    hi = glm::max(hi, c);
                }
                tagParts.emplace_back(lo, hi);
            }
        const Renderer& renderer = world.Get<Renderer>();
        const Vec3 eye = cam->transform()->position();
        int seen = 0;
        std::string blockers;
        for (const Vec3& offset : BODY_POINTS) {
            const Vec3 p = digger->position() + offset;
            const Vec3 s = cam->WorldToScreenPoint(p);
            if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > static_cast<float>(cam->pixelWidth()) ||
                s.y > static_cast<float>(cam->pixelHeight()))
                return fmt::format("({:.1f}, {:.1f}, {:.1f}) out of the frame at ({:.0f}, {:.0f})", p.x, p.y,
                                   p.z, s.x, s.y);
            for (const auto& [lo, hi] : tagParts)
                if (s.x > lo.x && s.x < hi.x && s.y > lo.y && s.y < hi.y)
                    return fmt::format("({:.1f}, {:.1f}, {:.1f}) under its name tag at ({:.0f}, {:.0f})", p.x, p.y,
                                       p.z, s.x, s.y);
            if (const MeshRenderer* r = renderer.FindOccluder(eye, p, ownPart))
                blockers += " " + r->gameObject()->name;
            else
                ++seen;
        }
        if (seen >= POINTS_SEEN_AT_LEAST) return {};
        const Vec3 at = digger->position();
        return fmt::format("digger at ({:.1f}, {:.1f}, {:.1f}) hidden by{}", at.x, at.y, at.z, blockers);
    }
};

// The first site's loop as a new player plays it: into the pit and along its rows, back and
// forth, until the bag is full; to the ladder on the back wall and up it; round the pit's left
// side to the earn-money station to sell; across the front of the site into the helper hub.
std::string FirstLoopScript() {
    std::ostringstream s;
    float t = 4.5f;
    auto hold = [&](float x, float y, float seconds) {
        s << t << " stick " << x << ' ' << y << '\n';
        t += seconds;
    };
    hold(0, 1, 1.1f);
    hold(1, 0, 1.3f);
    for (int pass = 0; pass < 5; ++pass)
        for (int row = 0; row < 7; ++row) {
            hold(0, pass % 2 == 0 ? 1.0f : -1.0f, 0.28f);
            hold(row % 2 == 0 ? -1.0f : 1.0f, 0, 2.5f);
        }
    hold(1, 0, 0.37f);
    hold(0, 1, 4.0f);
    hold(-1, 0, 0.9f);
    hold(0, -1, 3.6f);
    hold(-1, 0, 0.7f);
    hold(0, 0, 3.0f);
    hold(1, 0, 4.55f);
    hold(0, 0, 3.0f);
    return s.str();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST_F(DiggerInView, AllAlongTheFillTheBagRun) {
    std::string script;
    ASSERT_TRUE(Platform::ReadAllText(std::string(BF_INPUT_SCRIPTS) + "/fill-the-bag.txt", script));
    const std::vector<std::string> hidden = Play(script, 125);
    EXPECT_GT(samples, 400);
    EXPECT_TRUE(hidden.empty()) << hidden.size() << " of " << samples << " samples:\n" << Joined(hidden);
}

TEST_F(DiggerInView, AllAlongTheFirstLoop) {
    const std::vector<std::string> hidden = Play(FirstLoopScript(), 126);
    // The whole first loop: out of the pit, the bag sold, the helper hub paid.
    EXPECT_TRUE(log.Contains("climbed out of the pit onto"));
    EXPECT_TRUE(log.Contains("the bag is sold at site 0"));
    EXPECT_TRUE(log.Contains("HelperHub of site 0 unlocked for 25 gold")) << "and the helper hub paid";
    EXPECT_GT(samples, 400);
    EXPECT_TRUE(hidden.empty()) << hidden.size() << " of " << samples << " samples:\n" << Joined(hidden);
}
