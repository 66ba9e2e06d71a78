// The base that holds an object's owner, through which scenes, talk parts and controls reach it.
#pragma once

namespace QuonGameSDK4th::Base::Template {

template <class T>
class mediator {
public:
    explicit mediator(T* owner = nullptr) : m_Owner(owner) {}
    virtual ~mediator() = default;

    T* GetOwner() const { return m_Owner; }
    void SetOwner(T* owner) { m_Owner = owner; }

private:
    T* m_Owner;
};

} // namespace QuonGameSDK4th::Base::Template
