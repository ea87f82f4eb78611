#pragma once
// AudioLibraryServiceComponent: the persistent "Audio Library Service" object; loaded libraries are
// instantiated under it.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class AudioLibrary;

class AudioLibraryServiceComponent final : public Component {
    LW_COMPONENT(AudioLibraryServiceComponent)
public:
    /// Instantiates the library template at path under this object; null (with an error) when it does not exist
    /// or carries no library.
    AudioLibrary* LoadLibrary(const std::string& path);
};

} // namespace lw
