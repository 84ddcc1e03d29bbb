#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace bf::game {

class Dirt;
class DirtArea;
class DirtLevel;

// Points a player at a stalled layer's last blocks: once the pit's active layer is begun and
// no block of it has broken for `waitSeconds`, the blocks still standing pulse between their
// own look and `pulseColor` until the next one breaks (or the layer is done).
class LayerHint : public Component {
  public:
    DirtArea* pit = nullptr;
    float waitSeconds = 4.0f;
    float pulseSeconds = 0.8f;                 // one bright-dim cycle
    Color pulseColor{1.8f, 1.6f, 0.6f, 1.0f};  // brighter than the blocks and warmer

    bool hinting() const { return hinting_; }
    // The blocks of the active layer still standing.
    std::vector<Dirt*> StandingBlocks() const;

    void Update() override;

  private:
    DirtLevel* ActiveLayer() const;
    void Tint(const Color& c);
    void Stop();

    DirtLevel* layer_ = nullptr;
    int broken_ = -1;
    float idle_ = 0;
    float clock_ = 0;
    bool hinting_ = false;
};

}  // namespace bf::game
