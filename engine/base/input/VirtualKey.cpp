// Game keys.
#include "engine/base/input/VirtualKey.h"

namespace QuonGameSDK4th::Base::Input {

void CVirtualKey::Bind(int key, IKeyBase* device, int code) {
    if (key < 0 || key >= kKeyCount) {
        return;
    }
    for (const Binding& binding : m_Bindings[key]) {
        if (binding.device == device && binding.code == code) {
            return;
        }
    }
    m_Bindings[key].push_back({device, code});
}

void CVirtualKey::Clear() {
    for (std::vector<Binding>& list : m_Bindings) {
        list.clear();
    }
}

bool CVirtualKey::_Any(int key, bool (IKeyBase::*query)(int)) {
    if (key < 0 || key >= kKeyCount) {
        return false;
    }
    for (const Binding& binding : m_Bindings[key]) {
        if ((binding.device->*query)(binding.code)) {
            return true;
        }
    }
    return false;
}

bool CVirtualKey::IsDown(int key) {
    return _Any(key, &IKeyBase::IsDown);
}

bool CVirtualKey::IsPush(int key) {
    return _Any(key, &IKeyBase::IsPush);
}

bool CVirtualKey::IsRelease(int key) {
    return _Any(key, &IKeyBase::IsRelease);
}

} // namespace QuonGameSDK4th::Base::Input
