// Collects the lines the engine logs while it is alive.
#pragma once

#include "engine/base/auxiliary/DebugPrint.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace CorvelTest {

class LogCapture {
public:
    LogCapture() { QuonGameSDK4th::Base::Auxiliary::SetLogObserver(&LogCapture::_Receive, this); }
    ~LogCapture() { QuonGameSDK4th::Base::Auxiliary::SetLogObserver(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Lines;
    }
    bool Contains(const std::string& line) {
        std::lock_guard<std::mutex> hold(m_Lock);
        return std::find(m_Lines.begin(), m_Lines.end(), line) != m_Lines.end();
    }

private:
    static void _Receive(const std::string& line, void* context) {
        auto* self = static_cast<LogCapture*>(context);
        std::lock_guard<std::mutex> hold(self->m_Lock);
        self->m_Lines.push_back(line);
    }

    std::mutex m_Lock;
    std::vector<std::string> m_Lines;
};

} // namespace CorvelTest
