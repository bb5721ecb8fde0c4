#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace cr {

// A waiting routine of a component: a C++20 coroutine that runs at once up to its first wait
// and is then resumed by the frame loop whenever the condition it waits for holds.
//   Routine Blink() { for (;;) { Toggle(); co_await Wait(0.5); } }
class Routine {
public:
    struct promise_type {
        std::function<bool()> ready;  // what the routine waits for; empty while running

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // Resumes the routine if what it waits for holds now. Returns true once it has finished.
    bool Poll() {
        if (Done()) return true;
        auto& ready = handle_.promise().ready;
        if (ready && !ready()) return false;
        ready = nullptr;
        handle_.resume();
        return handle_.done();
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Suspends the routine until `ready` returns true; tested once per frame. A lambda that captures
// by value must be a named local, not a temporary in the co_await expression: GCC 12 destroys
// such a temporary twice (a shared_ptr inside it is released once too often).
//   WaitCondition answered = WaitUntil([request] { return request->done(); });
//   co_await answered;
struct WaitCondition {
    std::function<bool()> ready;

    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { h.promise().ready = std::move(ready); }
    void await_resume() const {}
};

inline WaitCondition WaitUntil(std::function<bool()> ready) {
    return {std::move(ready)};
}

}  // namespace cr
