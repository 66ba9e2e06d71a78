// The key and value table.
#include "game/app/ScriptData.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"

// Keeps text file lines as key and value pairs and answers lookups by scanning them from the
// front, with the integer lookup built on the string one.
bool CScriptData::Load(const std::string& path) {
    m_Items.clear();
    QuonGameSDK4th::Base::File::CScriptReader reader;
    if (!reader.Load(path)) {
        return false;
    }
    std::string fields[2];
    while (reader.ReadLine(fields, 2)) {
        m_Items.push_back({fields[0], fields[1]});
    }
    return true;
}

std::string CScriptData::GetString(const std::string& key) const {
    for (const ScriptDataItem& item : m_Items) {
        if (item.key == key) {
            return item.value;
        }
    }
    return {};
}

int CScriptData::GetInt(const std::string& key) const {
    // A missing key arrives here as an empty string, the same as a key without a value.
    return QuonGameSDK4th::Base::Auxiliary::StringToInt(GetString(key));
}
