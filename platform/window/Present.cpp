// Presenting frames through an SDL streaming texture.
#include "platform/window/Present.h"

#include "platform/window/NativeWindow.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Platform::Window {
namespace {

// With CORVEL_TRACE_FIRST_FRAME set, the first frame shown says so on standard error, for start-up timing.
void TraceFirstFrame() {
    static std::atomic<bool> traced{false};
    if (!traced.exchange(true) && std::getenv("CORVEL_TRACE_FIRST_FRAME") != nullptr) {
        std::fputs("first frame presented\n", stderr);
    }
}

} // namespace

bool PresentFrame(WindowHandle window, const void* pixels, int width, int height, int pitch) {
    CNativeWindow* record = Registry::Find(window);
    if (!record || !record->m_Renderer || width <= 0 || height <= 0) {
        return false;
    }
    if (!record->m_Frame || record->m_FrameWidth != width || record->m_FrameHeight != height) {
        if (record->m_Frame) {
            SDL_DestroyTexture(record->m_Frame);
        }
        record->m_Frame = SDL_CreateTexture(record->m_Renderer, SDL_PIXELFORMAT_RGB888,
                                            SDL_TEXTUREACCESS_STREAMING, width, height);
        record->m_FrameWidth = width;
        record->m_FrameHeight = height;
        if (!record->m_Frame) {
            return false;
        }
    }
    if (SDL_UpdateTexture(record->m_Frame, nullptr, pixels, pitch) != 0) {
        return false;
    }
    SDL_RenderClear(record->m_Renderer);
    SDL_RenderCopy(record->m_Renderer, record->m_Frame, nullptr, nullptr);
    SDL_RenderPresent(record->m_Renderer);
    TraceFirstFrame();
    return true;
}

bool ReadWindowPixels(WindowHandle window, std::vector<uint32_t>* pixels, int* width, int* height) {
    CNativeWindow* record = Registry::Find(window);
    if (!record || !record->m_Renderer || !record->m_Frame) {
        return false;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(record->m_Renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return false;
    }
    // Re-draw the last frame first: a presented back buffer may already be gone.
    SDL_RenderClear(record->m_Renderer);
    SDL_RenderCopy(record->m_Renderer, record->m_Frame, nullptr, nullptr);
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
