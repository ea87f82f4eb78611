#include "game/gameplay/RespawnFlowerController.h"

#include "engine/core/BlockPool.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(RespawnFlowerController);

void RespawnFlowerController::AnimationSoundPair::Reflect(Reflector& r) {
    r.Field("animationId", animationId);
    r.Field("soundId", soundId);
}

void RespawnFlowerController::Reflect(Reflector& r) {
    r.Field("awakeAnimationId", awakeAnimationId);
    r.Field("activateSequence", activateSequence);
    r.Field("respawnSequence", respawnSequence);
    r.Field("dissolveSequence", dissolveSequence);
    r.Field("skeletonAnimation", skeletonAnimation);
}

void RespawnFlowerController::Awake() {
    EnsureCreated();
    // The flower's sounds are read at load, not when the guide first flies past.
    auto& audio = AudioShared<AudioService>();
    for (const auto* sequence : {&activateSequence, &respawnSequence, &dissolveSequence})
        for (const AnimationSoundPair& pair : *sequence)
            if (pair.soundId != AudioId::None) audio.PreloadEffect(pair.soundId);
}

void RespawnFlowerController::ReserveForLevel() {
    // Every flower the guide has passed keeps its sequence running: storage for one sequence frame and one clip
    // frame per flower of the level, so passing one allocates nothing.
    const std::vector<RespawnFlowerController*> flowers = Engine::Get().FindObjectsOfType<RespawnFlowerController>();
    if (flowers.empty()) return;
    const Routine sequence = flowers.front()->PlaySequence(&flowers.front()->activateSequence, false);
    const Routine clip = flowers.front()->PlayClip(nullptr, false);
    BlockPool::Reserve(sequence.FrameBytes(), flowers.size());
    BlockPool::Reserve(clip.FrameBytes(), flowers.size());
}

void RespawnFlowerController::EnsureCreated() {
    if (_created) return;
    _created = true;
    SkeletonAnimation* skeleton = skeletonAnimation.Get();
    if (!skeleton) return;
    skeleton->Initialize(false);
    if (AnimationState* state = skeleton->State()) state->SetAnimation(0, awakeAnimationId, false);
}

void RespawnFlowerController::Activate() {
    RunSequence(activateSequence, true);
}
void RespawnFlowerController::Respawn() {
    RunSequence(respawnSequence, true);
}
void RespawnFlowerController::Dissolve() {
    RunSequence(dissolveSequence, false);
}

void RespawnFlowerController::RunSequence(const std::vector<AnimationSoundPair>& sequence, bool shouldLoopLast) {
    EnsureCreated();
    StopAllRoutines();
    // The flower's own lists outlive its routines and are used as they are; any other list is kept in a copy.
    const std::vector<AnimationSoundPair>* run = &sequence;
    if (run != &activateSequence && run != &respawnSequence && run != &dissolveSequence) {
        _otherSequence = sequence;
        run = &_otherSequence;
    }
    StartRoutine(PlaySequence(run, shouldLoopLast));
}

Routine RespawnFlowerController::PlaySequence(const std::vector<AnimationSoundPair>* sequence, bool shouldLoopLast) {
    for (size_t i = 0; i < sequence->size(); ++i)
        co_await PlayClip(&(*sequence)[i], shouldLoopLast && i + 1 == sequence->size());
}

Routine RespawnFlowerController::PlayClip(const AnimationSoundPair* entry, bool loop) {
    const AnimationSoundPair& pair = *entry;
    do {
        SkeletonAnimation* skeleton = skeletonAnimation.Get();
        const float duration = skeleton ? skeleton->AnimationDuration(pair.animationId) : 0.0f;
        // Set without looping: repeating is this routine's job, so the sound comes again with every repeat.
        if (skeleton && skeleton->State()) skeleton->State()->SetAnimation(0, pair.animationId, false);
        if (pair.soundId != AudioId::None) AudioShared<AudioService>().PlayEffect(pair.soundId);
        if (duration > 0)
            co_await WaitSeconds(duration);
        else if (loop)
            co_await NextFrame(); // a missing clip that loops is set again every frame
    } while (loop);
}

std::string RespawnFlowerController::CurrentAnimation() const {
    SkeletonAnimation* skeleton = skeletonAnimation.Get();
    if (!skeleton || !skeleton->State()) return "";
    auto entry = skeleton->State()->GetCurrent(0);
    return entry ? entry->AnimationName() : "";
}

} // namespace lw
