// An environment variable set (or removed, for null) for the lifetime of the object, then put back as it was.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace CorvelTest {

class ScopedVariable {
public:
    // Only kept, for changes through Set.
    explicit ScopedVariable(const char* name) : m_Name(name) {
        if (const char* old = std::getenv(name)) {
            m_Old = old;
        }
    }
    ScopedVariable(const char* name, const char* value) : ScopedVariable(name) { Set(value); }
    ~ScopedVariable() { Set(m_Old ? m_Old->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    void Set(const char* value) { value ? ::setenv(m_Name.c_str(), value, 1) : ::unsetenv(m_Name.c_str()); }

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

} // namespace CorvelTest
