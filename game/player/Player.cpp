#include "game/player/Player.h"

namespace bf::game {

void Player::GainExp() {
    // Stub: the behaviour arrives with this manager's own work.
}

void Player::Awake() {
    RegisterSingleton();
}

void Player::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

void Player::OnLoad(const PlayerSaveData&) {
    // Stub: the behaviour arrives with this manager's own work.
}

void Player::UpdatePlayerGoldUI() {
    // Stub: the wallet arrives with the player's own work.
}

}  // namespace bf::game
