// The application initializer's holder of the system performance counters behind the statistics rows.
#pragma once

#include <array>
#include <cstdint>

namespace QuonGameSDK4th::Base::Auxiliary {

// Reading these counters is not part of this system: every handle stays not open, so the rows they stand
// behind show 0.
class CPerformanceCounter {
public:
    static constexpr int32_t kNotOpen = -1;

    enum Counter {
        COUNTER_PROCESSOR_TIME,
        COUNTER_AVAILABLE_MEMORY,
        COUNTER_PROCESS_PROCESSOR_TIME,
        COUNTER_HANDLE_COUNT,
        COUNTER_THREAD_COUNT,
        COUNTER_WORKING_SET,
        COUNTER_WORKING_SET_PEAK,
        COUNTER_PRIVATE_BYTES,
        COUNTER_VIRTUAL_BYTES,
        COUNTER_VIRTUAL_BYTES_PEAK,
        COUNTER_COUNT,
    };

    CPerformanceCounter() { m_Handles.fill(kNotOpen); }
    virtual ~CPerformanceCounter() = default;

    int32_t GetHandle(Counter counter) const { return m_Handles[counter]; }

private:
    std::array<int32_t, COUNTER_COUNT> m_Handles;
};

} // namespace QuonGameSDK4th::Base::Auxiliary
