// Read-marks: which commands of which compiled talk scripts the player has seen, kept as "read.sav".
#pragma once

#include "engine/base/file/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CScriptReadChecker {
public:
    // The key marked when a script runs to its end, and asked for at command key 0.
    static constexpr uint32_t kEndKey = 0xFFFFFFFE;

    CScriptReadChecker() = default;
    virtual ~CScriptReadChecker();

    // Marks the key as read, widening or joining the script's ranges; a key already read changes nothing.
    // Keys are neighbours only without wrapping: 0xFFFFFFFF and 0 never join.
    void Mark(const std::string& scriptName, uint32_t key);
    // False for a script never marked. Names match after '\' becomes '/', case counts.
    bool IsRead(uint32_t key, const std::string& scriptName) const;

    // Clears, then reads the file; false, and empty, when it does not load as an archive.
    bool Load(const std::string& path);
    // Writes every record in list order; the result is the archive write's.
    bool Save(const std::string& path);
    void Clear();
    // The records as "read.sav" holds them: a count, then per record its name, a range count and the ranges.
    // Loading replaces every record.
    void Serialize(Base::File::IArchive& archive);

    // The records in list order (first mark or file order), each with its ranges in list order.
    struct Range {
        uint32_t first = 0;
        uint32_t last = 0;
    };
    struct Script {
        std::string name;    // as first marked or loaded
        std::string matched; // the name with '/' for '\', what lookups compare
        std::vector<Range> ranges;
    };
    const std::vector<Script>& GetScripts() const { return m_Scripts; }

private:
    std::vector<Script> m_Scripts;
};

} // namespace QuonGameSDK4th::GameLibrary
