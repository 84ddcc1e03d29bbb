/*
 * Plays the shooting animation and sends strands from the spawn point to the end point. ShootDNA
 * sets the pose, starts or extends its hold, then reuses an inactive strand or creates one; a
 * strand's active flag is what marks it as in flight.
 */
#include "game/checkpoints/DNAShooter.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/services/AudioManager.h"

namespace bf::game {

void DNAShooter::Initialize(SubmissionCheckPoint* scienceLab) {
    scienceLabRef = scienceLab;
    if (scienceLab) endDNAPoint = scienceLab->dinoScienceLabSpawnPoint;
}

void DNAShooter::SetAnimation(const std::string& name) {
    // A trigger the animator has not yet consumed would otherwise stay set and fire after the new
    // one.
    if (shooterAnimator && !prevAnimString.empty()) shooterAnimator->ResetTrigger(prevAnimString);
    prevAnimString = name;
    if (shooterAnimator) shooterAnimator->SetTrigger(name);
}

void DNAShooter::DoneShootDNA() {
    SetAnimation(idleDNAString);
}

Routine DNAShooter::HoldShootingPose() {
    while (monumentAnimationTimer < HOLD_SECONDS) {
        monumentAnimationTimer += Time::deltaTime();
        co_await NextFrame();
    }
    monumentAnimationTimer = 0;
    SetAnimation(idleDNAString);
}

void DNAShooter::ShootDNA() {
    SetAnimation(shootDNAString);
    if (monumentAnimationTimer > 0) {
        // A shot 0.3 s into a hold resets the count, so idle returns about 0.79 s after the first
        // shot.
        monumentAnimationTimer = 0;  // the running hold starts over
    } else if (gameObject()->activeInHierarchy()) {
        StartCoroutine(HoldShootingPose());
    }
    for (GameObject* strand : spawnedDNA) {
        if (strand && !strand->activeSelf()) {
            Send(strand);
            return;
        }
    }
    if (!dnaPrefab || !*dnaPrefab) {
        Log::Error("{}: no DNA strand to shoot", gameObject()->name);
        return;
    }
    Transform* parent = spawnDNAPoint ? spawnDNAPoint : transform();
    GameObject* strand = World::Current()->Instantiate(*dnaPrefab, parent);
    spawnedDNA.push_back(strand);
    Send(strand);
}

void DNAShooter::Send(GameObject* strand) {
    Transform* t = strand->transform();
    if (spawnDNAPoint) t->SetPosition(spawnDNAPoint->position());
    // Ends any earlier move on this transform before the strand is shown and sent again.
    Tweens::Kill(t);
    strand->SetActive(true);
    if (AudioManager* audio = AudioManager::instance()) audio->PlayDNASFX();
    const Vec3 end = endDNAPoint ? endDNAPoint->position() : t->position();
    // Speed-based, so dnaShootSpeed is units per second: at 15, a distance of 30 takes 2 s.
    // Deactivating the strand on arrival returns it to the pool.
    DOMove(t, end, dnaShootSpeed).SetSpeedBased().OnComplete([strand] { strand->SetActive(false); });
}

}  // namespace bf::game
