#pragma once
// OneShotTimer: calls an action once on its own thread after a delay. Destroying the timer before it fires
// cancels it and waits for the thread.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lw {

class OneShotTimer final {
public:
    OneShotTimer(std::chrono::milliseconds delay, std::function<void()> action)
        : _thread([this, delay, action = std::move(action)] {
              std::unique_lock<std::mutex> lock(_mutex);
              if (_cv.wait_for(lock, delay, [this] { return _cancelled; })) return;
              lock.unlock();
              action();
          }) {}
    ~OneShotTimer() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _cancelled = true;
        }
        _cv.notify_all();
        if (_thread.joinable()) _thread.join();
    }
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

private:
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _cancelled = false;
    std::thread _thread;
};

} // namespace lw
