#pragma once

namespace bf {

// How far an agent's path reaches: all the way, to the nearest reachable point, or nowhere.
enum class NavMeshPathStatus { Complete, Partial, Invalid };

}  // namespace bf
