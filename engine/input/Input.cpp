#include "engine/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Parse.h"

namespace bf {

namespace {
struct KeyName {
    const char* name;
    Key key;
};
constexpr KeyName KEY_NAMES[] = {
    {"Z", Key::Z},         {"W", Key::W},         {"A", Key::A},           {"S", Key::S},
    {"D", Key::D},         {"Up", Key::Up},       {"Down", Key::Down},     {"Left", Key::Left},
    {"Right", Key::Right}, {"Space", Key::Space}, {"Escape", Key::Escape}, {"Enter", Key::Enter},
    {"F", Key::F},         {"F11", Key::F11},     {"F12", Key::F12},
};

bool ParseFloat(std::string_view s, float& out) {
    return ParseFiniteFloat(s, out);
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}
}  // namespace

bool ParseKey(std::string_view name, Key& out) {
    for (auto& k : KEY_NAMES)
        if (name == k.name) {
            out = k.key;
            return true;
        }
    return false;
}

bool ParseInputScript(std::string_view text, std::vector<ScriptEvent>& out, std::string& error) {
    out.clear();
    int lineNo = 0;
    float lastTime = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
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
                e.kind = ScriptEvent::Kind::KeyUp;
                e.time += 1.0f / 60.0f;
                lastTime = e.time;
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
        } else {
            return fail("unknown command '" + std::string(cmd) + "'");
        }
        out.push_back(e);
    }
    return true;
}

void Input::OnPhase(Phase phase, float) {
    if (phase != Phase::Input) return;
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    pointerEvents_.clear();
    // Script events up to the current time (a small epsilon absorbs float sums of dt).
    while (scriptPos_ < script_.size() && script_[scriptPos_].time <= world_.unscaledTime() + 1e-4f)
        Apply(script_[scriptPos_++]);
    for (auto [k, pressed] : pendingKeys_) {
        int i = static_cast<int>(k);
        if (pressed && !held_[i]) down_[i] = true;
        if (!pressed && held_[i]) up_[i] = true;
        held_[i] = pressed;
    }
    pendingKeys_.clear();
    for (auto& p : pendingPointer_) {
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
            world_.SendApplicationFocus(e.focus);
            break;
        case ScriptEvent::Kind::Quit:
            quit_ = true;
            break;
    }
}

Vec2 Input::KeyboardAxes() const {
    Vec2 v(0.0f);
    if (GetKey(Key::Left) || GetKey(Key::A)) v.x -= 1;
    if (GetKey(Key::Right) || GetKey(Key::D)) v.x += 1;
    if (GetKey(Key::Down) || GetKey(Key::S)) v.y -= 1;
    if (GetKey(Key::Up) || GetKey(Key::W)) v.y += 1;
    float len = glm::length(v);
    return len > 1 ? v / len : v;
}

void Input::PressKey(Key k) {
    pendingKeys_.push_back({k, true});
}
void Input::ReleaseKey(Key k) {
    pendingKeys_.push_back({k, false});
}
void Input::SetStick(Vec2 v) {
    hasStick_ = true;
    stick_ = glm::clamp(v, Vec2(-1.0f), Vec2(1.0f));
}
void Input::ClearStick() {
    hasStick_ = false;
    stick_ = Vec2(0.0f);
}
void Input::PushPointer(PointerEventType type, Vec2 position) {
    pendingPointer_.push_back({type, position});
}

void Input::LoadScript(std::vector<ScriptEvent> events) {
    script_ = std::move(events);
    scriptPos_ = 0;
}

}  // namespace bf
