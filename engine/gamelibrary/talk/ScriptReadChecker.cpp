// Read-marks and "read.sav".
#include "engine/gamelibrary/talk/ScriptReadChecker.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/Archive.h"
#include "engine/gamelibrary/talk/SaveList.h"

namespace QuonGameSDK4th::GameLibrary {

using Base::File::CArchive;
using Base::File::IArchive;

namespace {

// A name with no bytes and no ranges: a length and a count.
constexpr uint32_t kScriptRecordBytes = 8;
constexpr uint32_t kRangeBytes = 8;
constexpr uint32_t kLastKey = 0xFFFFFFFF;

bool Joins(uint32_t lower, uint32_t upper) {
    return lower != kLastKey && lower + 1 == upper;
}

template <class Scripts>
auto* FindScript(Scripts& scripts, const std::string& matched) {
    for (auto& script : scripts) {
        if (script.matched == matched) {
            return &script;
        }
    }
    return static_cast<decltype(&scripts.front())>(nullptr);
}

} // namespace

void CScriptReadChecker::Serialize(IArchive& archive) {
    SerializeList(archive, m_Scripts, kScriptRecordBytes,
                  [](IArchive& stream, CScriptReadChecker::Script& script) {
                      stream.Serialize(script.name);
                      if (stream.IsLoading()) {
                          script.matched = Base::Auxiliary::BackslashToSlash(script.name);
                      }
                      SerializeList(stream, script.ranges, kRangeBytes,
                                    [](IArchive& inner, CScriptReadChecker::Range& range) {
                                        inner.Serialize(range.first).Serialize(range.last);
                                    });
                  });
}

CScriptReadChecker::~CScriptReadChecker() {
    Clear();
}

void CScriptReadChecker::Clear() {
    m_Scripts.clear();
}

void CScriptReadChecker::Mark(const std::string& scriptName, uint32_t key) {
    const std::string matched = Base::Auxiliary::BackslashToSlash(scriptName);
    Script* script = FindScript(m_Scripts, matched);
    if (script == nullptr) {
        script = &m_Scripts.emplace_back(Script{scriptName, matched, {}});
    }
    std::vector<Range>& ranges = script->ranges;
    for (auto grown = ranges.begin(); grown != ranges.end(); ++grown) {
        if (grown->first <= key && key <= grown->last) {
            return;
        }
        if (Joins(key, grown->first)) {
            // Grown at its start: a range ending where it now begins takes it over.
            grown->first = key;
            for (auto other = ranges.begin(); other != ranges.end(); ++other) {
                if (other != grown && (other->last == grown->first || Joins(other->last, grown->first))) {
                    other->last = grown->last;
                    ranges.erase(grown);
                    return;
                }
            }
            return;
        }
        if (Joins(grown->last, key)) {
            // Grown at its end: a range beginning where it now ends takes it over.
            grown->last = key;
            for (auto other = ranges.begin(); other != ranges.end(); ++other) {
                if (other != grown && (other->first == grown->last || Joins(grown->last, other->first))) {
                    other->first = grown->first;
                    ranges.erase(grown);
                    return;
                }
            }
            return;
        }
    }
    ranges.push_back({key, key});
}

bool CScriptReadChecker::IsRead(uint32_t key, const std::string& scriptName) const {
    const Script* script = FindScript(m_Scripts, Base::Auxiliary::BackslashToSlash(scriptName));
    if (script == nullptr) {
        return false;
    }
    for (const Range& range : script->ranges) {
        if (range.first <= key && key <= range.last) {
            return true;
        }
    }
    return false;
}

bool CScriptReadChecker::Load(const std::string& path) {
    Clear();
    CArchive archive(false);
    if (!archive.Load(path)) {
        return false;
    }
    Serialize(archive);
    return true;
}

bool CScriptReadChecker::Save(const std::string& path) {
    CArchive archive(true);
    Serialize(archive);
    return archive.Save(path);
}

} // namespace QuonGameSDK4th::GameLibrary
