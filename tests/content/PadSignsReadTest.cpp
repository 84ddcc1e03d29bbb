#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/FakeHaptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/SaveManager.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/FloatingNameText.h"
#include "game/ui/PopUpAnimation.h"
#include "support/GameScene.h"
#include "support/TestDataDir.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;

// A world-space label's rectangle on the screen, as the game camera draws it turned towards
// itself: its middle projected, its size at that distance.
struct ScreenBox {
    Vec2 lo, hi;
    bool Overlaps(const ScreenBox& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};
ScreenBox OnScreen(const Camera& cam, Transform* label) {
    const Vec3 s = cam.WorldToScreenPoint(label->position());
    const Vec2 size = RectTransform::Of(label->gameObject())->sizeDelta() * label->lossyScale().x;
    const float perUnit =
        static_cast<float>(cam.pixelHeight()) / (2 * s.z * std::tan(glm::radians(cam.fieldOfView * 0.5f)));
    const Vec2 half = size * perUnit * 0.5f;
    return {Vec2(s) - half, Vec2(s) + half};
}

// The game scene as it ships, on a new save: every unlock pad of the first site still shows
// its price sign.
using PadSigns = test::GameScene;

// The same with the science lab open, so its donation pad is out too.
struct SellingPadSigns : test::GameScene {
    void SetUp() override {
        game::SaveData save = NewGame();
        save.levelData.monumentsUnlocked = {true};
        saved = save;
        GameScene::SetUp();
    }
};

// Whether a sign is out: active and not shrunk away by its pop-up.
bool Out(Transform* sign) {
    return sign->gameObject()->activeInHierarchy() && sign->lossyScale().x > 1e-4f;
}

}  // namespace

TEST_F(PadSigns, TheNameTagOfTheDiggerOnAPadLeavesThePriceReadable) {
    game::PlayerController* pc = game::PlayerController::instance();
    game::Level* site = game::LevelManager::instance()->GetCurrentLevel();
    ASSERT_NE(site, nullptr);
    int pads = 0;
    for (game::SubmissionCheckPoint* cp : site->submissionCheckPoints) {
        if (!cp->unlock || !cp->fillUnlockIMG || !cp->unlockers) continue;
        GameObject* pad = nullptr;
        for (MeshRenderer* r : cp->unlockers->GetComponentsInChildren<MeshRenderer>())
            if (r->gameObject()->name == "Pad") pad = r->gameObject();
        ASSERT_NE(pad, nullptr) << cp->gameObject()->name;
        ++pads;
        // The digger stands in the middle of the pad while the camera settles over it.
        const Vec3 at = pad->transform()->position();
        pc->myRB->SetPosition(at);
        pc->transform()->SetPosition(at);
        world.Run(1.5f, DT);
        const Camera& cam = *Camera::main();
        Transform* sign = cp->fillUnlockIMG->transform()->parent()->parent();
        const ScreenBox price = OnScreen(cam, sign);
        const ScreenBox tag = OnScreen(cam, pc->playerFloatingName->transform());
        EXPECT_FALSE(price.Overlaps(tag))
            << cp->gameObject()->name << ": the price at (" << price.lo.x << ", " << price.lo.y << ")-("
            << price.hi.x << ", " << price.hi.y << "), the name tag at (" << tag.lo.x << ", " << tag.lo.y
            << ")-(" << tag.hi.x << ", " << tag.hi.y << ")";
        EXPECT_GE(price.lo.y, 0.0f) << cp->gameObject()->name << ": the price is in the frame";
        EXPECT_GE(price.lo.x, 0.0f) << cp->gameObject()->name;
        EXPECT_LE(price.hi.x, static_cast<float>(cam.pixelWidth())) << cp->gameObject()->name;
    }
    EXPECT_EQ(pads, 4) << "helpers, pets, the science lab and the next site";
}

TEST_F(SellingPadSigns, TheNameTagOfTheDiggerSellingOrDonatingLeavesTheSignsOverThePadReadable) {
    game::Level* site = game::LevelManager::instance()->GetCurrentLevel();
    ASSERT_NE(site, nullptr);
    int pads = 0;
    for (game::SubmissionCheckPoint* cp : site->submissionCheckPoints) {
        if (!cp->earnMoney && !cp->monument) continue;
        // The pad is the checkpoint's own volume: the digger stands on the ground in its middle
        // and by each of its edges (half a unit in, where a player walking up to a kennel or a
        // plinth behind it stops).
        std::vector<BoxCollider*> volumes;
        cp->gameObject()->GetComponents(volumes);
        for (BoxCollider* volume : volumes) {
            if (!volume->isTrigger()) continue;
            ++pads;
            const Vec3 c = volume->center(), half = volume->size() * 0.5f - Vec3(0.5f);
            const Vec3 spots[] = {
                c, c + Vec3(0, 0, half.z), c - Vec3(0, 0, half.z), c + Vec3(half.x, 0, 0), c - Vec3(half.x, 0, 0)};
            for (const Vec3& spot : spots) {
                Vec3 at = cp->transform()->TransformPoint(spot);
                at.y = 0.0f;
                MoveTo(at);
                pc->transform()->SetPosition(at);
                world.Run(1.0f, DT);
                const std::string where = fmt::format("{} with the digger at ({:.1f}, {:.1f})",
                                                      cp->gameObject()->name, at.x, at.z);
                const Camera& cam = *Camera::main();
                const ScreenBox tag = OnScreen(cam, pc->playerFloatingName->transform());
                const std::pair<const char*, game::PopUpAnimation*> signs[] = {
                    {"the price tag", cp->normalEarnMoneyPopUP},
                    {"the first-time sign", cp->ftuePopUp},
                    {"the lab's first-time sign", cp->scienceLabFTUE},
                    {"the speech bubble", cp->speechBubblePop}};
                int out = 0;
                for (auto [what, pop] : signs) {
                    if (!pop || !Out(pop->transform())) continue;
                    ++out;
                    const ScreenBox box = OnScreen(cam, pop->transform());
                    EXPECT_FALSE(box.Overlaps(tag))
                        << where << ": " << what << " at (" << box.lo.x << ", " << box.lo.y << ")-(" << box.hi.x
                        << ", " << box.hi.y << "), the name tag at (" << tag.lo.x << ", " << tag.lo.y << ")-("
                        << tag.hi.x << ", " << tag.hi.y << ")";
                    EXPECT_GE(box.lo.y, 0.0f) << where << ": " << what << " is in the frame";
                }
                EXPECT_GE(out, 1) << where << ": a sign over the pad";
            }
        }
    }
    EXPECT_EQ(pads, 3) << "the station, the ads station and the lab's donation pad";
}
