/*
 * Plays clips on numbered tracks, each with a chain of queued entries linked by _next. Update
 * moves track time forward, while Advance and MakeCurrent queue notices for events, completions,
 * starts and ends; Drain raises them once the tracks are settled, so listeners may change tracks.
 * Apply is a separate step that poses a skeleton from the current times. Entries are pooled in
 * _entries and reused once nothing else holds them.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace lw {

namespace {
// Just before the first frame, so keys and ends at time 0 are passed on the first update.
constexpr float BEFORE_START = -1e-6f;
} // namespace

// Duration 2 and track time 5 give 1 when looping and 2, the last pose, when not.
float TrackEntry::AnimationTime() const {
    float d = Duration();
    if (d <= 0) return 0;
    if (loop) return std::fmod(std::max(_trackTime, 0.0f), d);
    return std::min(std::max(_trackTime, 0.0f), d);
}

// Listeners are cleared so those of the previous use are not called for the next. A _lastTrackTime
// of -1 marks an entry that Advance has not seen yet.
void TrackEntry::Reset() {
    loop = false;
    delay = 0;
    timeScale = 1;
    onStart.Clear();
    onComplete.Clear();
    onEnd.Clear();
    onEvent.Clear();
    _track = 0;
    _animation = nullptr;
    _trackTime = 0;
    _lastTrackTime = -1;
    _completions = 0;
    _current = false;
    _next.reset();
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const std::string& name, bool loop) {
    // An entry that only this list still holds is free to be used again; looping props set clips over and
    // over, and this keeps them from allocating each time.
    std::shared_ptr<TrackEntry> entry;
    for (auto& e : _entries)
        if (e.use_count() == 1) {
            entry = e;
            entry->Reset();
            break;
        }
    if (!entry) {
        entry = std::make_shared<TrackEntry>();
        _entries.push_back(entry);
    }
    entry->_track = track;
    entry->_name = name;
    entry->_animation = _data->FindAnimation(name);
    entry->loop = loop;
    if (!entry->_animation && _warnedMissing.insert(name).second)
        Log::Warning("[AnimationState] Animation {0} not found in skeleton {1}; it plays as empty", name,
                     _data->Name());
    return entry;
}

// Queues End for the old entry before Start for the new one but raises nothing; callers run Drain
// when they are done.
void AnimationState::MakeCurrent(int track, std::shared_ptr<TrackEntry> entry) {
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<size_t>(track) + 1);
    auto& slot = _tracks[static_cast<size_t>(track)];
    if (slot) {
        slot->_current = false;
        // Drops the rest of the old queue. When Update promotes the next entry it holds its own
        // pointer to it, and that entry's _next is untouched, so the chain goes on.
        slot->_next.reset();
        _notices.push_back({Kind::End, slot, {}});
    }
    entry->_current = true;
    slot = entry;
    _notices.push_back({Kind::Start, entry, {}});
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) track = 0;
    auto entry = NewEntry(track, name, loop);
    MakeCurrent(track, entry);
    // Outside a listener, Start is raised here, before the caller has the entry; a listener added
    // to the returned entry's onStart comes too late for it.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0) track = 0;
    auto last = GetCurrent(track);
    if (!last) return SetAnimation(track, name, loop);
    while (last->_next)
        last = last->_next;
    auto entry = NewEntry(track, name, loop);
    // The stored delay is in the previous entry's track time; 0 or less is taken relative to its
    // end. With duration 2 and track time 5, the running loop ends at 2 * (1 + 2) = 6, so a delay
    // of -0.5 becomes 5.5. If a clip played once is already over, its present track time is used
    // instead, and a delay of 0 switches at the next Update.
    if (delay <= 0) {
        float d = last->Duration();
        if (!last->_current)
            delay += d;
        else if (last->loop && d > 0)
            delay += d * (1 + std::floor(last->_trackTime / d));
        else
            delay += std::max(d, last->_trackTime);
    }
    entry->delay = delay;
    last->_next = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)];
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    auto& slot = _tracks[static_cast<size_t>(track)];
    if (!slot) return;
    slot->_current = false;
    slot->_next.reset();
    _notices.push_back({Kind::End, slot, {}});
    // Emptied before Drain, so an End listener sees the track as free; the queued notice keeps the
    // entry from being reused until then.
    slot.reset();
    Drain();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < TrackCount(); ++i)
        ClearTrack(i);
}

void AnimationState::QueueEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to) {
    const Animation* anim = entry->_animation;
    // The range is open at from and closed at to, so a key on the border of two updates fires
    // once.
    if (!anim || anim->events.empty() || to <= from) return;
    float d = anim->duration;
    auto fire = [&](const SkeletonEventKey& k) {
        SkeletonEvent e{&_data->Events()[static_cast<size_t>(k.event)], k.time, k.intValue, k.floatValue,
                        k.stringValue};
        _notices.push_back({Kind::Event, entry, std::move(e)});
    };
    if (entry->loop && d > 0) {
        float first = std::floor(std::max(from, 0.0f) / d), last = std::floor(to / d);
        // A long hitch passes at most the last two loops' keys, not every loop it skipped.
        for (float l = std::max(first, last - 1); l <= last; ++l)
            for (const SkeletonEventKey& k : anim->events) {
                float at = l * d + k.time;
                // With d 2, from 3.5 and to 4.5, loops 1 and 2 are searched: a key at 1.75 fires
                // at 3.75 and one at 0.25 at 4.25.
                if (k.time < d && at > from && at <= to) fire(k);
            }
    } else {
        for (const SkeletonEventKey& k : anim->events)
            if (k.time > from && k.time <= to) fire(k);
    }
}

void AnimationState::Advance(TrackEntry& entry, const std::shared_ptr<TrackEntry>& self) {
    float from = entry._lastTrackTime < 0 ? BEFORE_START : entry._lastTrackTime;
    float to = entry._trackTime;
    QueueEvents(self, from, to);
    float d = entry.Duration();
    bool completed = false;
    // A clip without length completes on each update when looping, otherwise once.
    if (d <= 0)
        completed = entry.loop || entry._completions == 0;
    else if (entry.loop)
        completed = std::floor(to / d) > std::floor(std::max(from, 0.0f) / d);
    else
        completed = from < d && to >= d;
    if (completed) {
        ++entry._completions;
        _notices.push_back({Kind::Complete, self, {}});
    }
    entry._lastTrackTime = to;
}

void AnimationState::Update(float dt) {
    for (size_t t = 0; t < _tracks.size(); ++t) {
        auto entry = _tracks[t];
        if (!entry) continue;
        entry->_trackTime += dt * timeScale * entry->timeScale;
        Advance(*entry, entry);
        // Queued entries take over once the current one has played for their delay; what is left of the
        // step is played by the new entry, so a chain keeps exact time.
        while (entry->_current && entry->_next && entry->_trackTime >= entry->_next->delay) {
            auto next = entry->_next;
            // At track time 2.1 with a delay of 2, the next entry starts at 0.1; the loop then
            // checks that entry's own successor.
            float leftover = entry->_trackTime - next->delay;
            MakeCurrent(static_cast<int>(t), next);
            next->_trackTime = leftover;
            Advance(*next, next);
            entry = next;
        }
    }
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Timelines write just the bones and slots they name, so without this the last pose would
    // remain in the others. Tracks then run in rising order, and a later one overwrites what an
    // earlier one set.
    skeleton.SetToSetupPose();
    for (const auto& entry : _tracks)
        if (entry && entry->_animation) entry->_animation->Apply(skeleton, entry->AnimationTime());
}

void AnimationState::Drain() {
    // A listener that calls SetAnimation gets here again; its notices join the queue and the outer
    // loop raises them in order.
    if (_draining) return;
    _draining = true;
    while (_noticeHead < _notices.size()) {
        // Moved out first, because a listener may grow _notices and so move its storage.
        Notice n = std::move(_notices[_noticeHead++]);
        TrackEntry& e = *n.entry;
        switch (n.kind) {
        case Kind::Start:
            e.onStart.Raise(e);
            onStart.Raise(e);
            break;
        case Kind::Complete:
            e.onComplete.Raise(e);
            onComplete.Raise(e);
            break;
        case Kind::End:
            e.onEnd.Raise(e);
            onEnd.Raise(e);
            break;
        case Kind::Event:
            e.onEvent.Raise(e, n.event);
            onEvent.Raise(e, n.event);
            break;
        }
    }
    _notices.clear();
    _noticeHead = 0;
    _draining = false;
}

} // namespace lw
