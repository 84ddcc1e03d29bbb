#pragma once
#include "engine/core/Routine.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Owns the in-memory save and the save file. For now only the loading sequence's order stands:
// the file itself arrives with the save manager's own work.
class SaveManager : public Singleton<SaveManager> {
  public:
    // How long the loading screen stays up.
    static constexpr float LOADING_SECONDS = 1.25f;

    // The in-memory save, the only copy of progress.
    SaveData currentSaveFile;

    void Awake() override;
    // Does nothing.
    void Initialize();
    // Starts the loading sequence: loading screen, the records handed out, a wait, the game.
    void LoadingSequence();
    // One more dig site unlocked: an entry appended to every per-site array.
    void SaveNewUnlockedLevel();
    // The pit depth reached at a site.
    void SaveDirtAreaLevel(int index, int level);

  private:
    Routine Loading();
};

}  // namespace bf::game
