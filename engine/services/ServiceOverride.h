#pragma once

namespace bf {

// The slot through which a phone service's interface `T` finds its installed implementation:
// `T::Instance()` gives the installed one, or the desktop one when nothing is installed. Tests
// and the app install theirs with an Override guard for as long as it lives; guards nest.
template <class T>
class ServiceSlot {
  public:
    class Override {
      public:
        explicit Override(T& service) : previous_(installed_) { installed_ = &service; }
        ~Override() { installed_ = previous_; }
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

      private:
        T* previous_;
    };

  protected:
    static T* installed() { return installed_; }

  private:
    static inline T* installed_ = nullptr;
};

}  // namespace bf
