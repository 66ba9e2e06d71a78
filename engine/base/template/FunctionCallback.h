// Callable objects run by threads, timers and the start-up and exit lists, and the shared handle that holds
// them.
#pragma once

#include <atomic>
#include <cstdint>

namespace QuonGameSDK4th::Base::Template {

class function_callback {
public:
    virtual void Call() = 0;
    virtual ~function_callback() = default;
    // Rebinds the callback to another object; a callback of a free function has none and reports it.
    virtual void inner_bind(void* object);
};

class function_callback_v : public function_callback {};

// Calls a member function of T without arguments. The object is not owned.
template <class T>
class function_callback_vm0 : public function_callback_v {
public:
    using Function = void (T::*)();

    function_callback_vm0(T* object, Function function) : m_Object(object), m_Function(function) {}

    void Call() override { (m_Object->*m_Function)(); }
    void inner_bind(void* object) override { m_Object = static_cast<T*>(object); }

private:
    T* m_Object;
    Function m_Function;
};

template <class R>
class function_callback_obj;

// A copyable, reference-counted handle on one callback; the last handle deletes it.
template <>
class function_callback_obj<void> {
public:
    function_callback_obj() : m_Ref(new ref_object) {}
    explicit function_callback_obj(function_callback* callback) : m_Ref(new ref_object) {
        m_Ref->callback = callback;
    }
    function_callback_obj(const function_callback_obj& other) : m_Ref(other.m_Ref) {
        m_Ref->count.fetch_add(1);
    }
    function_callback_obj& operator=(const function_callback_obj& other) {
        if (m_Ref != other.m_Ref) {
            other.m_Ref->count.fetch_add(1);
            _Drop();
            m_Ref = other.m_Ref;
        }
        return *this;
    }
    ~function_callback_obj() { _Drop(); }

    // Puts a callback into the shared object (owned from now on); the one it held before is deleted.
    void Set(function_callback* callback) {
        function_callback* old = m_Ref->callback;
        m_Ref->callback = callback;
        delete old;
    }
    bool IsEmpty() const { return m_Ref->callback == nullptr; }
    void Call() const {
        if (m_Ref->callback) {
            m_Ref->callback->Call();
        }
    }
    function_callback* Get() const { return m_Ref->callback; }

private:
    struct ref_object {
        function_callback* callback = nullptr;
        std::atomic<int32_t> count{1};
    };

    void _Drop() {
        if (m_Ref->count.fetch_sub(1) == 1) {
            delete m_Ref->callback;
            delete m_Ref;
        }
    }

    ref_object* m_Ref;
};

} // namespace QuonGameSDK4th::Base::Template
