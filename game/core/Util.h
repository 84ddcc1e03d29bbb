#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace bf {
class Button;
class Image;
class LineRenderer;
class RectTransform;
class Text;
struct Collision;
}  // namespace bf

namespace bf::game {

// Small operations shared across the game: a delayed action, the standard panel open and close
// animations, a list shuffle, and one-line shorthands.
class Util {
  public:
    static constexpr float PANEL_ANIMATION_SECONDS = 0.5f;

    // Runs preAction at once (if given), waits waitDuration seconds, then runs postAction (if
    // given). Start it on the caller's component; a wait of the frame's duration runs
    // postAction on the next frame.
    static Routine QuickIEnumerator(float waitDuration, std::function<void()> preAction,
                                    std::function<void()> postAction);

    // Scale 0, then 1 over `speed` seconds with an overshoot; callBack when it settles.
    // A panel runs one open or close animation at a time: a newer one replaces the older, so a
    // panel reopened while closing is not hidden by the old close.
    static Tween DoOpenPanelAnimation(Transform* rect, std::function<void()> callBack = nullptr,
                                      float speed = PANEL_ANIMATION_SECONDS);
    // Shrinks to 0 with a pull-back, then resets the scale to 1 and runs callBack (which is
    // where callers hide the panel, so it is full size when next shown).
    static Tween DOClosePanelAnimation(Transform* rect, std::function<void()> callBack = nullptr);

    // Shuffles in place: item i swaps with a uniformly chosen item from i to the end. Each call
    // uses a new generator seeded from the world's, so seeded runs shuffle alike.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Random rng(Random::Global().NextSeed());
        int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) Swap(list, i, rng.Range(i, count));
    }

    template <class T>
    static void Swap(std::vector<T>& list, int i, int j) {
        using std::swap;
        swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }

    // A count for a small HUD panel: plain digits up to 9999, then one decimal before the
    // thousands, millions or billions sign while under 100 of them ("12.3K", "100K", "1.2M",
    // "2.1B"), truncated so it never shows more than there is.
    static std::string ShortNumber(int32_t value);

    static void SetYPos(Transform* t, float y);
    static void SetLocalYPos(Transform* t, float y);

    // Sets the image colour's alpha, keeping red, green and blue.
    static void ChangeIMGAlpha(Image* image, float alpha);

    // Shows or hides the element's object. A missing element is ignored.
    static void SetActive(RectTransform* rect, bool state);
    static void SetActive(Text* label, bool state);
    static void SetActive(Button* button, bool state);
    static void SetActive(Image* image, bool state);

    // True when the collision's other object carries the tag.
    static bool CompareTag(const Collision& collision, std::string_view tag);

    // Clears a drawn line (its point count goes to 0).
    static void ResetPosition(LineRenderer* line);
};

}  // namespace bf::game
