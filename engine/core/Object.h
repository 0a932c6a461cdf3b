#pragma once
// Base of everything the world owns (scene objects and components), and the weak handle that
// game code keeps to them. A handle reads as null once its target has been removed by the world.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace sk {

// Shared between an object and every handle to it; the object clears `alive` when it is removed.
// The count is kept by hand and without atomics: handles are copied by the hundred every frame
// (event snapshots, lookups), and a world and all handles into it live on one thread.
struct LifeToken {
    bool alive = true;
    uint32_t holders = 1;   // the object itself and every handle
};

class Object {
public:
    Object() : token_(new LifeToken) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        token_->alive = false;
        Release(token_);
    }

    // True until the world removes the object (a Destroy takes effect at the end of the frame).
    bool Alive() const { return token_->alive; }
    LifeToken* Token() const { return token_; }

    static void Retain(LifeToken* t) {
        if (t) ++t->holders;
    }
    static void Release(LifeToken* t) {
        if (t && --t->holders == 0) Free(t);
    }

private:
    static void Free(LifeToken* t);   // out of line: the compiler cannot see that the object holds one

    LifeToken* token_;
};

// A weak reference to a scene object or component: null once the target is destroyed, so
// "if the target still exists" is a null test.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_) { Object::Retain(token_); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), token_(o.token_) {
        o.ptr_ = nullptr;
        o.token_ = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {
        Object::Retain(token_);
    }
    ~Ref() { Object::Release(token_); }
    Ref& operator=(const Ref& o) {
        Object::Retain(o.token_);   // first: o may be this
        Object::Release(token_);
        ptr_ = o.ptr_;
        token_ = o.token_;
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Object::Release(token_);
            ptr_ = o.ptr_;
            token_ = o.token_;
            o.ptr_ = nullptr;
            o.token_ = nullptr;
        }
        return *this;
    }

    // The target, or nullptr once it is gone.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void Reset(T* p = nullptr) {
        LifeToken* t = p ? static_cast<const Object*>(p)->Token() : nullptr;
        Object::Retain(t);
        Object::Release(token_);
        ptr_ = p;
        token_ = t;
    }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    LifeToken* token_ = nullptr;
};

}  // namespace sk
