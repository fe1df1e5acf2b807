#pragma once

#include <atomic>
#include <functional>
#include <utility>

// A request from another thread to the audio thread: any thread raises the flag, and
// the audio thread runs the stored callback at the start of its next block. The flag
// is lowered before the callback runs, so a raise that arrives during the callback is
// served at the following block instead of being lost.
class KV_ThreadSafeFlag
{
public:
    explicit KV_ThreadSafeFlag(std::function<void()> callbackToRun) : callback(std::move(callbackToRun)) {}

    // Any thread.
    void raise() noexcept { raised.store(true, std::memory_order_release); }
    bool isRaised() const noexcept { return raised.load(std::memory_order_acquire); }

    // Audio thread: runs the callback once when the flag was raised; never allocates.
    void runIfRaised()
    {
        if (raised.exchange(false, std::memory_order_acq_rel) && callback)
            callback();
    }

private:
    std::atomic<bool> raised { false };
    const std::function<void()> callback;
};
