// A key and value table read from a text data file, for the story screens' layout and tuning files.
#pragma once

#include <string>
#include <vector>

struct ScriptDataItem {
    std::string key;
    std::string value;
};

// Items in file order; duplicate keys are kept and lookups find the first.
class CScriptData {
public:
    CScriptData() = default;
    CScriptData(const CScriptData&) = delete;
    CScriptData& operator=(const CScriptData&) = delete;
    virtual ~CScriptData() = default;

    // Empties the table, then adds one item a line: the first field is the key, the second (empty when the
    // line has one field) the value. False, with the table empty, when the file cannot be opened.
    bool Load(const std::string& path);
    // The value of the first item whose key matches byte for byte; empty when there is none.
    std::string GetString(const std::string& key) const;
    // The value read as "%d"; 0 when absent, empty or not starting with a number.
    int GetInt(const std::string& key) const;

private:
    std::vector<ScriptDataItem> m_Items;
};
