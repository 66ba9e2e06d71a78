// Identification of the processor: feature bits, vendor and brand strings, and a clock estimate.
#pragma once

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Auxiliary {

class CCPUID {
public:
    static constexpr uint32_t kMMX = 0x1;
    static constexpr uint32_t kSSE = 0x2;
    static constexpr uint32_t kSSE2 = 0x4;
    static constexpr uint32_t k3DNow = 0x8;
    static constexpr uint32_t kExtended3DNow = 0x10;

    // Built on first use; its values never change.
    static CCPUID* GetInstance();

    CCPUID();
    CCPUID(const CCPUID&) = delete;
    CCPUID& operator=(const CCPUID&) = delete;
    virtual ~CCPUID() = default;

    uint32_t GetFeatureBits() const { return m_FeatureBits; }
    // Twelve characters, empty without the instruction.
    const std::string& GetVendorString() const { return m_Vendor; }
    // Up to 48 characters cut at the first NUL; empty on processors without the extended leaves.
    const std::string& GetBrandString() const { return m_Brand; }
    // Time-stamp ticks over 100 ms of real time, in MHz.
    static int64_t GetClockMHz();
    // One GetClockMHz for the whole process, taken on a thread of its own: the first of these two calls
    // starts it; GetMeasuredClockMHz waits for it. Starting it early keeps its sleep off the caller's path.
    static void StartClockMeasurement();
    static int64_t GetMeasuredClockMHz();
    // Whether GetMeasuredClockMHz would answer without waiting; starts the measurement like the others.
    static bool IsClockMeasured();

private:
    uint32_t m_FeatureBits = 0;
    std::string m_Vendor;
    std::string m_Brand;
};

} // namespace QuonGameSDK4th::Base::Auxiliary
