// Reference counting shared by the drawing layer's objects.
#pragma once

#include <atomic>
#include <cstdint>

namespace Platform::Gpu {

// An object starts with one reference; the last Release deletes it.
class CUnknown {
public:
    CUnknown() = default;
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    virtual std::uint32_t AddRef() { return ++m_RefCount; }
    virtual std::uint32_t Release() {
        const std::uint32_t count = --m_RefCount;
        if (count == 0) {
            delete this;
        }
        return count;
    }

protected:
    virtual ~CUnknown() = default;

private:
    std::atomic<std::uint32_t> m_RefCount{1};
};

} // namespace Platform::Gpu
