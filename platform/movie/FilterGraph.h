// The movie graph: filters added by name, a file source over a movie on disk, connections, and playback on a
// decoding thread of its own with control, position and the sound's volume and balance.
#pragma once

#include "platform/movie/Filter.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Movie {

class IMediaControl {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HResult Run() = 0;
    virtual HResult Pause() = 0;
    // Joins the decoding thread; the position stays where it was.
    virtual HResult Stop() = 0;
    virtual HResult GetState(uint32_t timeoutMs, FilterState* state) = 0;

protected:
    ~IMediaControl() = default;
};

class IMediaPosition {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // Seconds; lands on the frame showing at that time.
    virtual HResult put_CurrentPosition(double seconds) = 0;
    virtual HResult get_CurrentPosition(double* seconds) = 0;
    virtual HResult get_Duration(double* seconds) = 0;

protected:
    ~IMediaPosition() = default;
};

// Events are not delivered; the interface is there for the callers that hold it.
class IMediaEvent {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IMediaEvent() = default;
};

// NotImplemented while no sound renderer is connected.
class IBasicAudio {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // Hundredths of a decibel, -10000..0.
    virtual HResult put_Volume(int32_t volume) = 0;
    virtual HResult get_Volume(int32_t* volume) = 0;
    // -10000 (left only)..10000 (right only).
    virtual HResult put_Balance(int32_t balance) = 0;
    virtual HResult get_Balance(int32_t* balance) = 0;

protected:
    ~IBasicAudio() = default;
};

struct Player;

class CFilterGraph final : public Gpu::CUnknown,
                           public IMediaControl,
                           public IMediaPosition,
                           public IMediaEvent,
                           public IBasicAudio {
public:
    uint32_t AddRef() override { return Gpu::CUnknown::AddRef(); }
    uint32_t Release() override { return Gpu::CUnknown::Release(); }

    // Holds a reference to the filter; DuplicateName when the name is taken.
    HResult AddFilter(CBaseFilter* filter, const std::string& name);
    // A source over a plain file named by its engine path; FileNotFound when it is missing or unreadable,
    // UnknownFileType when nothing in it decodes. Its one output pin "Output" carries every stream.
    HResult AddSourceFilter(const std::string& path, const std::string& name, CBaseFilter** source);
    // Connects an output pin to the renderers in the graph: the pictures to the video renderer, the sound
    // to the sound renderer. CannotRender when neither connects.
    HResult Render(CPin* output);
    // Connects one output pin to one input pin of the matching renderer.
    HResult Connect(CPin* output, CPin* input);

    // Add-referenced views of the graph.
    IMediaControl* QueryMediaControl();
    IMediaPosition* QueryMediaPosition();
    IMediaEvent* QueryMediaEvent();
    IBasicAudio* QueryBasicAudio();

    // IMediaControl.
    HResult Run() override;
    HResult Pause() override;
    HResult Stop() override;
    HResult GetState(uint32_t timeoutMs, FilterState* state) override;
    // IMediaPosition.
    HResult put_CurrentPosition(double seconds) override;
    HResult get_CurrentPosition(double* seconds) override;
    HResult get_Duration(double* seconds) override;
    // IBasicAudio.
    HResult put_Volume(int32_t volume) override;
    HResult get_Volume(int32_t* volume) override;
    HResult put_Balance(int32_t balance) override;
    HResult get_Balance(int32_t* balance) override;

    // Test seam: the frames the decoding thread has handed to the video renderer so far.
    uint64_t GetDeliveredFrames();

private:
    friend HResult CreateFilterGraph(CFilterGraph** graph);

    // Test seam: from now on file sources have one unnamed output pin per kind given, each carrying that
    // stream of the file, in place of "Output" (empty restores it).
    void SetTestSourcePins(const std::vector<StreamKind>& pins);
    CFilterGraph();
    ~CFilterGraph() override;

    HResult _AddSource(const std::string& path, const std::string& name, const std::vector<StreamKind>& pins,
                       CBaseFilter** source);
    HResult _ConnectVideo(CPin* output, CPin* input);
    HResult _ConnectAudio(CPin* output, CPin* input);

    std::vector<CBaseFilter*> m_Filters;
    std::unique_ptr<Player> m_Player;
};

HResult CreateFilterGraph(CFilterGraph** graph);

// Test seam: from now on file sources have one unnamed output pin per kind given, each carrying that stream
// of the file, in place of "Output" (empty restores it).
void SetTestSourcePins(const std::vector<StreamKind>& pins);

} // namespace Platform::Movie
