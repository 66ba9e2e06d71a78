// Command keys to positions in a script. A script's keys usually rise with its commands: while they do, the
// keys are only listed in order and found at their place or by a binary search; the first key out of order
// moves them all into a flat hash table. Either way a load indexes thousands of keys for less than reading
// the file costs.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CScriptKeyIndex {
public:
    static constexpr size_t kAbsent = static_cast<size_t>(-1);

    void Clear() {
        m_Rising.clear();
        m_Rising.shrink_to_fit();
        m_Slots.clear();
        m_Slots.shrink_to_fit();
        m_Count = 0;
        m_Hashed = false;
    }
    // Room for count keys without growing.
    void Reserve(size_t count) {
        if (m_Hashed) {
            _Grow(count);
        } else {
            m_Rising.reserve(count);
        }
    }
    // Keeps the position already held for key (the first command of a key is the one found); true when
    // position was taken. Key 0 is never held.
    bool Emplace(uint32_t key, size_t position) {
        if (key == 0) {
            return false;
        }
        if (!m_Hashed) {
            if (position == m_Rising.size() && (m_Rising.empty() || key > m_Rising.back())) {
                m_Rising.push_back(key);
                return true;
            }
            _Hash();
        }
        _Grow(m_Count + 1);
        Slot* slot = _SlotOf(key);
        if (slot->key != 0) {
            return false;
        }
        *slot = {key, static_cast<uint32_t>(position)};
        ++m_Count;
        return true;
    }
    size_t Find(uint32_t key) const {
        if (key == 0) {
            return kAbsent;
        }
        if (!m_Hashed) {
            if (m_Rising.empty() || key < m_Rising.front()) {
                return kAbsent;
            }
            // Keys numbered one by one from the first lie at their place.
            const size_t place = key - m_Rising.front();
            if (place < m_Rising.size() && m_Rising[place] == key) {
                return place;
            }
            const auto found = std::lower_bound(m_Rising.begin(), m_Rising.end(), key);
            return found != m_Rising.end() && *found == key ? static_cast<size_t>(found - m_Rising.begin())
                                                            : kAbsent;
        }
        if (m_Slots.empty()) {
            return kAbsent;
        }
        const Slot* slot = _SlotOf(key);
        return slot->key == key ? slot->position : kAbsent;
    }
    bool Contains(uint32_t key) const { return Find(key) != kAbsent; }

private:
    struct Slot {
        uint32_t key = 0; // 0: free
        uint32_t position = 0;
    };

    // The listed keys into the table, at their positions.
    void _Hash() {
        m_Hashed = true;
        _Grow(m_Rising.size() + 1);
        for (size_t position = 0; position < m_Rising.size(); ++position) {
            *_SlotOf(m_Rising[position]) = {m_Rising[position], static_cast<uint32_t>(position)};
        }
        m_Count = m_Rising.size();
        m_Rising.clear();
        m_Rising.shrink_to_fit();
    }

    // At most half full, so that probes stay short.
    void _Grow(size_t count) {
        const size_t capacity = std::bit_ceil(std::max<size_t>(count * 2, 16));
        if (capacity <= m_Slots.size()) {
            return;
        }
        std::vector<Slot> old(capacity);
        old.swap(m_Slots);
        for (const Slot& slot : old) {
            if (slot.key != 0) {
                *_SlotOf(slot.key) = slot;
            }
        }
    }

    // The slot holding key, or the free slot where it would go.
    Slot* _SlotOf(uint32_t key) { return const_cast<Slot*>(std::as_const(*this)._SlotOf(key)); }
    const Slot* _SlotOf(uint32_t key) const {
        const size_t mask = m_Slots.size() - 1;
        // Fibonacci hashing spreads keys alike in their low bits over the table.
        size_t at = (key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(m_Slots.size()));
        while (m_Slots[at].key != key && m_Slots[at].key != 0) {
            at = (at + 1) & mask;
        }
        return &m_Slots[at];
    }

    // Keys in the order of their positions 0, 1, 2...; empty once hashed.
    std::vector<uint32_t> m_Rising;
    bool m_Hashed = false;
    std::vector<Slot> m_Slots;
    size_t m_Count = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
