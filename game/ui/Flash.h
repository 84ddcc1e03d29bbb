#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace bf::game {

// A flash on a mesh: whenever it is shown, its material turns opaque white and eases towards
// `alpha` over `duration`, then the object hides itself. The material is shared, so everything
// drawn with it flashes together.
class Flash : public Component {
  public:
    float duration = 1.25f;
    Color alpha{1.0f, 1.0f, 1.0f, 0.0f};
    MaterialRef flashMat;

    void OnEnable() override;

  private:
    Routine Fade();
};

}  // namespace bf::game
