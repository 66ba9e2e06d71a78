// The typed pools of the script function library: tasks kept by the script's id, released by marking and
// deleted by the next sweep.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

// Entries stay in the order of adding. A released entry is invisible to Find and is deleted by Sweep, so a
// task released while the task list or the script still reaches it lives on until the end of the frame.
template <typename T>
class CGameScript_TaskPool {
public:
    struct Entry {
        int32_t id = 0;
        std::unique_ptr<T> task;
        bool released = false;
    };

    CGameScript_TaskPool() = default;
    CGameScript_TaskPool(const CGameScript_TaskPool&) = delete;
    CGameScript_TaskPool& operator=(const CGameScript_TaskPool&) = delete;

    // The first live task with the id, or null.
    T* Find(int32_t id) const {
        for (const Entry& entry : m_Entries) {
            if (entry.id == id && !entry.released) {
                return entry.task.get();
            }
        }
        return nullptr;
    }
    // Releases every entry of the id, then appends the new one.
    void Add(int32_t id, std::unique_ptr<T> task) {
        MarkReleased(id);
        m_Entries.push_back(Entry{id, std::move(task), false});
    }
    void MarkReleased(int32_t id) {
        for (Entry& entry : m_Entries) {
            if (entry.id == id) {
                entry.released = true;
            }
        }
    }
    void MarkAllReleased() {
        for (Entry& entry : m_Entries) {
            entry.released = true;
        }
    }
    void Sweep() {
        std::erase_if(m_Entries, [](const Entry& entry) { return entry.released; });
    }
    void DeleteAll() { m_Entries.clear(); }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
