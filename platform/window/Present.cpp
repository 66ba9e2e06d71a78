// Presenting frames written in place: into the window's own surface, or into a streaming texture that the
// renderer scales to the window.
#include "platform/window/Present.h"

#include "platform/window/Desktop.h"
#include "platform/window/NativeWindow.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Platform::Window {
namespace {

using Holder = CNativeWindow::FrameHolder;

// With CORVEL_TRACE_FIRST_FRAME set, the first frame shown says so on standard error, for start-up timing.
void TraceFirstFrame() {
    static std::atomic<bool> traced{false};
    if (!traced.exchange(true) && std::getenv("CORVEL_TRACE_FIRST_FRAME") != nullptr) {
        std::fputs("first frame presented\n", stderr);
    }
}

bool IsFrameFormat(uint32_t format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// SDL makes the surface anew, freeing the old rows, when the window's size has changed: rows kept there
// are released first. A resize normally releases them as its event is sent; this covers any other way.
SDL_Surface* WindowSurface(CNativeWindow& record) {
    if (record.m_KeptFrameRelease) {
        int width = 0, height = 0;
        SDL_GetWindowSize(record.m_Desktop, &width, &height);
        if (width != record.m_KeptWidth || height != record.m_KeptHeight) {
            ReleaseKeptFrame(record);
        }
    }
    return SDL_GetWindowSurface(record.m_Desktop);
}

// The window's surface when a frame of that size covers it pixel for pixel: it is what the display server
// takes, so a frame written there is handed over without a copy of its own. A full screen scales its frame.
SDL_Surface* FrameSurface(CNativeWindow& record, int width, int height) {
    if (!record.m_SurfaceFrames || record.m_FullScreen) {
        return nullptr;
    }
    SDL_Surface* surface = WindowSurface(record);
    if (!surface || surface->w != width || surface->h != height || SDL_MUSTLOCK(surface) ||
        !IsFrameFormat(surface->format->format)) {
        return nullptr;
    }
    return surface;
}

bool LockTexture(CNativeWindow& record, int width, int height, FrameRows* rows) {
    if (!record.m_Frame || record.m_FrameWidth != width || record.m_FrameHeight != height) {
        if (record.m_Frame) {
            SDL_DestroyTexture(record.m_Frame);
        }
        record.m_Frame = SDL_CreateTexture(record.m_Renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
        record.m_FrameWidth = width;
        record.m_FrameHeight = height;
        if (!record.m_Frame) {
            return false;
        }
    }
    void* pixels = nullptr;
    if (SDL_LockTexture(record.m_Frame, nullptr, &pixels, &rows->pitch) != 0) {
        return false;
    }
    rows->pixels = static_cast<uint32_t*>(pixels);
    return true;
}

// Gives back the rows lent and not shown.
void TakeBack(CNativeWindow& record) {
    if (record.m_Lent == Holder::Texture) {
        SDL_UnlockTexture(record.m_Frame);
    }
    record.m_Lent = Holder::None;
}

// A frame of another size than the kept one goes elsewhere, or replaces the surface.
void ReleaseIfOtherSize(CNativeWindow& record, int width, int height) {
    if (record.m_KeptWidth != width || record.m_KeptHeight != height) {
        ReleaseKeptFrame(record);
    }
}

// Runs before every event watch, so before a renderer's own, which may make the resized window's surface
// anew.
int ReleaseOnResize(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                           event->window.event == SDL_WINDOWEVENT_RESIZED)) {
        if (CNativeWindow* record = Desktop::FindRecord(event->window.windowID)) {
            ReleaseKeptFrame(*record);
        }
    }
    return 1;
}

// The texture drawn over the window; the bars beside a full screen's picture are cleared first.
void DrawTexture(CNativeWindow& record) {
    int logicalWidth = 0, logicalHeight = 0;
    SDL_RenderGetLogicalSize(record.m_Renderer, &logicalWidth, &logicalHeight);
    if (logicalWidth != 0) {
        SDL_RenderClear(record.m_Renderer);
    }
    SDL_RenderCopy(record.m_Renderer, record.m_Frame, nullptr, nullptr);
}

} // namespace

void ReleaseKeptFrame(CNativeWindow& window) {
    if (std::function<void()> release = std::exchange(window.m_KeptFrameRelease, nullptr)) {
        release();
    }
}

