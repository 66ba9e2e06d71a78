// FFmpeg's libraries opened with the first movie.
#include "platform/movie/Ffmpeg.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace Platform::Movie {
namespace {

// Opens the FFmpeg libraries with dlopen and fills a table of function pointers from them with
// dlsym. GetFfmpeg runs Load once; Load opens the five libraries in table order and then looks up
// each entry of CORVEL_FFMPEG_FUNCTIONS. The first failure ends the loading, and its outcome is
// kept, so later calls neither try again nor print again. The member names must match the library
// names in that list, because the lookup macro pastes them in as member accesses.
struct Libraries {
    void* avutil = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
    void* swscale = nullptr;
    void* swresample = nullptr;
};

// The major versions of the headers built against: another major version is another interface.
bool OpenLibraries(Libraries* libraries) {
    const struct {
        void** handle;
        const char* name;
    } kLibraries[] = {
        {&libraries->avutil, "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)},
        {&libraries->avcodec, "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)},
        {&libraries->avformat, "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)},
        {&libraries->swscale, "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)},
        {&libraries->swresample, "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)},
    };
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of playback;
    // RTLD_LOCAL keeps the symbols out of later lookups by other libraries.
    for (const auto& library : kLibraries) {
        *library.handle = dlopen(library.name, RTLD_NOW | RTLD_LOCAL);
        if (*library.handle == nullptr) {
            std::fprintf(stderr, "movie: FFmpeg cannot be loaded (%s); movies do not open\n", dlerror());
            return false;
        }
    }
    return true;
}

template <typename Function>
bool Find(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    if (*function == nullptr) {
        std::fprintf(stderr, "movie: FFmpeg lacks %s; movies do not open\n", name);
        return false;
    }
    return true;
}

bool Load(FfmpegFunctions* functions) {
    // Kept open for the rest of the process: decoders may be in use until its very end.
    static Libraries libraries;
    if (!OpenLibraries(&libraries)) {
        return false;
    }
// The entry (avutil, av_free) becomes Find(libraries.avutil, "av_free", &functions->av_free), and
// its return leaves Load itself.
#define CORVEL_FFMPEG_FIND(library, function)                                                                \
    if (!Find(libraries.library, #function, &functions->function)) {                                         \
        return false;                                                                                        \
    }
    CORVEL_FFMPEG_FUNCTIONS(CORVEL_FFMPEG_FIND)
#undef CORVEL_FFMPEG_FIND
    return true;
}

} // namespace

const FfmpegFunctions* GetFfmpeg() {
    static FfmpegFunctions functions;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = Load(&functions); });
    // A failed load may leave the table half filled, so callers get null instead of the table.
    return loaded ? &functions : nullptr;
}

} // namespace Platform::Movie
