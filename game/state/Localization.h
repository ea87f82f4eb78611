#pragma once

namespace lw {

/// The injected localization model; the texts themselves live in Language.
struct Localization {};

} // namespace lw
