/*
 * Walks through the music service with timed calls, in a routine begun from Start. Setup comes
 * before the first Play because the service has no component to play on until then.
 */
#include "game/audio/BackgroundMusicTest.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioShared.h"
#include "game/audio/BackgroundMusicService.h"

namespace lw {

LW_REGISTER_COMPONENT(BackgroundMusicTest);

namespace {

std::shared_ptr<AudioClip> LoadOrNull(const std::string& path) {
    return path.empty() ? nullptr : AudioClip::Load(path);
}

} // namespace

void BackgroundMusicTest::Reflect(Reflector& r) {
    r.Field("clipOne", clipOne);
    r.Field("clipTwo", clipTwo);
    r.Field("clipThree", clipThree);
}

void BackgroundMusicTest::Start() { StartRoutine(Run()); }

Routine BackgroundMusicTest::Run() {
    auto& music = AudioShared<BackgroundMusicService>();
    music.Setup();
    music.Play("background", LoadOrNull(clipOne), 1, true, 1);
    co_await WaitSeconds(5);
    music.Play("effect", LoadOrNull(clipTwo), 1, false, 0.5f);
    co_await WaitSeconds(5);
    music.Stop("background", 0.5f);
    // Begins as the background fades out under its own id, so the two overlap for half a second.
    music.Play("loop", LoadOrNull(clipThree), 1, true, 0.5f);
}

} // namespace lw
