#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/PoseJoint.h"
#include "engine/core/World.h"

using namespace bf;

namespace {
constexpr float DT = 1.0f / 60;
}  // namespace

// A looping clip that holds the head at one pitch while the arm swings: the held head is left
// alone from frame to frame, and turned back when something else turned it in between.
TEST(PoseJoint, HeldJointStaysUntouchedAndIsTurnedBackAfterAnotherTurn) {
    World w;
    GameObject* model = w.CreateObject("model");
    Transform* head = w.CreateObject("head", model->transform())->transform();
    Transform* arm = w.CreateObject("arm", model->transform())->transform();
    auto joints = std::make_shared<std::pair<PoseJoint, PoseJoint>>(PoseJoint(head), PoseJoint(arm));
    auto* anim = model->AddComponent<Animator>();
    anim->AddState(AnimationClip("Walk", 1.0f, true).SetPose([joints](float t) {
        joints->first.SetLocalEulerAngles(Vec3(-12, 0, 0));
        joints->second.SetLocalEulerAngles(Vec3(-150 + 40 * t, 0, 10));
    }));

    w.Step(DT);
    const Quat held = Math::Euler(Vec3(-12, 0, 0));
    EXPECT_EQ(head->localRotation(), held);
    const uint64_t headStamp = head->changeStamp();
    const uint64_t armStamp = arm->changeStamp();
    for (int i = 0; i < 10; ++i) w.Step(DT);
    EXPECT_EQ(head->changeStamp(), headStamp);
    EXPECT_NE(arm->changeStamp(), armStamp);
    EXPECT_EQ(arm->localRotation(), Math::Euler(Vec3(-150 + 40 * anim->stateTime(), 0, 10)));

    // Something else nods the head; the next frame of the clip holds it at its pitch again.
    head->SetLocalEulerAngles(Vec3(30, 0, 0));
    w.Step(DT);
    EXPECT_EQ(head->localRotation(), held);
}
