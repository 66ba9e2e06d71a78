// The talk scene's picture task: numbered picture layers placed, replaced and removed together at a screen
// transition, with the save mirror that rebuilds them.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/thread/CriticalSection.h"
#include "engine/gamebase/TaskControlWithTrans.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/TalkCgImageKinds.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Layer n is the task 2n of the layer list; 2n+1 holds the old layer of number n until the next transition
// takes it away. The list draws the lowest id first, so a higher number lies over a lower one.
class CTalkCgImageManager : public GameBase::ITask, public ITalkCgImageManager, public INotifyUpdateConfig {
public:
    using GraphicsData = TalkCgImageManagerData::GraphicsData;

    // The numbers a task id can be made of: 2n and 2n+1 must fit 32 bits.
    static constexpr int32_t kMinLayer = -(1 << 30);
    static constexpr int32_t kMaxLayer = (1 << 30) - 1;
    static constexpr int32_t kZangekiLayer = 100001;
    static constexpr int32_t kBaseLayer = -999999;

    // Both borrowed; the settings must outlive the manager. Listens to the settings from here on.
    CTalkCgImageManager(CConfigData* config, GameBase::CTexturePool* pool);
    CTalkCgImageManager(const CTalkCgImageManager&) = delete;
    CTalkCgImageManager& operator=(const CTalkCgImageManager&) = delete;
    ~CTalkCgImageManager() override;

    void Init() override {}
    // Steps the shake, runs the layers, then lets the records of ended motions take their end values.
    void Update() override;
    void Draw() override;
    // After a device reset: the layers, then the objects waiting in the preload cache.
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}
    // Turns the motion blur on or off as the screen-effects setting and the mirror say.
    void OnUpdateConfig(const CConfigData& config) override;
    GameBase::CTexturePool* GetTexturePool() override { return m_pTexturePool; }

    // Placements: true when the layer list took the new layer. `now` false shows it at the next transition
    // (a running one is ended first), replacing the layer of the same number there. A number outside
    // kMinLayer..kMaxLayer, a kind this build cannot make or a failed creation give false and no record.
    bool CreateCgImage(int32_t layer, bool now, const std::string& name);
    bool CreateCgColor(int32_t layer, bool now, uint32_t color, int32_t width, int32_t height);
    bool CreateCgText(int32_t layer, bool now, const std::string& text, int32_t p1, int32_t p2, int32_t p3,
                      int32_t p4, int32_t p5, int32_t p6);
    bool CreateCgAnimeEx(int32_t layer, bool now, const std::string& name, int32_t cells,
                         int32_t framesPerCell, bool flag);
    bool CreateCgNoise(int32_t layer, bool now, int32_t width, int32_t height);
    bool CreateCgNoiseEx(int32_t layer, bool now, const std::string& name, int32_t width, int32_t height);
    bool CreateCgScrollX(int32_t layer, bool now, const std::string& name, float speed);
    bool CreateCgScrollY(int32_t layer, bool now, const std::string& name, float speed);
    bool CreateCgSand(int32_t layer, bool now, int32_t a, int32_t b, int32_t c);
    bool CreateCgRain(int32_t layer, bool now, int32_t a, int32_t b, int32_t c);
    bool CreateCgRainEx(int32_t layer, bool now, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);
    bool CreateCgAura(int32_t layer, bool now, const std::string& name, int32_t value);
    bool CreateCgParticle1(int32_t layer, bool now, int32_t kind, const ParticleInitializeInfo& info);
    // Needs a free number: the old layer is not removed first. The movie opens only with the movie setting
    // (19) at 1; the global data records the movie either way.
    bool CreateCgMovie(int32_t layer, bool now, const std::string& name, int32_t value);
    // Always for the next transition.
    bool CreateCgAnime2(int32_t layer, const std::string& name, int32_t parameter, bool flag);
    bool CreateCgZangeki(int32_t a, int32_t b, int32_t c);
    // Always at once, and a running transition goes on.
    bool CreateCgEye(int32_t layer, const std::string& name);
    bool CreateCgGlasses2(int32_t layer, const std::string& name);
    bool CreateCgBoobAnime(int32_t layer, const std::string& name);

    // Removes the layer at once or at the next transition; it is still drawn, as 2n+1, until then.
    void DeleteCg(int32_t layer, bool now);
    // Every layer not already leaving, and every record.
    void DeleteCgAll(bool now);
    // Null for a number without a layer.
    ITalkCgImageTaskBase* GetCg(int32_t layer);
    // Ends the transition, the motion blur and the shake, and removes every layer at once.
    void ClearAll();

    // With the screen-effects setting off the change is a cut (type 0 over 0 frames).
    virtual bool StartTransition(int32_t type, int32_t frames);
    virtual void EndTransition();
    virtual bool IsTransition();
    virtual bool StartFadeTransition(int32_t type, int32_t second, int32_t outFrames, int32_t holdFrames,
                                     int32_t inFrames);

    // The save thumbnail: the layers from the lowest number up.
    void DrawSmall();

    // A copy of the mirror, the frames of playing motions brought up to date.
    TalkCgImageManagerData CaptureData();
    // The first record of the layer number; null when there is none.
    GraphicsData* FindGraphicsData(int32_t layer);
    // The kinds the manager makes; tests replace rows.
    CTalkCgImageKinds& GetKinds() { return m_Kinds; }

    enum class When { Now, NextTransition };

private:
    struct Placement {
        int32_t code = 0;
        int32_t layer = 0;
        When when = When::Now;
        // False for the kinds that keep a running transition going.
        bool endTransition = true;
        // False for the movie, whose number must be free.
        bool deleteOld = true;
    };

    bool _Place(const Placement& placement, const TalkCgImageArgs& args);
    // Deletes an object the layer list refused, with the settings listener a movie layer registered.
    void _Discard(ITalkCgImageTaskBase* layer);
    // A new object of the kind, created; null (and deleted) when the creation fails.
    ITalkCgImageTaskBase* _Make(int32_t code, const TalkCgImageArgs& args);
    void _EraseRecord(int32_t layer);
    bool _IsScreenEffect() const;

    CConfigData* m_pConfigData;
    GameBase::CTexturePool* m_pTexturePool;
    Base::Graphics::Graphics3D::CTrans3DFactory m_TransFactory;
    GameBase::CTaskControlWithTrans m_TaskList;
    TalkCgImageManagerData m_Data;
    CTalkCgImageKinds m_Kinds;
    Base::Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::GameLibrary
