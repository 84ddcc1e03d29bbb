#pragma once
#include <string>

#include "support/TempDir.h"

namespace bf::test {

// Points the game's data folder at a fresh temp folder while it lives, then back at the
// test run's own temp folder. Every test that reads or writes the save uses one.
class ScopedDataDir {
  public:
    ScopedDataDir();
    ~ScopedDataDir();
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    const std::string& path() const { return dir_.path(); }
    std::string operator/(const std::string& name) const { return dir_ / name; }

  private:
    TempDir dir_;
};

// The data folder of the whole test run: a temp folder, so that no test ever touches the
// player's real save.
const std::string& RunDataDir();

}  // namespace bf::test
