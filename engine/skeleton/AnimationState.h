#pragma once
// AnimationState: plays animations of one SkeletonData on numbered tracks. Each track has a current entry and
// a queue. SetAnimation replaces the current entry (and drops the queue); AddAnimation queues an entry that
// starts once the entry before it has played for its delay. A delay of 0 or less means "when the entry before
// it ends": at the end of its current loop when it loops, else at its duration; a positive delay is counted
// from the start of the entry before it.
// Each Update advances the tracks by dt x timeScale x the entry's own timeScale; Apply poses a skeleton from
// its setup pose with every track in order (higher tracks override lower ones).
// A name that the data does not have gives an entry of length 0: it starts and completes like any other, so a
// missing clip never stops a sequence (a warning is logged once per name).
//
// Notifications, on the entry and on the state, in this order within one update: the entry's key events,
// "complete" (each time it reaches its end, every loop), then when a queued entry takes over, "end" of the old
// one and "start" of the new one. SetAnimation raises "end" of the replaced entry and "start" of the new one
// before it returns. Handlers may set or queue animations; their notifications follow the current ones.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonData.h"

namespace lw {

class Skeleton;

/// A key event as it fires.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class TrackEntry final {
public:
    int TrackIndex() const { return _track; }
    /// Null when the name was not found in the data.
    const Animation* GetAnimation() const { return _animation; }
    const std::string& AnimationName() const { return _name; }
    /// Length of one play in seconds (0 for a missing animation).
    float Duration() const { return _animation ? _animation->duration : 0.0f; }
    /// Seconds played since the entry started (not wrapped).
    float TrackTime() const { return _trackTime; }
    void SetTrackTime(float t) { _trackTime = t; }
    /// The time shown: track time wrapped into the animation when looping, held at the end otherwise.
    float AnimationTime() const;
    /// True once it has reached its end at least once.
    bool IsComplete() const { return _completions > 0; }
    int Completions() const { return _completions; }
    /// True while it is the current entry of its track.
    bool IsCurrent() const { return _current; }

    bool loop = false;
    float delay = 0;
    float timeScale = 1;

    Event<TrackEntry&> onStart;
    Event<TrackEntry&> onComplete;
    Event<TrackEntry&> onEnd;
    Event<TrackEntry&, const SkeletonEvent&> onEvent;

private:
    friend class AnimationState;
    /// Back to a fresh entry's state, keeping its storage (for reuse by its animation state).
    void Reset();
    int _track = 0;
    std::string _name;
    const Animation* _animation = nullptr;
    float _trackTime = 0;
    float _lastTrackTime = -1;
    int _completions = 0;
    bool _current = false;
    std::shared_ptr<TrackEntry> _next;
};

class AnimationState final {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }

    /// Replaces the track's current entry with the named animation and clears its queue.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    /// Queues the named animation after the last entry of the track (or sets it when the track is empty).
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
    /// The current entry of a track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    /// Ends the track's current entry and drops its queue (the skeleton keeps its last pose from it).
    void ClearTrack(int track);
    void ClearTracks();
    int TrackCount() const { return static_cast<int>(_tracks.size()); }

    void Update(float dt);
    /// Poses the skeleton: setup pose, then each track's current entry.
    void Apply(Skeleton& skeleton) const;

    float timeScale = 1;

    Event<TrackEntry&> onStart;
    Event<TrackEntry&> onComplete;
    Event<TrackEntry&> onEnd;
    Event<TrackEntry&, const SkeletonEvent&> onEvent;

private:
    enum class Kind { Start, Complete, End, Event };
    struct Notice {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        SkeletonEvent event;
    };
    std::shared_ptr<TrackEntry> NewEntry(int track, const std::string& name, bool loop);
    void MakeCurrent(int track, std::shared_ptr<TrackEntry> entry);
    void Advance(TrackEntry& entry, const std::shared_ptr<TrackEntry>& self);
    void QueueEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to);
    void Drain();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    /// Notices in order; the ones before _noticeHead are delivered. The list is emptied (keeping its storage)
    /// whenever every notice is out, so steady playback does not allocate.
    std::vector<Notice> _notices;
    size_t _noticeHead = 0;
    /// Every entry this state made; one that nothing else holds any more is handed out again.
    std::vector<std::shared_ptr<TrackEntry>> _entries;
    bool _draining = false;
    std::set<std::string> _warnedMissing;
};

} // namespace lw