void WatchKeptFrames() {
    SDL_SetEventFilter(&ReleaseOnResize, nullptr);
}

bool LockFrame(WindowHandle window, int width, int height, FrameRows* rows) {
    CNativeWindow* record = Registry::Find(window);
    if (!record || !record->m_Renderer || width <= 0 || height <= 0) {
        return false;
    }
    ReleaseIfOtherSize(*record, width, height);
    // A locked texture keeps its rows; the window's surface is asked for again, as a resize replaces it.
    if (record->m_Lent == Holder::Texture && record->m_FrameWidth == width &&
        record->m_FrameHeight == height) {
        *rows = record->m_LentRows;
        return true;
    }
    TakeBack(*record);
    if (SDL_Surface* surface = FrameSurface(*record, width, height)) {
        rows->pixels = static_cast<uint32_t*>(surface->pixels);
        rows->pitch = surface->pitch;
        record->m_Lent = Holder::Surface;
        return true;
    }
    if (!LockTexture(*record, width, height, rows)) {
        return false;
    }
    record->m_Lent = Holder::Texture;
    record->m_LentRows = *rows;
    return true;
}

bool KeepFrame(WindowHandle window, int width, int height, FrameRows* rows, std::function<void()> release) {
    CNativeWindow* record = Registry::Find(window);
    if (!record || !record->m_Renderer || width <= 0 || height <= 0) {
        return false;
    }
    ReleaseIfOtherSize(*record, width, height);
    TakeBack(*record);
    SDL_Surface* surface = FrameSurface(*record, width, height);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888) {
        ReleaseKeptFrame(*record);
        return false;
    }
    rows->pixels = static_cast<uint32_t*>(surface->pixels);
    rows->pitch = surface->pitch;
    record->m_Lent = Holder::Surface;
    record->m_KeptFrameRelease = std::move(release);
    record->m_KeptWidth = width;
    record->m_KeptHeight = height;
    return true;
}

void DropFrame(WindowHandle window) {
    if (CNativeWindow* record = Registry::Find(window)) {
        record->m_KeptFrameRelease = nullptr;
    }
}

bool ShowFrame(WindowHandle window) {
    CNativeWindow* record = Registry::Find(window);
    if (!record || record->m_Lent == Holder::None) {
        return false;
    }
    const Holder lent = record->m_Lent;
    record->m_Lent = Holder::None;
    if (lent == Holder::Surface) {
        if (SDL_UpdateWindowSurface(record->m_Desktop) != 0) {
            return false;
        }
    } else {
        SDL_UnlockTexture(record->m_Frame);
        DrawTexture(*record);
        SDL_RenderPresent(record->m_Renderer);
    }
    record->m_Shown = lent;
    TraceFirstFrame();
    return true;
}

bool PresentFrame(WindowHandle window, const void* pixels, int width, int height, int pitch) {
    FrameRows rows;
    if (!LockFrame(window, width, height, &rows)) {
        return false;
    }
    const auto* from = static_cast<const uint8_t*>(pixels);
    auto* to = reinterpret_cast<uint8_t*>(rows.pixels);
    for (int y = 0; y < height; ++y) {
        std::memcpy(to + y * rows.pitch, from + y * pitch, static_cast<size_t>(width) * 4);
    }
    return ShowFrame(window);
}

bool ReadWindowPixels(WindowHandle window, std::vector<uint32_t>* pixels, int* width, int* height) {
    CNativeWindow* record = Registry::Find(window);
    if (!record || !record->m_Renderer || record->m_Shown == Holder::None) {
        return false;
    }
    if (record->m_Shown == Holder::Surface) {
        SDL_Surface* surface = WindowSurface(*record);
        if (!surface || surface->w <= 0 || surface->h <= 0) {
            return false;
        }
        pixels->resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
        if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                              surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels->data(),
                              surface->w * 4) != 0) {
            return false;
        }
        *width = surface->w;
        *height = surface->h;
        return true;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(record->m_Renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return false;
    }
    // Re-draw the last frame first: a presented back buffer may already be gone.
    DrawTexture(*record);
    pixels->resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(record->m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) !=
        0) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

} // namespace Platform::Window
