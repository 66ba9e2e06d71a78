// The start-up settings of "cfg\init.ini": keys and values read as strings or integers.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::Base::AppFrame {

class CInitializerScript {
public:
    // Loads "cfg\init.ini" from the current folder; when it is missing every key reads as empty.
    CInitializerScript();
    virtual ~CInitializerScript() = default;

    // Empties the list, then takes the first two fields of every line as key and value (the value is empty
    // when the line has one field). False, with the list empty, when the file cannot be read.
    bool Load(const std::string& path);

    // The value of the first line whose key equals key exactly (case counts); empty when there is none.
    std::string GetString(const std::string& key) const;
    // GetString converted as "%d" reads it ("12abc" gives 12); 0 when absent, empty or not a number.
    int GetInt(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::string>> m_Pairs;
};

} // namespace QuonGameSDK4th::Base::AppFrame
