/*
 * Turns live and scripted input into per-frame key, stick, pointer and focus state, and can write
 * what it saw back out in the script's own text format. ParseInputScript makes a sorted event
 * list, LoadScript installs it, and OnPhase feeds the due events through Apply into the same calls
 * live input uses, so a recording covers both. Keys, pointer and focus changes wait in queues
 * until the next Input phase drains them; stick, screen and quit changes take effect at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/platform/Platform.h"

namespace bf {

namespace {
struct KeyName {
    const char* name;
    Key key;
};
// Read in both directions, by ParseKey and KeyNameOf. A key needs a row here to be scripted or to
// get its name into a recording.
constexpr KeyName KEY_NAMES[] = {
    {"Z", Key::Z},         {"W", Key::W},         {"A", Key::A},           {"S", Key::S},
    {"D", Key::D},         {"Up", Key::Up},       {"Down", Key::Down},     {"Left", Key::Left},
    {"Right", Key::Right}, {"Space", Key::Space}, {"Escape", Key::Escape}, {"Enter", Key::Enter},
    {"F", Key::F},         {"F11", Key::F11},     {"F12", Key::F12},
};

bool ParseFloat(std::string_view s, float& out) {
    return ParseFiniteFloat(s, out);
}

// Splits at spaces, tabs and carriage returns, so CRLF text parses too. The words are views into
// the line and hold only as long as its text does.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Blanks at the end of a line leave j equal to i, which must not count as an empty word.
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}
const char* KeyNameOf(Key k) {
    for (auto& n : KEY_NAMES)
        if (n.key == k) return n.name;
    return "?";
}
}  // namespace

// The match is exact, case included; out stays untouched when the name is unknown.
bool ParseKey(std::string_view name, Key& out) {
    for (auto& k : KEY_NAMES)
        if (name == k.name) {
            out = k.key;
            return true;
        }
    return false;
}

// Stops at the first bad line and returns false with its number in error; out may then hold the
// events of earlier lines. Text without commands gives true and an empty list.
bool ParseInputScript(std::string_view text, std::vector<ScriptEvent>& out, std::string& error) {
    out.clear();
    int lineNo = 0;
    float lastTime = 0;
    uint64_t frames = 0;  // frame lines so far: the frame the next events belong to
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Past a last line without a newline, pos becomes size + 1, which ends the loop; after a
        // closing newline pos equals size and one empty line is read and skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScriptEvent e{};
        if (!ParseFloat(w[0], e.time) || e.time < 0)
            return fail("expected a time in seconds, got '" + std::string(w[0]) + "'");
        // Equal times are allowed. The check uses the time as written, so the release made for a
        // tap does not push the limit forward.
        if (e.time < lastTime) return fail("times must not go backwards");
        lastTime = e.time;
        if (w.size() < 2) return fail("missing command");
        std::string_view cmd = w[1];
        if (cmd == "stick") {
            if (w.size() != 4 || !ParseFloat(w[2], e.value.x) || !ParseFloat(w[3], e.value.y))
                return fail("usage: <time> stick <x> <y>");
            if (std::abs(e.value.x) > 1 || std::abs(e.value.y) > 1)
                return fail("stick values lie in [-1, 1]");
            e.kind = ScriptEvent::Kind::Stick;
        } else if (cmd == "key") {
            if (w.size() != 4 || !ParseKey(w[2], e.key) || (w[3] != "down" && w[3] != "up" && w[3] != "tap"))
                return fail("usage: <time> key <name> down|up|tap");
            if (w[3] == "tap") {
                e.kind = ScriptEvent::Kind::KeyDown;
                out.push_back(e);
                // The release comes a frame later; the lines after a tap may still share its time.
                e.kind = ScriptEvent::Kind::KeyUp;
                // A tap at 2.0 gives a KeyDown at 2.0 and a KeyUp at about 2.0167. The copy still
                // needs its place in the list, which the final sort settles.
                e.time += 1.0f / 60.0f;
            } else {
                e.kind = w[3] == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            }
        } else if (cmd == "pointer") {
            if (w.size() != 5 || !ParseFloat(w[3], e.value.x) || !ParseFloat(w[4], e.value.y))
                return fail("usage: <time> pointer down|move|up <x> <y>");
            if (w[2] == "down")
                e.pointer = PointerEventType::Down;
            else if (w[2] == "move")
                e.pointer = PointerEventType::Move;
            else if (w[2] == "up")
                e.pointer = PointerEventType::Up;
            else
                return fail("pointer events are down, move or up");
            e.kind = ScriptEvent::Kind::Pointer;
        } else if (cmd == "focus") {
            if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return fail("usage: <time> focus on|off");
            e.kind = ScriptEvent::Kind::Focus;
            e.focus = w[2] == "on";
        } else if (cmd == "quit") {
            e.kind = ScriptEvent::Kind::Quit;
        } else if (cmd == "frame") {
            if (w.size() != 3 || !ParseFloat(w[2], e.value.x) || e.value.x <= 0)
                return fail("usage: <time> frame <seconds>, more than 0");
            e.kind = ScriptEvent::Kind::Frame;
            // Counted before the event gets its frame number, so a frame line belongs to the frame
            // it opens: the first one, and the events after it, get 1.
            ++frames;
        } else if (cmd == "screen") {
            if (w.size() != 4 || !ParseFloat(w[2], e.value.x) || !ParseFloat(w[3], e.value.y) ||
                e.value.x < 1 || e.value.y < 1 || e.value.x > 16384 || e.value.y > 16384 ||
                e.value.x != std::floor(e.value.x) || e.value.y != std::floor(e.value.y))
                return fail("usage: <time> screen <width> <height>, in whole pixels from 1 to 16384");
            e.kind = ScriptEvent::Kind::Screen;
        } else {
            return fail("unknown command '" + std::string(cmd) + "'");
        }
        // Stays 0 for events ahead of any frame line; OnPhase times those by the clock instead of
        // the frame count.
        e.frame = frames;
        out.push_back(e);
    }
    // A tap's release (made above) belongs to the frame after its press.
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i].frame && out[i].kind == ScriptEvent::Kind::KeyUp &&
            out[i - 1].kind == ScriptEvent::Kind::KeyDown && out[i].frame == out[i - 1].frame &&
            out[i].time > out[i - 1].time)
            out[i].frame = out[i - 1].frame + 1;
    // A tap's release may come after lines that follow the tap; events of one moment keep their
    // order.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
        // The frame outranks the time, so a tap pressed in frame 3 has its release sorted among
        // the events of frame 4.
        return a.frame != b.frame ? a.frame < b.frame : a.time < b.time;
    });
    return true;
}

// The durations in script order, one for each frame line; empty for a script timed by the clock
// alone.
std::vector<float> RecordedFrameTimes(const std::vector<ScriptEvent>& events) {
    std::vector<float> times;
    for (auto& e : events)
        if (e.kind == ScriptEvent::Kind::Frame) times.push_back(e.value.x);
    return times;
}

// The order matters: last frame's edges are cleared, due script events join the queues, the
// recorder notes the frame, and then the queues are drained into the state that is read during the
// frame.
void Input::OnPhase(Phase phase, float dt) {
    if (phase != Phase::Input) return;
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    pointerEvents_.clear();
    // Script events up to the current time (a small epsilon absorbs float sums of dt); those of
    // a recording's frames in their frame.
    while (scriptPos_ < script_.size()) {
        const ScriptEvent& e = script_[scriptPos_];
        // The list is sorted, so the first event not yet due ends the search. The unscaled clock
        // keeps a script running while the time scale is 0.
        if (e.frame ? e.frame > world_.frameCount() : e.time > world_.unscaledTime() + 1e-4f) break;
        Apply(script_[scriptPos_++]);
    }
    // Formatted once so that all lines of a frame share one time. By default fmt writes the
    // shortest digits that read back as the same float.
    const std::string t = recording_ ? fmt::format("{}", world_.unscaledTime()) : std::string();
    if (recording_) {
        // Must come before the frame's other lines, since the parser assigns events to the latest
        // frame line above them.
        if (recordFrames_) Record(fmt::format("{} frame {}", t, dt));
        if (Screen::width != recordedScreenW_ || Screen::height != recordedScreenH_) {
            recordedScreenW_ = Screen::width;
            recordedScreenH_ = Screen::height;
            Record(fmt::format("{} screen {} {}", t, Screen::width, Screen::height));
        }
        // Only changes are written. The stick is not queued, so a recording holds its value at
        // this point of the frame, not each call to SetStick.
        if (hasStick_ != recordedStick_ || stick_ != recordedStickValue_) {
            recordedStick_ = hasStick_;
            recordedStickValue_ = stick_;
            Record(fmt::format("{} stick {} {}", t, stick_.x, stick_.y));
        }
    }
    for (bool focus : pendingFocus_) {
        if (recording_) Record(fmt::format("{} focus {}", t, focus ? "on" : "off"));
        // Sent before the keys are drained, so handlers still find the held keys as the previous
        // frame left them.
        world_.SendApplicationFocus(focus);
    }
    pendingFocus_.clear();
    for (auto [k, pressed] : pendingKeys_) {
        if (recording_) Record(fmt::format("{} key {} {}", t, KeyNameOf(k), pressed ? "down" : "up"));
        int i = static_cast<int>(k);
        // Edges come from comparing with held_: a repeated press of a held key gives none, while a
        // press and release within one frame set both down_ and up_ and leave the key not held.
        if (pressed && !held_[i]) down_[i] = true;
        if (!pressed && held_[i]) up_[i] = true;
        held_[i] = pressed;
    }
    pendingKeys_.clear();
    for (auto& p : pendingPointer_) {
        if (recording_)
            Record(fmt::format("{} pointer {} {} {}", t,
                               p.type == PointerEventType::Down ? "down"
                               : p.type == PointerEventType::Up ? "up"
                                                                : "move",
                               p.position.x, p.position.y));
        // The last event decides the position and the held flag, but all of them are kept for the
        // frame, so a quick down and up can still be seen in pointerEvents_.
        pointerPos_ = p.position;
        if (p.type == PointerEventType::Down) pointerHeld_ = true;
        if (p.type == PointerEventType::Up) pointerHeld_ = false;
        pointerEvents_.push_back(p);
    }
    pendingPointer_.clear();
}

void Input::Apply(const ScriptEvent& e) {
    switch (e.kind) {
        case ScriptEvent::Kind::Stick:
            // Zero releases the stick instead of holding it centred. This matches the recorder,
            // which writes "stick 0 0" after ClearStick.
            if (e.value == Vec2(0.0f))
                ClearStick();
            else
                SetStick(e.value);
            break;
        case ScriptEvent::Kind::KeyDown:
            PressKey(e.key);
            break;
        case ScriptEvent::Kind::KeyUp:
            ReleaseKey(e.key);
            break;
        case ScriptEvent::Kind::Pointer:
            PushPointer(e.pointer, e.value);
            break;
        case ScriptEvent::Kind::Focus:
            PushFocus(e.focus);
            break;
        case ScriptEvent::Kind::Quit:
            quit_ = true;
            break;
        case ScriptEvent::Kind::Frame:
            break;  // the runner steps the frame's duration
        case ScriptEvent::Kind::Screen:
            // The parser admits only whole sizes from 1 to 16384, so the casts lose nothing. As
            // Apply runs before the recorder's size check, the change is recorded in the same
            // frame.
            Screen::width = static_cast<int>(e.value.x);
            Screen::height = static_cast<int>(e.value.y);
            break;
    }
}

// Opposite directions cancel, and two keys for the same direction count once.
Vec2 Input::KeyboardAxes() const {
    Vec2 v(0.0f);
    if (GetKey(Key::Left) || GetKey(Key::A)) v.x -= 1;
    if (GetKey(Key::Right) || GetKey(Key::D)) v.x += 1;
    if (GetKey(Key::Down) || GetKey(Key::S)) v.y -= 1;
    if (GetKey(Key::Up) || GetKey(Key::W)) v.y += 1;
    float len = glm::length(v);
    // W and D give (1, 1) of length 1.414, scaled to about (0.707, 0.707) so diagonals are no
    // faster. Testing for more than 1 also avoids dividing by zero when no key is held.
    return len > 1 ? v / len : v;
}

// Only queued: the held state and the edges change in the next Input phase, in the order of the
// calls.
void Input::PressKey(Key k) {
    pendingKeys_.push_back({k, true});
}
void Input::ReleaseKey(Key k) {
    pendingKeys_.push_back({k, false});
}
void Input::SetStick(Vec2 v) {
    hasStick_ = true;
    // Each axis is clamped on its own, so (1, 1) passes unchanged although it is longer than 1.
    stick_ = glm::clamp(v, Vec2(-1.0f), Vec2(1.0f));
}
void Input::ClearStick() {
    hasStick_ = false;
    stick_ = Vec2(0.0f);
}
void Input::PushPointer(PointerEventType type, Vec2 position) {
    pendingPointer_.push_back({type, position});
}
void Input::PushFocus(bool focus) {
    pendingFocus_.push_back(focus);
}

// Starts afresh, dropping any earlier recording. The header goes in front of the recorded lines,
// so it should be text the script parser accepts, such as lines starting with #.
void Input::StartRecording(bool frames, std::string header) {
    recording_ = true;
    recordFrames_ = frames;
    record_ = std::move(header);
    // Without the newline the first recorded line would run on from the header.
    if (!record_.empty() && record_.back() != '\n') record_ += '\n';
    recordedStick_ = false;
    recordedStickValue_ = Vec2(0.0f);
    // No real screen is 0 by 0, so the first recorded frame writes the size. The stick is reset
    // likewise, so one already held is written too.
    recordedScreenW_ = recordedScreenH_ = 0;
}

void Input::Record(const std::string& line) {
    record_ += line;
    record_ += '\n';
}

// Returns a copy; the quit line is added to that copy alone, so recording can go on and the text
// can be asked for again.
std::string Input::RecordingText(bool quitAtEnd) const {
    if (!quitAtEnd) return record_;
    return record_ + fmt::format("{} quit\n", world_.unscaledTime());
}

// Replaces the current script and starts from its beginning. Events must be ordered as
// ParseInputScript leaves them, because OnPhase stops at the first one not due.
void Input::LoadScript(std::vector<ScriptEvent> events) {
    script_ = std::move(events);
    scriptPos_ = 0;
}

}  // namespace bf
