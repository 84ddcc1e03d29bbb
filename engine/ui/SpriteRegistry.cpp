/*
 * Keeps one process-wide table of sprites by name, which the methods reach through Table().
 */
#include "engine/ui/SpriteRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace bf {
namespace {
std::map<std::string, SpriteRef, std::less<>>& Table() {
    // Built on first use, so static initialisers elsewhere may already register sprites. The
    // transparent comparator lets Find search with a string_view directly.
    static std::map<std::string, SpriteRef, std::less<>> table;
    return table;
}
}  // namespace

void SpriteRegistry::Register(SpriteRef sprite) {
    if (!sprite || sprite->name.empty()) {
        Log::Error("SpriteRegistry: a sprite without a name was not registered");
        return;
    }
    Table()[sprite->name] = std::move(sprite);
}

SpriteRef SpriteRegistry::Find(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

// The map keeps its keys ordered, so the names come out sorted.
std::vector<std::string> SpriteRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, s] : Table()) out.push_back(name);
    return out;
}

void SpriteRegistry::Clear() {
    Table().clear();
}

}  // namespace bf
