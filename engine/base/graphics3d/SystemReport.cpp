// The lines of the system report.
#include "engine/base/graphics3d/SystemReport.h"

#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/auxiliary/SystemFolders.h"
#include "engine/base/auxiliary/WindowsVersion.h"
#include "engine/base/file/File.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "platform/system/MemoryStatus.h"

#include <cstdio>
#include <future>
#include <mutex>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::FormatString;

namespace {

// Answers null for a value without a case, such as 28, and leaves the wording to the callers: one
// prints the number, the other "Unknown".
const char* FormatName(Gpu::Format format) {
    switch (static_cast<int>(format)) {
    case 20:
        return "R8G8B8";
    case 21:
        return "A8R8G8B8";
    case 22:
        return "X8R8G8B8";
    case 23:
        return "R5G6B5";
    case 24:
        return "X1R5G5B5";
    case 25:
        return "A1R5G5B5";
    case 26:
        return "A4R4G4B4";
    case 27:
        return "R3G3B2";
    case 29:
        return "A8R3G3B2";
    case 30:
        return "X4R4G4B4";
    default:
        return nullptr;
    }
}

// The version code is the index into the name table. The first two names have no %d, so the
// service pack passed with them goes unused. An empty result tells ReportLines to leave the line
// out.
std::string OsLine() {
    static const char* const kNames[] = {
        "不明なWindows",
        "Windows95以前",
        "Windows95 ServicePack %d",
        "Windows95OSR2 ServicePack %d",
        "Windows98 ServicePack %d",
        "Windows98SE ServicePack %d",
        "WindowsME ServicePack %d",
        "WindowsNT ServicePack %d",
        "Windows2000 ServicePack %d",
        "WindowsXP ServicePack %d",
        "Windows2003Server ServicePack %d",
        "WindowsVista ServicePack %d",
        "Windows7 ServicePack %d",
        "Windows8 ServicePack %d",
        "Windows8 Later ServicePack %d",
    };
    int servicePack = 0;
    const int code = Auxiliary::GetWindowsVersionEx(&servicePack);
    // 14 is the index of the last of the 15 names; the bound must move with the table.
    if (code < 0 || code > 14) {
        return {};
    }
    return FormatString("%40s : ", "OS名") + FormatString(kNames[code], servicePack);
}

// The label is right-aligned in 40 characters so that the colons line up, and the value is padded
// to eight digits: 2048 gives 0x00000800.
std::string HexLine(const char* label, uint32_t value) {
    return FormatString("%40s : 0x%08X", label, value);
}

std::string FloatLine(const char* label, float value) {
    return FormatString("%40s : %f", label, static_cast<double>(value));
}

void AddCapsLines(std::vector<std::string>& lines, const Gpu::DeviceCaps& caps) {
    switch (caps.DeviceType) {
    case Gpu::DeviceType::Hal:
        lines.push_back(FormatString("%40s : HAL", "DeviceType"));
        break;
    case Gpu::DeviceType::Ref:
        lines.push_back(FormatString("%40s : REF", "DeviceType"));
        break;
    case Gpu::DeviceType::Sw:
        lines.push_back(FormatString("%40s : SW", "DeviceType"));
        break;
    default:
        // A type outside the three known ones is still reported, by its number in hexadecimal.
        lines.push_back(
            FormatString("%40s : 0x%X(Unkown)", "DeviceType", static_cast<uint32_t>(caps.DeviceType)));
        break;
    }
// #field turns the member name into the label, so label and value cannot drift apart, but renaming
// a member of the caps structure changes the report's text.
#define QUON_HEX(field) lines.push_back(HexLine(#field, caps.field))
#define QUON_FLOAT(field) lines.push_back(FloatLine(#field, caps.field))
    QUON_HEX(AdapterOrdinal);
    QUON_HEX(Caps);
    QUON_HEX(Caps2);
    QUON_HEX(Caps3);
    QUON_HEX(PresentationIntervals);
    QUON_HEX(CursorCaps);
    QUON_HEX(DevCaps);
    QUON_HEX(PrimitiveMiscCaps);
    QUON_HEX(RasterCaps);
    QUON_HEX(ZCmpCaps);
    QUON_HEX(SrcBlendCaps);
    QUON_HEX(DestBlendCaps);
    QUON_HEX(AlphaCmpCaps);
    QUON_HEX(ShadeCaps);
    QUON_HEX(TextureCaps);
    QUON_HEX(TextureFilterCaps);
    QUON_HEX(CubeTextureFilterCaps);
    QUON_HEX(VolumeTextureFilterCaps);
    QUON_HEX(TextureAddressCaps);
    QUON_HEX(VolumeTextureAddressCaps);
    QUON_HEX(LineCaps);
    QUON_HEX(MaxTextureWidth);
    QUON_HEX(MaxTextureHeight);
    QUON_HEX(MaxVolumeExtent);
    QUON_HEX(MaxTextureRepeat);
    QUON_HEX(MaxTextureAspectRatio);
    QUON_HEX(MaxAnisotropy);
    // Float members need this macro. Through QUON_HEX the value would be converted to uint32_t
    // without an error, and its fraction lost.
    QUON_FLOAT(MaxVertexW);
    QUON_FLOAT(GuardBandLeft);
    QUON_FLOAT(GuardBandTop);
    QUON_FLOAT(GuardBandRight);
    QUON_FLOAT(GuardBandBottom);
    QUON_FLOAT(ExtentsAdjust);
    QUON_HEX(StencilCaps);
    QUON_HEX(FVFCaps);
    QUON_HEX(TextureOpCaps);
    QUON_HEX(MaxTextureBlendStages);
    QUON_HEX(MaxSimultaneousTextures);
    QUON_HEX(VertexProcessingCaps);
    QUON_HEX(MaxActiveLights);
    QUON_HEX(MaxUserClipPlanes);
    QUON_HEX(MaxVertexBlendMatrices);
    QUON_HEX(MaxVertexBlendMatrixIndex);
    QUON_FLOAT(MaxPointSize);
    QUON_HEX(MaxPrimitiveCount);
    QUON_HEX(MaxVertexIndex);
    QUON_HEX(MaxStreams);
    QUON_HEX(MaxStreamStride);
    QUON_HEX(VertexShaderVersion);
    QUON_HEX(MaxVertexShaderConst);
    QUON_HEX(PixelShaderVersion);
    QUON_FLOAT(MaxPixelShaderValue);
#undef QUON_HEX
#undef QUON_FLOAT
}

// The division is by 1000.0 to keep the fraction: 3600 gives "3600 MHz ( 3.600000 GHz )". The
// largest uint32_t takes 14 characters here, well inside the buffer.
std::string ClockLine(uint32_t mhz) {
    char ghz[64];
    std::snprintf(ghz, sizeof(ghz), "%f", mhz / 1000.0);
    return FormatString("%40s : %u MHz ( %s GHz )", "CPU周波数(実測値)", mhz, ghz);
}

// Every line but the measured clock's, which is left empty at *clockLine.
std::vector<std::string> ReportLines(CDirect3D8* direct3D, const Gpu::DeviceCaps& caps, uint32_t total,
                                     uint32_t free, size_t* clockLine) {
    std::vector<std::string> lines;
    lines.push_back("■■■■■システム情報■■■■■");
    lines.push_back(Auxiliary::MakeFullPath(Auxiliary::GetModulePath()));
    lines.push_back("");
    lines.push_back("----------System----------");
    // With this line present the clock line's index is 7, without it 6, which is why the index is
    // handed out and not fixed.
    if (std::string os = OsLine(); !os.empty()) {
        lines.push_back(os);
    }
    const Auxiliary::CCPUID* cpu = Auxiliary::CCPUID::GetInstance();
    lines.push_back(FormatString("%40s : ", "CPU名") + cpu->GetBrandString());
    lines.push_back(FormatString("%40s : ", "CPUベンダID") + cpu->GetVendorString());
    *clockLine = lines.size();
    // The empty string holds the clock line's place; WriteSystemReport or its thread overwrites it
    // by index, so nothing may be inserted before it afterwards.
    lines.emplace_back();
    std::string features = FormatString("%40s : ", "CPUタイプ");
    // The position in the table is the bit number: feature bits 0b00111 give "MMX  SSE  SSE2  ".
    static const char* const kFeatureNames[] = {"MMX  ", "SSE  ", "SSE2  ", "3DNow!  ", "E3DNow!  "};
    for (int bit = 0; bit < 5; ++bit) {
        if ((cpu->GetFeatureBits() & (1u << bit)) != 0) {
            features += kFeatureNames[bit];
        }
    }
    lines.push_back(features);
    const Platform::System::MemoryStatus memory = Platform::System::GetMemoryStatus();
    // The shift turns bytes into whole megabytes, rounding down, before the cast narrows the value
    // to int: 1610612736 bytes give 1536.
    lines.push_back(
        FormatString("%40s : %6dMB", "最大物理メモリ", static_cast<int>(memory.totalPhysical >> 20)));
    lines.push_back(
        FormatString("%40s : %6dMB", "空き物理メモリ", static_cast<int>(memory.availablePhysical >> 20)));
    lines.push_back(
        FormatString("%40s : %6dMB", "最大仮想メモリ", static_cast<int>(memory.totalVirtual >> 20)));
    lines.push_back(
        FormatString("%40s : %6dMB", "空き仮想メモリ", static_cast<int>(memory.availableVirtual >> 20)));
    lines.push_back("");
    lines.push_back("----------Display----------");
    lines.push_back(FormatString("%40s : %6d MB", "最大VRAM量", static_cast<int>(total >> 20)));
    lines.push_back(FormatString("%40s : %6d MB", "空きVRAM量", static_cast<int>(free >> 20)));
    lines.push_back("");
    lines.push_back(FormatString("%40s", "○現在の画面構成"));
    Gpu::DisplayMode mode;
    direct3D->GetAdapterDisplayMode(&mode);
    lines.push_back(FormatString("%40s : %d", "Width", static_cast<int>(mode.Width)));
    lines.push_back(FormatString("%40s : %d", "Height", static_cast<int>(mode.Height)));
    lines.push_back(FormatString("%40s : %d", "RefreshRate", static_cast<int>(mode.RefreshRate)));
    if (const char* name = FormatName(mode.Format)) {
        lines.push_back(FormatString("%40s : ", "Format") + name);
    } else {
        lines.push_back(FormatString("Format : %d(Unknown)", static_cast<int>(mode.Format)));
    }
    lines.push_back("");
    lines.push_back("----------Display Device Caps----------");
    AddCapsLines(lines, caps);
    lines.push_back("");
    lines.push_back("----------Display Format----------");
    Gpu::CDirect3D* d3d = direct3D->GetDirect3D();
    // Without a Direct3D object the count is 0, and the section keeps its heading with no modes
    // below it.
    const uint32_t count = d3d != nullptr ? d3d->GetAdapterModeCount(0) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        Gpu::DisplayMode listed;
        // A mode that cannot be read is passed over, and the rest are still listed.
        if (Gpu::Failed(d3d->EnumAdapterModes(0, i, &listed))) {
            continue;
        }
        const char* name = FormatName(listed.Format);
        lines.push_back(FormatString("%5d×%5d : %3dHz : %s", static_cast<int>(listed.Width),
                                     static_cast<int>(listed.Height), static_cast<int>(listed.RefreshRate),
                                     name != nullptr ? name : "Unknown"));
    }
    return lines;
}

