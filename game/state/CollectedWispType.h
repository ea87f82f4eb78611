#pragma once

namespace lw {

/// The kind of wisp the swarm collected last.
enum class CollectedWispType { None = 0, Standard = 1, Hidden = 2, Special = 3 };

} // namespace lw
