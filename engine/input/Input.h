#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace bf {

enum class Key { Z, W, A, S, D, Up, Down, Left, Right, Space, Escape, Enter, F, F11, F12, Count };

// Parses a key name as written in input scripts ("Z", "Left", "Space", ...).
bool ParseKey(std::string_view name, Key& out);

enum class PointerEventType { Down, Move, Up };
struct PointerEvent {
    PointerEventType type;
    Vec2 position;  // screen pixels, origin top-left
};

// One timed line of an input script.
struct ScriptEvent {
    enum class Kind { Stick, KeyDown, KeyUp, Pointer, Focus, Quit } kind;
    float time = 0;
    Vec2 value{0.0f};
    Key key = Key::Z;
    PointerEventType pointer = PointerEventType::Down;
    bool focus = true;
};

// Parses an input script (format in docs/input-scripts.md). On a bad line returns false and
// sets `error` to "line N: reason".
bool ParseInputScript(std::string_view text, std::vector<ScriptEvent>& out, std::string& error);

// The input of one frame: keys, pointer events and the scripted stick. Devices (the window,
// an input script, a test) feed it; the game reads it. It acts in the Input phase.
class Input : public Subsystem {
public:
    explicit Input(World& world) : world_(world) {}

    void OnPhase(Phase phase, float dt) override;
    int Priority() const override { return -100; }

    // ---- queries
    bool GetKey(Key k) const { return held_[static_cast<int>(k)]; }
    bool GetKeyDown(Key k) const { return down_[static_cast<int>(k)]; }
    bool GetKeyUp(Key k) const { return up_[static_cast<int>(k)]; }
    // Arrows and WASD as axes in [-1, 1].
    Vec2 KeyboardAxes() const;
    // The stick a script holds, if any (then it overrides the on-screen stick).
    bool hasScriptedStick() const { return hasStick_; }
    Vec2 scriptedStick() const { return stick_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPos_; }
    bool quitRequested() const { return quit_; }

    // ---- devices (events reach the queries in the next Input phase)
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void SetStick(Vec2 v);
    void ClearStick();
    void PushPointer(PointerEventType type, Vec2 position);
    void RequestQuit() { quit_ = true; }
    // Replays a script against the world clock.
    void LoadScript(std::vector<ScriptEvent> events);
    bool scriptFinished() const { return scriptPos_ >= script_.size(); }

    static Input& Of(World& w) { return w.Get<Input>(); }
    static Input& Current() { return World::Current()->Get<Input>(); }

private:
    void Apply(const ScriptEvent& e);

    World& world_;
    static constexpr int N = static_cast<int>(Key::Count);
    bool held_[N] = {};
    bool down_[N] = {};
    bool up_[N] = {};
    std::vector<std::pair<Key, bool>> pendingKeys_;
    std::vector<PointerEvent> pendingPointer_;
    std::vector<PointerEvent> pointerEvents_;
    bool pointerHeld_ = false;
    Vec2 pointerPos_{0.0f};
    bool hasStick_ = false;
    Vec2 stick_{0.0f};
    bool quit_ = false;
    std::vector<ScriptEvent> script_;
    size_t scriptPos_ = 0;
};

}  // namespace bf
