// Filters and pins of the movie graph: the base of every filter, the video renderer base the engine derives
// its renderer from, and the sound renderer that plays a movie's sound through a window's sound device.
#pragma once

#include "platform/gpu/Unknown.h"
#include "platform/movie/MovieTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Audio {
class CSoundDevice;
class CSoundBuffer;
} // namespace Platform::Audio

namespace Platform::Movie {

class CBaseFilter;
class CFilterGraph;

// What flows through a pin.
enum class StreamKind {
    Any,   // a file source's "Output": every stream of the file
    Video, // pictures
    Audio  // sound
};

// A pin lives as long as its filter; references to it are references to the filter.
class CPin {
public:
    CPin(CBaseFilter* filter, std::string name, PinDirection direction, StreamKind kind)
        : m_Filter(filter), m_Name(std::move(name)), m_Direction(direction), m_Kind(kind) {}
    CPin(const CPin&) = delete;
    CPin& operator=(const CPin&) = delete;

    uint32_t AddRef();
    uint32_t Release();
    const std::string& GetName() const { return m_Name; }
    PinDirection GetDirection() const { return m_Direction; }
    StreamKind GetKind() const { return m_Kind; }
    // The pin this one is connected to, or null.
    CPin* ConnectedTo() const { return m_ConnectedTo; }
    CBaseFilter* GetFilter() const { return m_Filter; }

private:
    friend class CFilterGraph;
    CBaseFilter* m_Filter;
    std::string m_Name;
    PinDirection m_Direction;
    StreamKind m_Kind;
    CPin* m_ConnectedTo = nullptr;
};

class CBaseFilter : public Gpu::CUnknown {
public:
    // The pin of that name, add-referenced; NotFound without one.
    HResult FindPin(const std::string& name, CPin** pin);
    size_t GetPinCount() const { return m_Pins.size(); }
    // Not add-referenced; null past the end.
    CPin* GetPin(size_t index) const { return index < m_Pins.size() ? m_Pins[index].get() : nullptr; }
    // The name it was added to a graph under.
    const std::string& GetName() const { return m_Name; }

protected:
    CBaseFilter() = default;
    ~CBaseFilter() override;
    CPin* _AddPin(std::string name, PinDirection direction, StreamKind kind);

private:
    friend class CFilterGraph;
    std::vector<std::unique_ptr<CPin>> m_Pins;
    std::string m_Name;
    CFilterGraph* m_Graph = nullptr;
};

// The base of a video renderer: one input pin "In" that takes pictures. The graph offers the decoded
// pictures as RGB24 (the only form offered), calls SetMediaType once the check accepts it, and then
// DoRenderSample on its decoding thread once per frame at the frame's time.
class CVideoRendererBase : public CBaseFilter {
public:
    virtual HResult CheckMediaType(const MediaType& type) = 0;
    virtual HResult SetMediaType(const MediaType& type) = 0;
    virtual HResult DoRenderSample(const MediaSample& sample) = 0;

protected:
    // result becomes Fail when a test made renderer creation fail.
    explicit CVideoRendererBase(HResult* result);
};

// The sound renderer: plays the movie's sound as a buffer of the given device (not through the wave
// sounds, so their mute leaves it alone). Its input pin is "In".
class CSoundRenderer : public CBaseFilter {
public:
    Audio::CSoundDevice* GetDevice() const { return m_Device; }

private:
    friend HResult CreateSoundRenderer(Audio::CSoundDevice* device, CBaseFilter** filter);
    explicit CSoundRenderer(Audio::CSoundDevice* device);
    Audio::CSoundDevice* m_Device;
};

HResult CreateSoundRenderer(Audio::CSoundDevice* device, CBaseFilter** filter);

// Calls whose failure tests can force.
enum class Call { CreateGraph, CreateRenderer, CreateSoundRenderer, AddFilter };
// After `after` calls of the kind succeed, the next count fail (count -1: every one until cleared).
void InjectFailure(Call call, int count = -1, int after = 0);
void ClearInjectedFailures();
// Takes one injected failure of the kind, if any.
bool TakeInjectedFailure(Call call);

} // namespace Platform::Movie
