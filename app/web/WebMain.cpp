// The game in a web browser: the page's animation frames drive the frame loop, the data folder
// lives in the page's persistent storage (IndexedDB), and the window is the page's canvas.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/services/Ads.h"

namespace {

// Where the page mounts its persistent storage (web/shell.js mounts it before the game starts).
const char* const DATA_DIR = "/bonefield";

struct WebGame {
    bf::Window window;
    std::unique_ptr<bf::World> world;
    bf::FrameClock clock;
    uint64_t frames = 0;
};
WebGame* g_game = nullptr;

void Frame(void*) {
    WebGame& game = *g_game;
    game.window.PumpEvents(*game.world);
    game.world->Step(game.clock.Tick());
    game.window.Present();
    if (++game.frames == 1) {
        // The game's time, and so the splash's, starts once its first picture shows.
        game.clock.Restart();
        EM_ASM({
            if (Module.bfFirstFrame) Module.bfFirstFrame();
        });
    }
    // A page that watches the game (the browser test) reads the canvas here, while the frame
    // just drawn is still in it.
    EM_ASM({
        if (window.bfAfterFrame) window.bfAfterFrame(Module.canvas);
    });
}

}  // namespace

// Called by the page once the saved files are back from storage. `seed` 0: the default seed.
extern "C" EMSCRIPTEN_KEEPALIVE int bf_start_game(uint32_t seed) {
    if (g_game) return 0;
    bf::Platform::SetDataDir(DATA_DIR);
    // No advertising network in the browser: adverts are off and their rewards come at once,
    // as on the desktop with --no-ads. Saves are written on the frame (one thread only).
    bf::AdNetwork::switchedOff = true;
    bf::Log::SetFile(bf::Platform::PersistentDataPath() + "/bonefield.log");
    g_game = new WebGame();
    bf::WindowOptions options;  // the phone's portrait shape; the page scales the canvas
    if (!g_game->window.Open(options)) {
        bf::Log::Error("browser: {}", g_game->window.error());
        return 1;
    }
    g_game->world = std::make_unique<bf::World>(seed ? seed : 1);
    bf::World& world = *g_game->world;
    bf::content::RegisterScenes(world);
    // The page's audio starts at the first click or touch (the browser's rule); until then the
    // mixer runs silently.
    world.Get<bf::Audio>().StartDevice();
    if (!world.Get<bf::Renderer>().AttachContext()) {
        bf::Log::Error("browser: the renderer cannot run on this WebGL2 context");
        return 1;
    }
    bf::Log::Info("bonefield {}: browser, seed {}, data folder {}", bf::Platform::Version(), seed ? seed : 1,
                  bf::Platform::PersistentDataPath());
    world.LoadSceneNow(bf::content::SPLASH_SCENE);
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}

int main() {
    // The page (web/shell.js) restores the data folder, then calls bf_start_game; the runtime
    // stays alive after main returns.
    EM_ASM({
        if (Module.bfMain) Module.bfMain();
    });
    return 0;
}
