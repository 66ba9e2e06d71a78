// The start-up settings.
#include "engine/base/appframe/InitializerScript.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"

namespace QuonGameSDK4th::Base::AppFrame {

CInitializerScript::CInitializerScript() {
    Load("cfg\\init.ini");
}

bool CInitializerScript::Load(const std::string& path) {
    m_Pairs.clear();
    File::CScriptReader reader;
    if (!reader.Load(path)) {
        return false;
    }
    std::string fields[2];
    while (reader.ReadLine(fields, 2)) {
        m_Pairs.emplace_back(std::move(fields[0]), std::move(fields[1]));
    }
    return true;
}

std::string CInitializerScript::GetString(const std::string& key) const {
    for (const auto& [name, value] : m_Pairs) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

int CInitializerScript::GetInt(const std::string& key) const {
    return Auxiliary::StringToInt(GetString(key));
}

} // namespace QuonGameSDK4th::Base::AppFrame
