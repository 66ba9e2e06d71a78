// The preload cache of the picture-layer manager and its loader thread.
#include "engine/base/appframe/AppManager.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"

namespace QuonGameSDK4th::GameLibrary {

using Base::Thread::CCriticalLock;

namespace {
// Limits how long the loader sleeps without a request, so it checks IsRunning about twice a
// second.
constexpr uint32_t kLoaderWaitMilliseconds = 500;
}

// Only queues the request with an empty layer; the loader thread makes it later. A true result
// therefore does not mean that loading succeeded. A request equal to one in the cache is dropped,
// with the kind's key deciding which arguments count.
bool CTalkCgImageManager::_Preload(int32_t code, const TalkCgImageArgs& args) {
    CCriticalLock lock(&m_Section);
    const TalkCgImageKey& key = m_Kinds.Find(code).key;
    for (const PreloadEntry& entry : m_Preload) {
        if (entry.code == code && key.Equal(entry.args, args)) {
            return true;
        }
    }
    m_Preload.push_back({nullptr, code, args});
    m_PreloadRequest.Set();
    return true;
}

// Hands the layer over to the caller and removes the entry. It takes no lock itself and relies on
// _Place holding it.
ITalkCgImageTaskBase* CTalkCgImageManager::_TakePreload(int32_t code, const TalkCgImageArgs& args) {
    const TalkCgImageKey& key = m_Kinds.Find(code).key;
    for (auto it = m_Preload.begin(); it != m_Preload.end(); ++it) {
        if (it->code == code && key.Equal(it->args, args)) {
            // Released before the entry is erased, which would otherwise destroy the layer with
            // it.
            ITalkCgImageTaskBase* layer = it->layer.release();
            m_Preload.erase(it);
            return layer;
        }
    }
    return nullptr;
}

// Makes at most one layer per call, so the lock is given up between loads and other threads can
// get in. With two empty entries, the first call makes one and returns true, and the second makes
// the other and returns false.
bool CTalkCgImageManager::_PreloadPass() {
    CCriticalLock lock(&m_Section);
    bool made = false;
    bool pending = false;
    for (auto it = m_Preload.begin(); it != m_Preload.end();) {
        if (it->layer != nullptr) {
            ++it;
            continue;
        }
        if (made) {
            pending = true;
            break;
        }
        it->layer.reset(_Make(it->code, it->args));
        // A failed load is dropped and not retried. It does not count as the one layer of this
        // pass, so the loop goes on to the next entry.
        if (it->layer == nullptr) {
            it = m_Preload.erase(it);
            continue;
        }
        made = true;
        ++it;
    }
    // While work is left the request stays set, so the loader's next wait ends at once. Resetting
    // under the lock that _Preload holds when it sets the request means a new entry cannot be
    // missed in between.
    if (IsRunning() && !pending) {
        m_PreloadRequest.Reset();
    }
    return pending;
}

void CTalkCgImageManager::ThreadProc() {
    Base::AppFrame::CAppManager::GetInstance()->AttachThread(m_OwnerThreadId);
    while (IsRunning()) {
        _PreloadPass();
        m_PreloadRequest.Wait(kLoaderWaitMilliseconds);
    }
}

// Drops finished layers and waiting requests alike.
void CTalkCgImageManager::ClearPreload() {
    CCriticalLock lock(&m_Section);
    m_Preload.clear();
}

// An entry counts as preloaded as soon as it is queued, even if its layer has not been made yet.
bool CTalkCgImageManager::IsMovieNotPreloaded(const std::string& name) {
    CCriticalLock lock(&m_Section);
    for (const PreloadEntry& entry : m_Preload) {
        if (entry.code == 13 && entry.args.name == name) {
            return false;
        }
    }
    return true;
}

// Includes requests still waiting; the difference from GetPreloadMadeCount is what the loader has
// left to do.
size_t CTalkCgImageManager::GetPreloadCount() {
    CCriticalLock lock(&m_Section);
    return m_Preload.size();
}

size_t CTalkCgImageManager::GetPreloadMadeCount() {
    CCriticalLock lock(&m_Section);
    size_t made = 0;
    for (const PreloadEntry& entry : m_Preload) {
        made += entry.layer != nullptr ? 1 : 0;
    }
    return made;
}

// Kind number and argument slots must stay the same as in CreateCgImage, because _TakePreload
// finds the entry by comparing them. Each Preload function below is tied to its Create function in
// this way.
bool CTalkCgImageManager::PreloadCgImage(const std::string& name) {
    TalkCgImageArgs args;
    args.name = name;
    return _Preload(0, args);
}

bool CTalkCgImageManager::PreloadCgAnimeEx(const std::string& name, int32_t cells, int32_t framesPerCell,
                                           bool flag) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = cells;
    args.values[1] = framesPerCell;
    args.flag = flag;
    return _Preload(1, args);
}

bool CTalkCgImageManager::PreloadCgAnime2(const std::string& name, int32_t parameter, bool flag) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = parameter;
    args.flag = flag;
    return _Preload(2, args);
}

bool CTalkCgImageManager::PreloadCgNoise(int32_t width, int32_t height) {
    TalkCgImageArgs args;
    args.values[0] = width;
    args.values[1] = height;
    return _Preload(4, args);
}

bool CTalkCgImageManager::PreloadCgNoiseEx(const std::string& name, int32_t width, int32_t height) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = width;
    args.values[1] = height;
    return _Preload(5, args);
}

bool CTalkCgImageManager::PreloadCgScrollX(const std::string& name, float speed) {
    TalkCgImageArgs args;
    args.name = name;
    args.speed = speed;
    return _Preload(6, args);
}

bool CTalkCgImageManager::PreloadCgScrollY(const std::string& name, float speed) {
    TalkCgImageArgs args;
    args.name = name;
    args.speed = speed;
    return _Preload(7, args);
}

bool CTalkCgImageManager::PreloadCgSand(int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    return _Preload(8, args);
}

bool CTalkCgImageManager::PreloadCgRain(int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    return _Preload(9, args);
}

// The five values fill the slots in the same order as CreateCgRainEx does one by one.
bool CTalkCgImageManager::PreloadCgRainEx(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
    TalkCgImageArgs args;
    const int32_t values[5] = {p1, p2, p3, p4, p5};
    std::copy(values, values + 5, args.values);
    return _Preload(10, args);
}

bool CTalkCgImageManager::PreloadCgAura(const std::string& name, int32_t value) {
    TalkCgImageArgs args;
    args.name = name;
    args.values[0] = value;
    return _Preload(11, args);
}

bool CTalkCgImageManager::PreloadCgZangeki(int32_t a, int32_t b, int32_t c) {
    TalkCgImageArgs args;
    args.values[0] = a;
    args.values[1] = b;
    args.values[2] = c;
    return _Preload(12, args);
}

// No layer number is asked for, here or in the other Preload functions, so a prepared object can
// go to whichever layer requests it first.
bool CTalkCgImageManager::PreloadCgParticle1(int32_t kind, const ParticleInitializeInfo& info) {
    TalkCgImageArgs args;
    args.particleKind = kind;
    args.particle = info;
    return _Preload(15, args);
}

bool CTalkCgImageManager::PreloadCgEye(const std::string& name) {
    TalkCgImageArgs args;
    args.name = name;
    return _Preload(16, args);
}

} // namespace QuonGameSDK4th::GameLibrary