// The lines are joined first and go out in one write. The answer is true when the whole text was
// written, so a short write counts as a failure.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    File::CFile file;
    if (!file.Create(path, true)) {
        return false;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return file.Write(text.data(), 1, static_cast<uint32_t>(text.size())) == text.size();
}

// The report whose clock line is still being measured.
struct PendingReport {
    // Guards the future below; WriteSystemReport and WaitForSystemReport both hold it while they
    // test, wait for or replace the future.
    std::mutex lock;
    std::future<void> writing;
};

// Made at the first use. A future that comes from std::async waits in its destructor, so a report
// still being written at process exit is finished when this static is destroyed.
PendingReport& Pending() {
    static PendingReport pending;
    return pending;
}

} // namespace

// The lock is held for the whole call, so a second caller waits here until the first has written
// its file or started its thread.
bool WriteSystemReport(const std::string& path, CDirect3D8* direct3D, const Gpu::DeviceCaps& caps,
                       uint32_t totalTextureMemory, uint32_t freeTextureMemory) {
    if (direct3D == nullptr) {
        return false;
    }
    PendingReport& pending = Pending();
    std::lock_guard<std::mutex> hold(pending.lock);
    // Reports are written in the order they were asked for.
    if (pending.writing.valid()) {
        // get() blocks until the earlier thread has ended and leaves the future invalid, so two
        // threads are not writing reports at once, even to the same path.
        pending.writing.get();
    }
    size_t clockLine = 0;
    std::vector<std::string> lines =
        ReportLines(direct3D, caps, totalTextureMemory, freeTextureMemory, &clockLine);
    // With the clock already known no thread is needed, and the answer covers the writing itself.
    if (Auxiliary::CCPUID::IsClockMeasured()) {
        lines[clockLine] = ClockLine(static_cast<uint32_t>(Auxiliary::CCPUID::GetMeasuredClockMHz()));
        return WriteLines(path, lines);
    }
    // The clock is measured over a sleep, once for the process: rather than hold up the new device, the
    // file is made now and written out when the measurement ends.
    {
        File::CFile file;
        // Making the file here lets the caller learn of a bad path. The inner scope ends this
        // CFile before the thread opens the same path with its own.
        if (!file.Create(path, true)) {
            return false;
        }
    }
    // The path and the lines are held by value and neither direct3D nor caps is captured, so the
    // thread does not depend on the caller's objects. The lambda is mutable because it fills in
    // the clock line.
    pending.writing = std::async(std::launch::async, [path, lines = std::move(lines), clockLine]() mutable {
        lines[clockLine] = ClockLine(static_cast<uint32_t>(Auxiliary::CCPUID::GetMeasuredClockMHz()));
        WriteLines(path, lines);
    });
    // On this path true means that the file could be made and the thread was started; the result
    // of the later write is not passed on.
    return true;
}

void WaitForSystemReport() {
    PendingReport& pending = Pending();
    std::lock_guard<std::mutex> hold(pending.lock);
    // After get() the future is invalid, so a further call with no new report returns at once.
    if (pending.writing.valid()) {
        pending.writing.get();
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
