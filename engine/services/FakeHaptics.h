#pragma once
#include <stdexcept>

#include "engine/services/Haptics.h"

namespace bf {

// Test stand-in: counts initialisations and pops and throws on request.
class FakeHaptics : public Haptics {
  public:
    int initializeCalls = 0;
    int pops = 0;
    bool throwOnInitialize = false;
    bool throwOnPop = false;

    void Initialize() override {
        ++initializeCalls;
        if (throwOnInitialize) throw std::runtime_error("haptics unavailable");
    }
    void Pop() override {
        if (throwOnPop) throw std::runtime_error("vibration failed");
        ++pops;
    }
};

}  // namespace bf
