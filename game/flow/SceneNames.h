#pragma once

namespace lw {

/// The game's fixed scenes. Level and cutscene scenes come from the level list.
struct SceneNames {
    static constexpr const char* Init = "01_Init";
    static constexpr const char* PERSISTENT_UI = "02_PersistentUI";
    static constexpr const char* QuillIntro = "03_QuillIntro";
    static constexpr const char* Home = "04_Home";
    static constexpr const char* Worldmap = "05_Worldmap";
    static constexpr const char* Outro = "TheEnd";
    static constexpr const char* Credits = "Credits";
};

/// Object tags the game looks objects up by.
struct TagId {
    static constexpr const char* AudioListener = "AudioListener";
    static constexpr const char* LevelSettings = "LevelSettings";
};

} // namespace lw
