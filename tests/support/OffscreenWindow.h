#pragma once
#include "engine/platform/Window.h"

namespace bf::test {

// One hidden window for the whole test run (opening a GL context costs a few milliseconds and
// some drivers dislike many). Null when this machine cannot give a GL context at all.
inline Window* OffscreenWindow() {
    static Window window;
    static bool tried = false;
    if (!tried) {
        tried = true;
        WindowOptions o;
        o.visible = false;
        o.allowOffscreen = true;
        o.resizable = false;
        if (!window.Open(o)) return nullptr;
    }
    // Another test's window may have come and gone since: draw into this one again.
    return window.isOpen() && window.MakeCurrent() ? &window : nullptr;
}

}  // namespace bf::test
