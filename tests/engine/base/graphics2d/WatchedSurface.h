// A software surface that logs its locks into a shared journal, can refuse a lock, can pretend to another
// format, and records what the blitter's hooks tell it.
#pragma once

#include "engine/base/graphics2d/DIB.h"

#include <string>
#include <vector>

namespace CorvelTest {

using QuonGameSDK4th::Base::Graphics::Graphics2D::ISurface;
using QuonGameSDK4th::Base::Graphics::Graphics2D::POINT;
using QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

class CWatchedDIB : public QuonGameSDK4th::Base::Graphics::Graphics2D::CDIB {
public:
    CWatchedDIB(const char* name, std::vector<std::string>* journal) : m_Name(name), m_Journal(journal) {}

    bool Lock() override {
        const bool refused = refuseLock || (refuseSecondLock && m_Locked);
        m_Journal->push_back(std::string(refused ? "refuse " : "lock ") + m_Name);
        if (refused) {
            return false;
        }
        m_Locked = true;
        return true;
    }
    void Unlock() override {
        m_Locked = false;
        m_Journal->push_back(std::string("unlock ") + m_Name);
    }
    int32_t GetFormat() override {
        return formatOverride != 0 ? formatOverride
                                   : QuonGameSDK4th::Base::Graphics::Graphics2D::CDIB::GetFormat();
    }
    void OnBlended(ISurface* source, int x, int y, const RECT& srcRect, const RECT& clipRect, int opacity,
                   int mode, const RECT& modified) override {
        ++hooks;
        lastSource = source;
        lastPoint = {x, y};
        lastSrcRect = srcRect;
        lastClipRect = clipRect;
        lastOpacity = opacity;
        lastMode = mode;
        lastModified = modified;
    }
    void OnStretchBlitted(ISurface* source, const RECT&, const RECT&, const RECT&, int opacity, int mode,
                          const RECT& modified) override {
        ++hooks;
        lastSource = source;
        lastOpacity = opacity;
        lastMode = mode;
        lastModified = modified;
    }

    bool refuseLock = false;
    bool refuseSecondLock = false;
    int32_t formatOverride = 0;
    int hooks = 0;
    ISurface* lastSource = nullptr;
    POINT lastPoint;
    RECT lastSrcRect;
    RECT lastClipRect;
    int lastOpacity = -1;
    int lastMode = -1;
    RECT lastModified{-1, -1, -1, -1};

private:
    const char* m_Name;
    std::vector<std::string>* m_Journal;
    bool m_Locked = false;
};

// Locks taken and locks released in a journal.
inline bool LocksBalance(const std::vector<std::string>& journal) {
    int held = 0;
    for (const std::string& entry : journal) {
        held += entry.rfind("lock ", 0) == 0 ? 1 : entry.rfind("unlock ", 0) == 0 ? -1 : 0;
    }
    return held == 0;
}

} // namespace CorvelTest
