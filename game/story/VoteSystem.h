// The live vote inside the vote screen: three hanging heroine groups over a cheering crowd, driven frame by
// frame by a behaviour file, with speech bubbles, and at the end the gauge of the elected heroine.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/math/Random.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/story/SVTexture.h"
#include "game/story/VoteCommand.h"
#include "platform/gpu/Matrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CApp;

// Coordinates are for a 1280-wide screen; the scene gives its scaling matrix and r to the draws.
class CVoteSystem : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    static constexpr int kHeroines = 3;
    static constexpr int kCrowdGroups = 4;
    static constexpr int kFigures = 6;
    static constexpr int kFigurePictures = 8;

    enum Phase : int32_t { kOpening = 0, kRunning = 1, kClosing = 2, kDone = 3 };
    enum Height : int32_t { kHigh = 0, kMiddle = 1, kLow = 2 };
    enum MoveKind : int32_t { kUp = 0, kDown = 1, kFall = 2 };
    enum MoveState : int32_t { kMovePending = 0, kMoving = 1, kLanding = 2 };
    enum CoffinEffect : int32_t { kNoEffect = 0, kSwing = 3, kShake = 4 };
    enum ShakeMode : int32_t { kShakeX = 0, kShakeRandom = 1 };
    enum FaceMode : int32_t { kFaceStill = 5, kFaceShaking = 6 };

    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };

    // One column's hanging group and what moves it.
    struct Heroine {
        int32_t height = kHigh;
        int32_t target = kHigh;
        int32_t moveKind = kUp;
        float speed = 0.0f;
        int32_t moveState = kMovePending;
        // A move command waits for its start (or for ever, when its heights move nothing).
        bool moveWaiting = false;
        int32_t pending = 0;
        bool active = false;
        QuonGameSDK4th::Base::Math::CLinearCounter move;
        QuonGameSDK4th::Base::Math::CLinearCounter landing;
        int32_t landingAmplitude = 0;
        bool landingFlicker = false;
        int32_t effect = kNoEffect;
        int32_t effectState = 0;
        QuonGameSDK4th::Base::Math::CLinearCounter swing;
        int32_t swingFrames = 0;
        int32_t swingDuration = 0;
        int32_t halfSwing = 0;
        QuonGameSDK4th::Base::Math::CLinearCounter shake;
        int32_t shakeMode = kShakeX;
        int32_t shakeAmplitude = 0;
        bool shaking = false;
        bool shakeFlicker = false;
        int32_t faceMode = kFaceStill;
        int32_t faceCell = 0;
        int32_t faceShakeMode = kShakeX;
        int32_t faceShakeAmplitude = 0;
        QuonGameSDK4th::Base::Math::CLinearCounter faceShake;
        bool faceShaking = false;
        bool faceFlicker = false;
        Point faceAnchor;
        Point coffinAnchor;
        Point thirdAnchor;
        int32_t gauge = 0;
        bool elected = false;
        int32_t closingAmplitude = 0;
        Point closingShake;
        QuonGameSDK4th::Base::Sound::CSoundEx moveSound;
        QuonGameSDK4th::Base::Sound::CSoundEx coffinSound;
        QuonGameSDK4th::Base::Sound::CSoundEx effectSound;
    };

    // A bubble and the heroine whose face it hangs from.
    struct Message {
        int32_t heroine = 0;
        std::unique_ptr<CSVTexture> bubble;
    };

    struct MessageShake {
        bool set = false;
        int32_t id = 0;
        int32_t amplitude = 0;
        int32_t duration = 0;
    };

    // The generator is seeded from the clock here.
    CVoteSystem();
    CVoteSystem(const CVoteSystem&) = delete;
    CVoteSystem& operator=(const CVoteSystem&) = delete;
    ~CVoteSystem() override = default;

    // Elected heroines outside 0..2 (E2 -1 for none) fill no gauge; the closing ends all the same.
    void Load(const std::string& behaviourFile, int32_t voteTime, int32_t elected, int32_t elected2);
    void Update();
    void Draw(const Platform::Gpu::Matrix* matrix, float r);
    // The bubbles, over the scene's clock.
    void DrawMessages(const Platform::Gpu::Matrix* matrix, float r);

    bool IsStarted() const { return m_Started; }
    bool IsFinished() const { return m_Finished; }
    int32_t GetRemainingTime() const { return m_RemainingTime; }
    // Comment requests; the scene clears the flags once it has passed them on.
    bool m_SelectRequest = false;
    int32_t m_SelectId = 0;
    bool m_StopRequest = false;
    bool m_StopValue = false;

    int32_t GetPhase() const { return m_Phase; }
    int32_t GetSubState() const { return m_SubState; }
    int32_t GetFrame() const { return m_Frame; }
    const std::vector<VoteCommand>& GetCommands() const { return m_Commands; }
    Heroine& GetHeroine(int h) { return m_Heroines[h]; }
    int32_t GetCrowdCounter(int n) const { return m_Crowd[n]; }
    // The stage drop of the opening and the gauge drop of the closing.
    int32_t GetStageDrop() { return m_StageDrop.GetValue(); }
    int32_t GetDoorFade() { return m_DoorFade.GetValue(); }
    int32_t GetGaugeDrop() { return m_ClosingDrop.GetValue(); }
    const std::vector<Message>& GetMessages() const { return m_Messages; }
    const MessageShake& GetMessageShake() const { return m_MessageShake; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetCrowdSound() { return m_CrowdSound; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetLimitSound() { return m_LimitSound; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetClosingSound() { return m_ClosingSound; }
    QuonGameSDK4th::Base::Math::CRandom& GetRandom() { return m_Random; }

    // The cell of figure picture k (0..5) for a counter value.
    static int32_t CrowdCell(int k, int32_t counter);

private:
    void _UpdateOpening();
    void _UpdateRunning();
    void _UpdateClosing();
    void _UpdateCrowd();
    void _Execute(const VoteCommand& command);
    void _UpdateMotions(Heroine& heroine);
    // Sets the move under way from the height and the target; false when the pair moves nothing.
    bool _StartMove(Heroine& heroine);
    void _UpdateMove(Heroine& heroine);
    void _UpdateSwing(Heroine& heroine);
    void _UpdateShake(Heroine& heroine);
    void _UpdateFaceShake(Heroine& heroine);
    void _EndPending(Heroine& heroine);
    // The heroines the closing fills: E, then E2.
    template <typename F>
    void _ForElected(F f);

    // The lead times the master share, the effects switch and share, formed left to right as the levels are
    // written; the truncated level.
    int32_t _EffectsLevel(float lead, float factor) const;
    float _VoiceProduct(int heroine) const;

    void _LoadPictures();
    void _DrawColumn(int h, const Platform::Gpu::Matrix& screen, float r);
    void _DrawGroup(int h, const Platform::Gpu::Matrix& screen, float r);
    void _DrawOpeningGroup(int h, const Platform::Gpu::Matrix& screen, float r);
    void _DrawCrowd(int h, const Platform::Gpu::Matrix& screen, float r);
    void _DrawGauge(int h, const Platform::Gpu::Matrix& screen, float r);
    Point _FacePoint(int h);

    std::vector<VoteCommand> m_Commands;
    int32_t m_Frame = 0;
    int32_t m_RemainingTime = 0;
    int32_t m_Phase = kOpening;
    int32_t m_SubState = 0;
    bool m_Started = false;
    bool m_Finished = false;
    int32_t m_Elected = 0;
    int32_t m_Elected2 = -1;
    std::array<Heroine, kHeroines> m_Heroines;
    std::vector<Message> m_Messages;
    MessageShake m_MessageShake;
    std::array<int32_t, kCrowdGroups * kFigures> m_Crowd{};
    QuonGameSDK4th::Base::Math::CLinearCounter m_Tick;
    QuonGameSDK4th::Base::Math::CLinearCounter m_DoorFade;
    QuonGameSDK4th::Base::Math::CLinearCounter m_StageDrop;
    // The closing's gauge steps, its drop and its shake frames, shared by E and E2.
    QuonGameSDK4th::Base::Math::CLinearCounter m_GaugeStep;
    QuonGameSDK4th::Base::Math::CLinearCounter m_ClosingDrop;
    int32_t m_GaugeLevel = 0;
    int32_t m_ClosingFrames = 0;
    bool m_LimitStarted = false;
    QuonGameSDK4th::Base::Sound::CSoundEx m_CrowdSound;
    QuonGameSDK4th::Base::Sound::CSoundEx m_LimitSound;
    QuonGameSDK4th::Base::Sound::CSoundEx m_ClosingSound;
    QuonGameSDK4th::Base::Math::CRandom m_Random;

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ColumnBack;
    // Opaque and no wider than a column: the back drawn whole is still there when its column comes, so
    // drawing it again clipped to the column box would change no pixel.
    bool m_ColumnBackStays = false;
    // The back's rows from its top that are opaque.
    int32_t m_ColumnBackOpaqueRows = 0;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Hook;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Coffin;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Face;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Rope;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_CoffinFront;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_FaceFront;
    QuonGameSDK4th::GameBase::CDivideTexture m_FaceCells;
    QuonGameSDK4th::GameBase::CDivideTexture m_FaceFrontCells;
    std::array<QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti, kFigurePictures> m_Figures;
    std::array<QuonGameSDK4th::GameBase::CDivideTexture, kFigurePictures> m_FigureCells;
    std::array<QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti, kHeroines> m_Expressions;
    std::array<QuonGameSDK4th::GameBase::CDivideTexture, kHeroines> m_ExpressionCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Doors;
    QuonGameSDK4th::GameBase::CDivideTexture m_DoorCells;
};
