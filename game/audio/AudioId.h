/*
 * Ties each sound to a fixed number and holds the pairs twice: in the enum for code, and in
 * LW_ENUM_NAMES for finding names. The two lists have to change together. The numbers also carry
 * meaning, since IsVoiceOver judges an id by its value alone, so the place chosen for a new id
 * decides whether it counts as speech.
 */
#pragma once
// AudioId: the names of the game's sounds. Scenes and audio libraries store the values (or the names), so the
// values never change.

#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"

namespace lw {

// Every value is written out, so adding or reordering entries does not shift the others; a new id
// needs a number not yet taken. The spelling matters as much as the number where names are stored,
// so RespawnFLowerGrowing has to keep its capital L.
enum class AudioId : int32_t {
    None = 0,
    BackgroundMusicMain = 50,
    UIButtonClickedStandard = 100,
    KidsCheer = 150,
    GameMiningBotWakeUp = 400,
    GameMiningBotShutDown = 401,
    GameMiningBotBrokenIdle = 402,
    GameMiningBotBrokenWakeUp = 403,
    GameMiningBotBrokenShutDown = 404,
    GameMiningBotLook = 405,
    GameMiningBotBrokenLook = 406,
    GameCalamariBotStab = 420,
    GameCalamariBotStandLight = 421,
    GameCalamariBotFlattenedStab = 422,
    GameCalamariBotBrokeStab = 423,
    GameCalamariBotBrokenIdle = 424,
    GameSmasherDown = 450,
    GameWaterSplash = 500,
    VoiceOverCutscene1 = 600,
    VoiceOverCutscene2 = 610,
    VoiceOverCutscene3 = 620,
    VoiceOverCutscene4 = 630,
    VoiceOverCutscene5 = 640,
    VoiceOverOutro = 650,
    VoiceOverIntroWorld1 = 660,
    VoiceOverIntroWorld2 = 661,
    VoiceOverIntroWorld3 = 662,
    VoiceOverIntroWorld4 = 663,
    SFXCutscene1 = 700,
    SFXCutscene2 = 710,
    SFXCutscene3 = 720,
    SFXCutscene4 = 730,
    SFXCutscene5 = 740,
    SFXCutsceneCliffhanger = 750,
    StartAnimation = 800,
    Cliffhanger = 900,
    Slime = 1000,
    RespawnFLowerGrowing = 1100,
};

/// The spoken lines (cutscene narration and world intros), which the music steps back for.
constexpr bool IsVoiceOver(AudioId id) {
    const auto v = static_cast<int32_t>(id);
    // The range includes 600 and stops before 700: VoiceOverIntroWorld4 (663) is speech,
    // SFXCutscene1 (700) is not. A value without a name, such as 670, counts as well.
    return v >= 600 && v < 700;
}

/// The id's name for log lines; a value outside the table prints as its number.
std::string AudioIdName(AudioId id);

} // namespace lw

// Stands outside the namespace, hence the qualified type. An id missing from this list still works
// in code, but AudioIdName gives its number.
LW_ENUM_NAMES(lw::AudioId, {"None", 0}, {"BackgroundMusicMain", 50}, {"UIButtonClickedStandard", 100},
              {"KidsCheer", 150}, {"GameMiningBotWakeUp", 400}, {"GameMiningBotShutDown", 401},
              {"GameMiningBotBrokenIdle", 402}, {"GameMiningBotBrokenWakeUp", 403},
              {"GameMiningBotBrokenShutDown", 404}, {"GameMiningBotLook", 405}, {"GameMiningBotBrokenLook", 406},
              {"GameCalamariBotStab", 420}, {"GameCalamariBotStandLight", 421},
              {"GameCalamariBotFlattenedStab", 422}, {"GameCalamariBotBrokeStab", 423},
              {"GameCalamariBotBrokenIdle", 424}, {"GameSmasherDown", 450}, {"GameWaterSplash", 500},
              {"VoiceOverCutscene1", 600}, {"VoiceOverCutscene2", 610}, {"VoiceOverCutscene3", 620},
              {"VoiceOverCutscene4", 630}, {"VoiceOverCutscene5", 640}, {"VoiceOverOutro", 650}, {"VoiceOverIntroWorld1", 660},
              {"VoiceOverIntroWorld2", 661}, {"VoiceOverIntroWorld3", 662}, {"VoiceOverIntroWorld4", 663},
              {"SFXCutscene1", 700}, {"SFXCutscene2", 710}, {"SFXCutscene3", 720}, {"SFXCutscene4", 730},
              {"SFXCutscene5", 740}, {"SFXCutsceneCliffhanger", 750}, {"StartAnimation", 800},
              {"Cliffhanger", 900}, {"Slime", 1000}, {"RespawnFLowerGrowing", 1100});
