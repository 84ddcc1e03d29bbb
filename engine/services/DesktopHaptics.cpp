/*
 * Turns each pop into a short rumble on a game controller through SDL. Initialize opens the
 * subsystem and looks for a controller; Pop looks again whenever it holds none.
 */
#include "engine/services/DesktopHaptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace bf {

DesktopHaptics::~DesktopHaptics() {
    // The controller is closed before the subsystem it belongs to is shut down.
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::Initialize() {
    if (initialized_) return;
    // Set before the attempt, so a failed start isn't tried again.
    initialized_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info("Haptics: no game controller support ({}), vibration is off", SDL_GetError());
        return;
    }
    subsystemOpen_ = true;
    controller_ = OpenController();
    Log::Info(controller_ ? "Haptics: vibrating through the connected game controller"
                          : "Haptics: no game controller connected, vibration is off");
}

void* DesktopHaptics::OpenController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            // A controller without rumble is closed again and the search goes on.
            if (SDL_GameControllerHasRumble(c)) return c;
            SDL_GameControllerClose(c);
        }
    }
    return nullptr;
}

void DesktopHaptics::Pop() {
    // Counts requests, including those that no controller plays.
    ++pops_;
    if (!subsystemOpen_) return;
    auto* c = static_cast<SDL_GameController*>(controller_);
    // A controller plugged in (or out) after start-up is picked up at the next pop.
    if (c && !SDL_GameControllerGetAttached(c)) {
        SDL_GameControllerClose(c);
        controller_ = c = nullptr;
    }
    if (!c) controller_ = c = static_cast<SDL_GameController*>(OpenController());
    if (c) SDL_GameControllerRumble(c, POP_STRENGTH, POP_STRENGTH, POP_MS);
}

}  // namespace bf
