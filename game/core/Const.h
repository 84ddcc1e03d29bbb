#pragma once
#include <cstdint>
#include <string>

namespace bf::game {

// The names and limits the whole game agrees on: tags, animator triggers, the save path and
// the helper slots of a dig site.
struct Const {
    // Appended to the persistent data folder to form the save file's path.
    static inline const std::string PLAYER_SAVE_PATH = "/PlayerSave";

    static inline const std::string PLAYER_TAG = "Player";
    static inline const std::string AI_TAG = "AI";
    // The pick-up volume on the backs of the character and the helpers.
    static inline const std::string COLLECTOR_TAG = "Collector";
    static inline const std::string DIRT_TAG = "Dirt";
    static inline const std::string LIFT_TOP_TAG = "LiftTop";

    // Helper slots per dig site.
    static constexpr int32_t MAX_AI_LEVEL = 4;

    // Inline gold-coin icon appended to gold amounts in rich texts.
    static inline const std::string GOLD_COIN = "<sprite name=ui_goldicon>";

    static inline const std::string ANIMATE_RUN = "Run";
    static inline const std::string ANIMATE_CLIMB = "Climb";
    static inline const std::string ANIMATE_MINING = "Mining";
    static inline const std::string ANIMATE_IDLE = "Idle";
    // Dirt blocks have no idle trigger of their own: showing a block whole is a reset.
    static inline const std::string ANIMATE_DIRT_IDLE = "DirtReset";
    static inline const std::string ANIMATE_DIRT_BREAK = "DirtBreak";
};

}  // namespace bf::game
