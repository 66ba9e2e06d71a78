// A script's commands, each made when first asked for: a command is some thirty strings, and a load should
// not make thousands of them before the story reaches any. A command made stays where it is until the
// slots are cleared.
#pragma once

#include "engine/gamelibrary/talk/ScriptCommand.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CScriptCommandSlots {
public:
    // count slots, none made.
    void Allocate(size_t count) {
        Clear();
        m_Slots.resize(count);
    }
    void Clear() {
        m_Slots.clear();
        m_Slots.shrink_to_fit();
    }

    size_t Size() const { return m_Slots.size(); }
    bool IsBuilt(size_t position) const { return m_Slots[position] != nullptr; }
    // A fresh command (zeros, empty strings) in a slot not made yet.
    ScriptCommand& Build(size_t position) {
        // Default-initialised: its members' own initialisers zero it, with no pass over it before them.
        m_Slots[position].reset(new ScriptCommand);
        return *m_Slots[position];
    }
    // Made slots only.
    ScriptCommand& operator[](size_t position) { return *m_Slots[position]; }
    const ScriptCommand& operator[](size_t position) const { return *m_Slots[position]; }
    // The slot of command, or Size() for a command elsewhere.
    size_t PositionOf(const ScriptCommand* command) const {
        const auto found = std::find_if(m_Slots.begin(), m_Slots.end(),
                                        [command](const auto& slot) { return slot.get() == command; });
        return static_cast<size_t>(found - m_Slots.begin());
    }

private:
    std::vector<std::unique_ptr<ScriptCommand>> m_Slots;
};

} // namespace QuonGameSDK4th::GameLibrary
