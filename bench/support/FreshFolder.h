#pragma once
// A fresh folder for a benchmark's files under $BF_BENCH_DIR (default: the system's temp
// folder), never the player's data folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bf::bench {

inline std::string FreshFolder(const std::string& prefix) {
    const char* base = std::getenv("BF_BENCH_DIR");
    std::string pattern =
        (std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path()) /
         (prefix + "-XXXXXX"))
            .string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

}  // namespace bf::bench
