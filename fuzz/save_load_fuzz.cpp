// Fuzz target for the save loader: any bytes at all must load without a crash or an
// out-of-range access, give a save that obeys every rule of the game, and write and read back
// unchanged (fuzz/SaveLoadCheck.h). Built with clang's libFuzzer, address and undefined-
// behaviour sanitizers when BF_FUZZ is on; see docs/save-file.md.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/SaveLoadCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string broken = bf::fuzz::CheckSaveLoad(text);
    if (!broken.empty()) {
        std::fprintf(stderr, "save loader broke a promise: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
