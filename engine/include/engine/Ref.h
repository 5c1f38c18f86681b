#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

// Intrusive reference count shared by every engine object the scene graph holds.
// A new object starts at count 1, owned by whoever called `new`; RefPtr::adopt takes
// that first reference without adding one.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_refCount; }
    void release() {
        assert(m_refCount > 0);
        if (--m_refCount == 0) {
            delete this;
        }
    }
    [[nodiscard]] int32_t referenceCount() const { return m_refCount; }

private:
    int32_t m_refCount = 1;
};

// Strong reference to a Ref-derived object.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference: the caller keeps its own.
    explicit RefPtr(T* p) : m_ptr(p) {
        if (m_ptr) {
            m_ptr->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    // Only towards a base class: a downcast must be spelt out with a dynamic_cast.
    template <typename U>
    requires std::is_convertible_v<U*, T*> RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> RefPtr(RefPtr<U>&& o)
    noexcept : m_ptr(o.detach()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }

    // Takes over the reference `p` already carries (the one `new` gave it).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.m_ptr = p;
        return r;
    }

    void reset() {
        if (m_ptr) {
            std::exchange(m_ptr, nullptr)->release();
        }
    }
    // Gives up ownership without releasing; the caller now holds the reference.
    T* detach() { return std::exchange(m_ptr, nullptr); }

    [[nodiscard]] T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    operator T*() const { return m_ptr; }

private:
    T* m_ptr = nullptr;
};

// Constructs a T and hands it to reference counting.
template <typename T, typename... Args> RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace engine
