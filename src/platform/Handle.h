#pragma once

#include <memory>

namespace cr {

// The life of an object or component, watched by Ref handles. Ending it makes every Ref to the
// owner read as empty at once, although the memory is freed only at the end of the frame.
class Lifetime {
public:
    std::weak_ptr<const char> Watch() const { return token_; }
    void End() { token_.reset(); }
    bool Alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>(0);
};

// A weak handle to a GameObject or Component: the field type for every cross reference that
// outlives the current call. Reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) alive_ = target->lifetime().Watch();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT

    T* get() const { return alive_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }
    friend bool operator==(const Ref& r, const T* p) { return r.get() == p; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const char> alive_;
};

}  // namespace cr
