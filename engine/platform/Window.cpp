/*
 * Brings up SDL video, a window and a GL context in that order and takes them down in reverse;
 * when the window or context cannot be made, Fail records why and closes whatever was already
 * opened. While the window is open, PumpEvents feeds HandleEvent, which turns positions into
 * drawable pixels and pushes them to the world's Input, and Present swaps the buffers. The scaling
 * rests on RefreshScreenSize, which rewrites the shared Screen size and the points-to-pixels
 * ratios on opening, resizing, a fullscreen toggle and MakeCurrent.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/GlContextRegistry.h"

namespace bf {

namespace {

#ifdef __EMSCRIPTEN__
// Only words for the error in Open; keep it in step with the version attributes set there.
constexpr const char* GL_CONTEXT_NAME = "ES 3.0 (WebGL2)";
#else
constexpr const char* GL_CONTEXT_NAME = "3.3 core";
#endif

// The header holds its handles as void* so that it needs no SDL include; this casts one back.
SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Physical key positions, so WASD sits under the same fingers on every keyboard layout.
bool MapKey(SDL_Scancode sc, Key& out) {
    // A key without a case returns false and leaves out untouched, so the caller must not read it
    // then.
    switch (sc) {
        case SDL_SCANCODE_Z:
            out = Key::Z;
            return true;
        case SDL_SCANCODE_W:
            out = Key::W;
            return true;
        case SDL_SCANCODE_A:
            out = Key::A;
            return true;
        case SDL_SCANCODE_S:
            out = Key::S;
            return true;
        case SDL_SCANCODE_D:
            out = Key::D;
            return true;
        case SDL_SCANCODE_F:
            out = Key::F;
            return true;
        case SDL_SCANCODE_UP:
            out = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            out = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            out = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            out = Key::Right;
            return true;
        case SDL_SCANCODE_SPACE:
            out = Key::Space;
            return true;
        case SDL_SCANCODE_ESCAPE:
            out = Key::Escape;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDL_SCANCODE_F11:
            out = Key::F11;
            return true;
        case SDL_SCANCODE_F12:
            out = Key::F12;
            return true;
        default:
            return false;
    }
}

// Mesa's software rasteriser (what draws on machines without a GPU driver) starts one thread
// per core, each with its own tile buffers: on a many-core machine that is hundreds of
// megabytes, different from run to run (330-760 MB peak on 15 cores; 176 MB with six). Six
// threads draw the game's frames about as fast; a value the player set wins.
constexpr const char* SOFTWARE_RASTER_THREADS = "6";

// On true the video subsystem is up and the caller owes one SDL_QuitSubSystem, which Window::Close
// pays through videoOpen_. On false nothing stays initialised and error holds the text for the
// player.
bool InitVideo(bool allowOffscreen, bool& offscreen, std::string& error) {
    offscreen = false;
    ::setenv("LP_NUM_THREADS", SOFTWARE_RASTER_THREADS, /*overwrite=*/0);
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        offscreen = driver && std::string_view(driver) == "offscreen";
        // SDL falls back to drawing offscreen by itself when there is no display; a player would
        // see nothing, so that counts as no display unless offscreen was asked for.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // With no display, allowOffscreen false and SDL_VIDEODRIVER unset, SDL may still succeed
        // with its offscreen driver; that case falls through and is undone below.
        if (!offscreen || allowOffscreen || (asked && std::string_view(asked) == "offscreen")) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        offscreen = false;
        why = "only SDL's offscreen driver is available";
    } else {
        // Copied now, because later SDL calls can replace the error text.
        why = SDL_GetError();
    }
    if (!allowOffscreen) {
        error = fmt::format(
            "no display could be opened ({}); set DISPLAY, run under xvfb-run, or use --headless", why);
        return false;
    }
    // Over SDL_VIDEODRIVER too, for this one attempt.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The override would outlast this attempt otherwise, and a later Open would never try a real
    // display.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (opened) {
        offscreen = true;
        Log::Info("Window: no display ({}), drawing offscreen", why);
        return true;
    }
    error = fmt::format("no display ({}) and no offscreen driver ({})", why, SDL_GetError());
    return false;
}

}  // namespace

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options) {
    // Opening an open window changes nothing: the new options are ignored.
    if (window_) return true;
    const auto began = std::chrono::steady_clock::now();
    error_.clear();
    // Touches arrive as touches only: SDL would otherwise copy each one as a mouse event too.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!InitVideo(options.allowOffscreen, offscreen_, error_)) {
        Log::Error("Window: {}", error_);
        return false;
    }
    // Set only after InitVideo succeeds, so that Close quits the subsystem exactly when this
    // window started it.
    videoOpen_ = true;

#ifdef __EMSCRIPTEN__
    // WebGL2: an OpenGL ES 3.0 context on the page's canvas.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads these attributes, and the version above, while creating the window and the
    // context, so they have to be set before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high DPI allowed the drawable can have more pixels than the window has points, which is
    // why pointer positions are scaled.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, options.width), std::max(1, options.height), flags);
    if (!w) {
        Fail(fmt::format("cannot create the window: {}", SDL_GetError()));
        return false;
    }
    // Stored before the context is tried: if that fails, Fail reaches Close, which destroys the
    // window through this member.
    window_ = w;
    SDL_GLContext gl = SDL_GL_CreateContext(w);
    if (!gl) {
        Fail(fmt::format("no OpenGL {} context: {}", GL_CONTEXT_NAME, SDL_GetError()));
        return false;
    }
    gl_ = gl;
    SDL_GL_MakeCurrent(w, gl);
    context_ = GlContextRegistry::Opened();
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    ApplySwapInterval();
    RefreshScreenSize();
    if (options.fullscreen) ToggleFullscreen();
    // Loading the GL driver is most of it: a start-up cost no splash can hide.
    Log::Info("Window: {} x {} pixels{}, opened in {:.0f} ms", Screen::width, Screen::height,
              offscreen_ ? " (offscreen)" : "",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    return true;
}

