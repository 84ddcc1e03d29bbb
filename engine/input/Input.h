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
    enum class Kind { Stick, KeyDown, KeyUp, Pointer, Focus, Quit, Frame, Screen } kind;
    float time = 0;
    Vec2 value{0.0f};  // the stick, the pointer's position, a frame's duration (x) or the screen's size
    Key key = Key::Z;
    PointerEventType pointer = PointerEventType::Down;
    bool focus = true;
    // In a recording with frame lines: the frame (1 for the first) whose input this is; events
    // of a frame act in that frame whatever the clock says. 0: by time, as written.
    uint64_t frame = 0;
};

// The frame durations of a recording's frame lines, in order (empty for a script without them).
std::vector<float> RecordedFrameTimes(const std::vector<ScriptEvent>& events);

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
    // The application's focus, handed to the world in the next Input phase.
    void PushFocus(bool focus);
    void RequestQuit() { quit_ = true; }
    // Replays a script against the world clock.
    void LoadScript(std::vector<ScriptEvent> events);
    bool scriptFinished() const { return scriptPos_ >= script_.size(); }

    // ---- recording: every input the frames consume, written as an input script that replays
    // the session (docs/input-scripts.md). With `frames` each frame's duration is written too, so
    // that a session of varying frame times replays frame for frame.
    void StartRecording(bool frames, std::string header);
    bool recording() const { return recording_; }
    // The script so far; `quitAtEnd` adds the quit line of the last frame.
    std::string RecordingText(bool quitAtEnd) const;

    static Input& Of(World& w) { return w.Get<Input>(); }
    static Input& Current() { return World::Current()->Get<Input>(); }

private:
    void Apply(const ScriptEvent& e);
    void Record(const std::string& line);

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
    std::vector<bool> pendingFocus_;
    bool recording_ = false;
    bool recordFrames_ = false;
    std::string record_;
    bool recordedStick_ = false;
    Vec2 recordedStickValue_{0.0f};
    int recordedScreenW_ = 0, recordedScreenH_ = 0;
};

}  // namespace bf
