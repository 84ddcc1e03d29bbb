#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/Platform.h"

union SDL_Event;

namespace bf {

class World;

struct WindowOptions {
    std::string title = "bonefield";
    // In window points; portrait at a phone's shape by default.
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    bool visible = true;
    bool resizable = true;
    // Starts on the whole screen (F11 toggles it either way).
    bool fullscreen = false;
    // With no display, draw into SDL's offscreen driver instead of failing (screenshots, tests).
    bool allowOffscreen = false;
};

// The desktop window: an SDL window with an OpenGL 3.3 core context. It turns SDL's events into
// the engine's input (keys, pointer with touch as pointer, quit, focus), keeps Screen at the
// drawable size, toggles fullscreen on F11 and presents frames with the swap interval the game
// asks for (Application::vSyncCount).
class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with a log line saying what is missing, when no window or context can be had.
    bool Open(const WindowOptions& options = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    bool offscreen() const { return offscreen_; }
    // Why the last Open failed, in words for the player (empty after a success).
    const std::string& error() const { return error_; }
    // The GL context's number in GlContextRegistry (0 when closed).
    uint64_t context() const { return context_; }

    // Makes this window's context the current one again (after another window came and went).
    bool MakeCurrent();

    // Hands this frame's pending SDL events to the world's input.
    void PumpEvents(World& world);
    // One SDL event, as PumpEvents hands it on (exposed for tests).
    void HandleEvent(const SDL_Event& e, World& world);
    // Shows the frame drawn since the last call.
    void Present();
    void ToggleFullscreen();
    // Tells the player something went wrong before there is a game to show it in: a message box
    // of the desktop (nothing where there is no display).
    static void ShowError(const std::string& title, const std::string& text);
    bool fullscreen() const { return fullscreen_; }

  private:
    void Fail(const std::string& why);
    void RefreshScreenSize();
    void ApplySwapInterval();

    void* window_ = nullptr;  // SDL_Window
    void* gl_ = nullptr;      // SDL_GLContext
    uint64_t context_ = 0;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool videoOpen_ = false;
    int swapInterval_ = -2;
    // The finger that acts as the pointer (the first one down); others are ignored.
    int64_t pointerFinger_ = -1;
    std::string error_;
    float pixelsPerPointX_ = 1.0f;
    float pixelsPerPointY_ = 1.0f;
};

}  // namespace bf