// Close leaves error_ alone, so the reason is still there for the caller after the teardown.
// Callers format SDL_GetError into why first, before the closing calls can change it.
void Window::Fail(const std::string& why) {
    error_ = why;
    Log::Error("Window: {}", why);
    Close();
}

// Each step is guarded by its own member and clears it, so this works after a half-finished Open,
// when called twice and from the destructor. The context goes before the window it draws to, and
// the window before the video subsystem.
void Window::Close() {
    if (context_) GlContextRegistry::Closed(context_);
    context_ = 0;
    if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    gl_ = nullptr;
    if (window_) SDL_DestroyWindow(Sdl(window_));
    window_ = nullptr;
    if (videoOpen_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoOpen_ = false;
    // ApplySwapInterval only asks for 0 or 1, so -2 matches neither and the next context gets its
    // interval set.
    swapInterval_ = -2;
    // A finger still down at closing would otherwise keep touches in the next window from becoming
    // the pointer.
    pointerFinger_ = -1;
}

bool Window::MakeCurrent() {
    if (!window_ || !gl_) return false;
    if (SDL_GL_MakeCurrent(Sdl(window_), static_cast<SDL_GLContext>(gl_)) != 0) {
        Log::Error("Window: cannot make its GL context current: {}", SDL_GetError());
        return false;
    }
    // Reported only once SDL has switched, so the registry never names a context that failed to
    // become current.
    GlContextRegistry::MadeCurrent(context_);
    // Screen is shared by all windows, so it may still hold another one's size.
    RefreshScreenSize();
    return true;
}

void Window::RefreshScreenSize() {
    if (!window_) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(Sdl(window_), &pw, &ph);
    SDL_GetWindowSize(Sdl(window_), &ww, &wh);
    if (pw <= 0 || ph <= 0) return;  // minimised: keep the last size
    Screen::width = pw;
    Screen::height = ph;
    // Mouse events come in window points while Screen is in pixels: a window 400 points wide with
    // an 800 pixel drawable gives 2.0, so a click at x = 100 lands at 200.
    pixelsPerPointX_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    pixelsPerPointY_ = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
}

// Present calls this every frame, so a changed vSyncCount takes effect at the next swap and an
// unchanged one costs a comparison. Any count above 0 becomes an interval of 1.
void Window::ApplySwapInterval() {
    int wanted = Application::vSyncCount > 0 ? 1 : 0;
    if (wanted == swapInterval_) return;
    // Remembered even if SDL refuses it below; otherwise the call and its log line would repeat
    // every frame.
    swapInterval_ = wanted;
    if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted)
        Log::Info("Window: vertical sync is not available ({})", SDL_GetError());
}

void Window::ShowError(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
        Log::Info("no message box for the player ({}); said on the console only", SDL_GetError());
}

void Window::PumpEvents(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, world);
}

void Window::HandleEvent(const SDL_Event& e, World& world) {
    Input& input = Input::Of(world);
    switch (e.type) {
        case SDL_QUIT:
            input.RequestQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped: a held key is one press, and holding F11 does not flip the
            // screen back and forth.
            if (e.key.repeat) break;
            Key k;
            if (!MapKey(e.key.keysym.scancode, k)) break;
            if (e.type == SDL_KEYDOWN) {
                input.PressKey(k);
                if (k == Key::F11) ToggleFullscreen();
            } else {
                input.ReleaseKey(k);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touches are skipped here as well as through the hints in
            // Open; otherwise a tap could count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                              Vec2(static_cast<float>(e.button.x) * pixelsPerPointX_,
                                   static_cast<float>(e.button.y) * pixelsPerPointY_));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Moves are passed on whether or not a button is down.
            input.PushPointer(PointerEventType::Move,
                              Vec2(static_cast<float>(e.motion.x) * pixelsPerPointX_,
                                   static_cast<float>(e.motion.y) * pixelsPerPointY_));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto finger = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Here -1 means no finger is acting as the pointer; only a finger going down can
                // claim the role.
                if (pointerFinger_ >= 0) break;  // a second finger does not steal the stick
                pointerFinger_ = finger;
            } else if (finger != pointerFinger_) {
                break;
            }
            // Touch positions come normalised to the window.
            const Vec2 p(e.tfinger.x * static_cast<float>(Screen::width),
                         e.tfinger.y * static_cast<float>(Screen::height));
            PointerEventType type = e.type == SDL_FINGERDOWN ? PointerEventType::Down
                                    : e.type == SDL_FINGERUP ? PointerEventType::Up
                                                             : PointerEventType::Move;
            // Frees the role for the next finger that goes down. One already resting on the screen
            // stays ignored until it lifts and touches again.
            if (type == PointerEventType::Up) pointerFinger_ = -1;
            input.PushPointer(type, p);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // One resize can send both events; the second refresh just reads the same
                    // sizes again.
                    RefreshScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.PushFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.PushFocus(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Window::Present() {
    if (!window_) return;
    ApplySwapInterval();
    SDL_GL_SwapWindow(Sdl(window_));
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    const bool want = !fullscreen_;
    // The desktop kind of fullscreen keeps the display's mode and stretches the window over it; 0
    // returns to a window. The flag below changes only on success, so a refused toggle can be
    // tried again.
    if (SDL_SetWindowFullscreen(Sdl(window_), want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Info("Window: fullscreen is not available ({})", SDL_GetError());
        return;
    }
    fullscreen_ = want;
    // Done at once, so Screen is updated without waiting for a resize event to be pumped.
    RefreshScreenSize();
}

}  // namespace bf
