#pragma once
// MainThreadExecutor: the one door from worker threads into the game. Any thread may queue an action; once per
// frame the component takes the whole pending list out under the lock and runs the actions outside it, in
// order, so an action may queue another (it runs next frame) without waiting on the lock it would need.
// A failing action is logged and the next one still runs. The queue itself is shared, so a worker that
// finishes after the component is gone only adds to a list no one drains.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"

namespace lw {

class IMainThreadExecutor {
public:
    virtual ~IMainThreadExecutor() = default;
    virtual void ExecuteOnMainThread(std::function<void()> action) = 0;
};

/// The pending actions and their lock; held by the executor and by everyone who queues into it.
class MainThreadQueue final : public IMainThreadExecutor {
public:
    void ExecuteOnMainThread(std::function<void()> action) override;
    /// Runs what is pending now (main thread).
    void Drain();

private:
    std::mutex _lock;
    std::vector<std::function<void()>> _mainThreadQueue;
};

class MainThreadExecutor final : public Component, public IMainThreadExecutor {
    LW_COMPONENT(MainThreadExecutor)
public:
    void Update() override { _queue->Drain(); }
    void OnDestroy() override {
        if (onDestroyed) onDestroyed();
    }
    /// Runs when the executor goes (the engine shuts down): whoever hands it work ends that work first.
    std::function<void()> onDestroyed;
    void ExecuteOnMainThread(std::function<void()> action) override { _queue->ExecuteOnMainThread(std::move(action)); }
    /// The queue, for holders that may outlive the component.
    std::shared_ptr<IMainThreadExecutor> Queue() const { return _queue; }

    /// A new object that survives scene changes, carrying an executor.
    static MainThreadExecutor& Create();

private:
    std::shared_ptr<MainThreadQueue> _queue = std::make_shared<MainThreadQueue>();
};

} // namespace lw
