#pragma once
// OutroView: the film after the last level. The narration plays as an effect and the sound as a loop from its
// first picture; at its end (or on skip) the film and the skip button go away, every effect is cut, and the
// closing text with its close button shows. Closing raises onClose (the mediator then loads the credits level).

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioId.h"
#include "game/core/View.h"

namespace lw {

class AudioService;

class OutroView final : public View {
    LW_COMPONENT(OutroView)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    /// Bound to the skip button.
    void OnSkip();
    /// Bound to the close button of the closing text.
    void OnClose();
    void EndReached(VideoPlayer& video);
    void OnVideoStarted(VideoPlayer& video);

    Ref<VideoPlayer> videoPlayer;
    Ref<Object> textContent;
    Ref<Object> SkipButton;
    AudioId voiceOver = AudioId::None;
    AudioId soundFX = AudioId::None;
    Event<> onClose;

    /// The buttons whose presses reach OnSkip and OnClose.
    Ref<Button> skipButton;
    Ref<Button> closeButton;

private:
    AudioService* Audio() const;
    EventHandle _started = 0;
    EventHandle _ended = 0;
    EventHandle _skipClick = 0;
    EventHandle _closeClick = 0;
    bool _finished = false;
};

} // namespace lw
