/*
 * Compares the panel with the save manager's refusal flag on each update and switches it only on a
 * difference.
 */
#include "game/ui/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "game/core/SaveManager.h"

namespace bf::game {

void SaveNotice::Update() {
    SaveManager* save = SaveManager::instance();
    const bool show = save && save->writesRefused();
    if (panel && panel->activeSelf() != show) panel->SetActive(show);
}

}  // namespace bf::game
