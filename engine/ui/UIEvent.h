#pragma once
#include <functional>
#include <vector>

namespace bf {

// A list of actions run together, such as a button's onClick. Listeners added or removed
// while it runs take effect from the next Invoke.
class UIEvent {
  public:
    void AddListener(std::function<void()> action) {
        if (action) listeners_.push_back(std::move(action));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke() const {
        auto copy = listeners_;
        for (auto& f : copy) f();
    }

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace bf
