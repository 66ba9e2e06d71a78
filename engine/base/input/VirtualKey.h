// Game keys: numbered logical keys, each bound to (device, code) pairs and pressed when any binding is.
#pragma once

#include "engine/base/input/KeyBase.h"

#include <vector>

namespace QuonGameSDK4th::Base::Input {

// The game keys the game and its scripts use.
enum GameKey { GK_OK = 0, GK_NO = 1, GK_PAGEUP = 2, GK_PAGEDOWN = 3, GK_SKIP = 4 };

class CVirtualKey {
public:
    static constexpr int kKeyCount = 255;

    virtual ~CVirtualKey() { Clear(); }

    // Keys outside 0..254 are ignored (scripts may pass any value); a binding already there is not repeated.
    void Bind(int key, IKeyBase* device, int code);
    void Clear();
    // The first binding whose device answers true decides.
    bool IsDown(int key);
    bool IsPush(int key);
    bool IsRelease(int key);

private:
    struct Binding {
        IKeyBase* device;
        int code;
    };

    bool _Any(int key, bool (IKeyBase::*query)(int));

    std::vector<Binding> m_Bindings[kKeyCount];
};

} // namespace QuonGameSDK4th::Base::Input
