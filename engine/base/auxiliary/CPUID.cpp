// Processor identification over the CPUID instruction and the time-stamp counter.
#include "engine/base/auxiliary/CPUID.h"

#include "platform/system/Clock.h"
#include "platform/system/Cpu.h"

#include <cstring>
#include <future>
#include <mutex>

namespace QuonGameSDK4th::Base::Auxiliary {

using Platform::System::CpuId;
using Platform::System::CpuIdRegisters;

namespace {

void AppendRegister(std::string& text, uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, sizeof(bytes));
    text.append(bytes, sizeof(bytes));
}

std::shared_future<int64_t>& MeasuredClock() {
    static std::once_flag started;
    static std::shared_future<int64_t> clock;
    std::call_once(started, [] { clock = std::async(std::launch::async, &CCPUID::GetClockMHz).share(); });
    return clock;
}

} // namespace

CCPUID* CCPUID::GetInstance() {
    static CCPUID instance;
    return &instance;
}

CCPUID::CCPUID() {
    CpuIdRegisters registers;
    if (!CpuId(0, &registers)) {
        return;
    }
    AppendRegister(m_Vendor, registers.ebx);
    AppendRegister(m_Vendor, registers.edx);
    AppendRegister(m_Vendor, registers.ecx);
    if (CpuId(1, &registers)) {
        m_FeatureBits |= (registers.edx & (1u << 23)) != 0 ? kMMX : 0;
        m_FeatureBits |= (registers.edx & (1u << 25)) != 0 ? kSSE : 0;
        m_FeatureBits |= (registers.edx & (1u << 26)) != 0 ? kSSE2 : 0;
    }
    if (CpuId(0x80000001, &registers)) {
        m_FeatureBits |= (registers.edx & (1u << 31)) != 0 ? k3DNow : 0;
        m_FeatureBits |= (registers.edx & (1u << 30)) != 0 ? kExtended3DNow : 0;
    }
    if (CpuId(0x80000000, &registers) && registers.eax > 0x80000000) {
        std::string brand;
        for (uint32_t leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
            CpuIdRegisters part;
            CpuId(leaf, &part);
            AppendRegister(brand, part.eax);
            AppendRegister(brand, part.ebx);
            AppendRegister(brand, part.ecx);
            AppendRegister(brand, part.edx);
        }
        m_Brand = brand.substr(0, brand.find('\0'));
    }
}

int64_t CCPUID::GetClockMHz() {
    CpuIdRegisters registers;
    CpuId(0, &registers);
    const uint64_t start = Platform::System::ReadTimeStampCounter();
    // Real time, not the process clock: the measurement runs on its own thread, and a clock that a test
    // moves by hand would be moved under that test.
    Platform::System::SleepSystem(100);
    CpuId(0, &registers);
    const uint64_t ticks = Platform::System::ReadTimeStampCounter() - start;
    return static_cast<int64_t>(ticks * 1000 / 100 / 1000 / 1000);
}

void CCPUID::StartClockMeasurement() {
    MeasuredClock();
}

int64_t CCPUID::GetMeasuredClockMHz() {
    return MeasuredClock().get();
}

bool CCPUID::IsClockMeasured() {
    return MeasuredClock().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace QuonGameSDK4th::Base::Auxiliary
