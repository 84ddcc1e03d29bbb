#include <gtest/gtest.h>

#include <algorithm>

#include "content/BoneDinosaur.h"
#include "content/LiveDinosaur.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "game/checkpoints/DinosaurAI.h"
#include "game/checkpoints/DinosaurController.h"
#include "support/CaseNames.h"

using namespace bf;
using namespace bf::game;

namespace {

struct KindCase {
    const char* what;
    int site;
};

struct LiveDinosaurs : ::testing::TestWithParam<KindCase> {
    World world;
};

float MostLegTurn(Transform* t) {
    float most = 0;
    if (t->gameObject()->name == "Leg") {
        float z = Math::ToEuler(t->localRotation()).z;
        if (z > 180) z -= 360;
        most = std::abs(z);
    }
    for (Transform* child : t->children()) most = std::max(most, MostLegTurn(child));
    return most;
}

// The largest turn of any leg joint over the clip, sampled through its length.
float LegSwing(World& world, Animator* animator, GameObject* model, const std::string& clip, float length) {
    animator->SetTrigger(clip);
    float most = 0;
    for (int i = 0; i < static_cast<int>(length * 60); ++i) {
        world.Step(1.0f / 60);
        most = std::max(most, MostLegTurn(model->transform()));
    }
    return most;
}

TEST_P(LiveDinosaurs, RoarIdleAndWalkWithTheirLegsSwingingOnlyWhenWalking) {
    const KindCase& c = GetParam();
    GameObject* dino = world.Instantiate(*content::LiveDinosaurTemplate(c.site));
    auto* ai = dino->GetComponent<DinosaurAI>();
    auto* animator = dino->GetComponent<Animator>();
    ASSERT_NE(ai, nullptr);
    ASSERT_EQ(ai->dinoAnimator, animator)
        << "the roar's end event reaches the dinosaur on the animator's object";
    for (const char* clip : {"Roar", "Idle", "Walk"}) EXPECT_TRUE(animator->HasState(clip)) << clip;
    EXPECT_GT(LegSwing(world, animator, dino, "Walk", content::WALK_CYCLE_SECONDS), 15.0f);
    EXPECT_LT(LegSwing(world, animator, dino, "Idle", content::IDLE_CYCLE_SECONDS), 0.5f);

    // The roar's end carries the loop on.
    std::vector<Transform*> points{world.CreateObject("WayPoint")->transform()};
    points[0]->SetPosition(Vec3(5, 0, 5));
    ai->Initialize(points);
    world.Run(content::ROAR_SECONDS + 0.2f, 1.0f / 60);
    EXPECT_NE(ai->prevAnimString, "Roar");
}

TEST_P(LiveDinosaurs, TheLabDinosaurIsCutAtItsMarkerAndTheCodexPicturesArePainted) {
    const KindCase& c = GetParam();
    GameObject* lab = world.Instantiate(*content::LabDinosaurTemplate(c.site));
    auto* dino = lab->GetComponent<DinosaurController>();
    ASSERT_NE(dino, nullptr);
    EXPECT_EQ(lab->GetComponent<content::CrossSectionCut>()->marker, dino->quad);
    const content::BoneDinosaurFill fill = content::LabDinosaurFillHeights(c.site);
    EXPECT_LT(fill.knee, fill.top);
    for (const SpriteRef& picture :
         {content::BoneDinosaurPicture(c.site), content::LiveDinosaurPicture(c.site)}) {
        ASSERT_TRUE(picture && picture->texture);
        // Something is painted in the middle, and the corners stay clear.
        const Texture& t = *picture->texture;
        int painted = 0;
        for (int y = 0; y < t.height(); y += 4)
            for (int x = 0; x < t.width(); x += 4) painted += t.GetPixel(x, y).a > 0.5f ? 1 : 0;
        EXPECT_GT(painted, 60);
        EXPECT_LT(t.GetPixel(0, 0).a, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveDinosaurs,
                         ::testing::Values(KindCase{"sauropod", 0}, KindCase{"theropod", 1},
                                           KindCase{"ceratopsian", 2}, KindCase{"stegosaur", 3}),
                         test::NameFromWhat{});

}  // namespace
