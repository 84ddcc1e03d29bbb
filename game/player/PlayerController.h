#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "game/core/LiftState.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf {
class FloatingJoystick;
}

namespace bf::game {

class Ladder;
class Lift;
class SubmissionCheckPoint;

// Moves the character with the joystick, mines, carries and pays.
class PlayerController : public Singleton<PlayerController> {
  public:
    FloatingJoystick* joyStick = nullptr;
    int32_t currentCollectibleCounter = 0;  // bones in the bag
    bool onLadder = false;
    bool onLift = false;
    bool onDirt = false;   // standing in the dig pit
    bool hitDirt = false;  // a mining swing is under way
    bool moving = false;   // the joystick was off centre on the last ground frame
    LiftState liftState = LiftState::NONE;

    void Awake() override;
    // Sets up the character's floating name tag.
    void Initialize();
    // Takes the saved level for the name tag.
    void OnLoad(const PlayerSaveData& data);
    // Sets the character up for a new game.
    void OnNewSave();
    // Sets an animator trigger.
    void SetAnimation(const std::string& animationString);
    // The character's collider touched a dirt block.
    void OnEnterDirt();
    // The dig pit of site levelIndex moves a layer under the character at its depth cap.
    void OnCappedLevel(int levelIndex);
    // A ladder trigger starts a climb.
    void OnEnterLadder(Ladder* ladder, bool goingUp);
    // The character reached the top of a ladder.
    void OnTopLadder();
    // A lift trigger starts a ride.
    void TakeLift(bool goingUp, Lift* lift);
    // Sells one carried bone of the current site: it flies to target and pays perBone.
    void EarnMoney(Transform* target, int perBone, std::function<void()> callBack,
                   SubmissionCheckPoint* checkPointRef);
};

}  // namespace bf::game
