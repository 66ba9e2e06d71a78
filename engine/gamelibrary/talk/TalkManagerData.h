// The talk state a save slot keeps: one record per talk part (picture layers, messages, sounds, choices,
// comments) and the talk manager's own script position, wait state and mode flags. Every record writes its
// fields while the archive stores and reads them in the same order while it loads: raw little-endian values,
// no tags; a short stream reads zeros and empty strings from where it ends.
#pragma once

#include "engine/base/file/Archive.h"
#include "engine/base/math/MathHelpers.h"

#include <cstdint>
#include <deque>
#include <list>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// The emitter set-up of a particle layer, filled by the command that starts it.
struct ParticleInitializeInfo : Base::File::ISerialize {
    std::string m_TextureFileName[5];
    float m_Scaled[2] = {};   // thousandths of two command arguments
    int32_t m_Values[3] = {}; // arguments as they are
    float m_Floats[2] = {};   // arguments converted to float

    static constexpr uint32_t kMinimumBytes = 5 * 4 + 2 * 4 + 3 * 4 + 2 * 4;

    void Serialize(Base::File::IArchive& archive) override;
    void Clear();
};

// Picture layers: one record per placed layer, in placement order, and the scene's shake and motion blur.
struct TalkCgImageManagerData : Base::File::ISerialize {
    // One picture layer. Kind numbers in the comments are the type codes that use a field.
    struct GraphicsData : Base::File::ISerialize {
        GraphicsData();

        int32_t m_Reserved[10] = {};
        bool m_Valid = false; // a layer exists for this record
        bool m_Show = false;
        int32_t m_LayerNo = 0;
        int32_t m_Type = 0; // 0-18
        std::string m_FileName;
        int32_t m_CellCount = 0;   // kind 1
        int32_t m_CellFrames = 0;  // kind 1 frames per cell; kind 2 parameter
        bool m_AnimeFlag = false;  // kinds 1 and 2
        int32_t m_BlendMode = 0;   // 0-2
        uint32_t m_Color = 0;      // kinds 3 and 14
        Base::Math::Point m_Size;  // kinds 3, 4 and 5; two values of kind 14
        uint32_t m_TextParam1 = 0; // kind 14
        int32_t m_TextParam2 = 0;  // kind 14
        int32_t m_TextParam3 = 0;  // kind 14
        Base::Math::Point m_ReservedPair;
        int32_t m_AuraParam = 0;     // kind 11
        float m_ScrollSpeedX = 0.0f; // kind 6
        float m_ScrollSpeedY = 0.0f; // kind 7
        int32_t m_ParticleKind = 0;  // kind 15
        ParticleInitializeInfo m_ParticleInfo;
        Base::Math::Matrix m_Matrix;    // identity
        int32_t m_SandParams[3] = {};   // kind 8
        int32_t m_RainParams[3] = {};   // kind 9
        int32_t m_RainExParams[3] = {}; // kind 10, parameters 1-3
        Base::Math::Point m_RainExParams45;
        Base::Math::Point m_Pos;
        int32_t m_RotateAngle = 0;
        Base::Math::Point m_RotateCenter;
        float m_ScaleX = 1.0f;
        float m_ScaleY = 1.0f;
        Base::Math::Point m_ScaleCenter;
        int32_t m_Alpha = 256;
        bool m_Blur = false;
        int32_t m_BlurValue = 0; // 0-255
        int32_t m_ShowMotionKind = 0;
        int32_t m_ShowMotionFrames = 0;
        int32_t m_HideMotionKind = 0;
        int32_t m_HideMotionFrames = 0;
        bool m_Wave = false;
        int32_t m_WaveParam[3] = {};
        bool m_MotionPlaying = false;
        bool m_MotionLoop = false;
        int32_t m_MotionFrame = 0;
        std::string m_MotionFileName;
        Base::Math::Point m_BasePos;
        int32_t m_BaseAlpha = 256;
        int32_t m_BaseBlur = 0;
        float m_BaseScaleX = 1.0f;
        float m_BaseScaleY = 1.0f;
        Base::Math::Point m_BaseScaleCenter;
        int32_t m_BaseRotateAngle = 0;
        Base::Math::Point m_BaseRotateCenter;
        int32_t m_ZangekiParams[3] = {}; // kind 12
        Base::Math::Point m_RestorePos;
        int32_t m_MovieParam = 0; // kind 13
        bool m_ReservedFlag = false;
        double m_ReservedDouble = 0.0;
        int32_t m_ReservedInt = 0;
        int32_t m_BasePosZ = 0;

        static constexpr uint32_t kMinimumBytes = 392 + ParticleInitializeInfo::kMinimumBytes;

        void Serialize(Base::File::IArchive& archive) override;
        void Clear();
    };

    std::list<GraphicsData> m_GraphicsDataList;
    bool m_Shake = false;
    int32_t m_ShakeKind = 0; // 0-8
    bool m_MotionBlur = false;
    int32_t m_MotionBlurLevel = 0;
    int32_t m_ShakeAmplitude = 0; // 0: the kind's own

    void Serialize(Base::File::IArchive& archive) override;
    void Clear();
};

// One message: voice type, speaker, text, voice file, voice volume (percent) and pan.
struct MSG_INFO : Base::File::ISerialize {
    int32_t m_VoiceType = 0;
    std::string m_Name;
    std::string m_Text;
    std::string m_VoiceFileName; // empty when none
    int32_t m_VoiceVolume = 0;
    int32_t m_VoicePan = 0;

    static constexpr uint32_t kMinimumBytes = 4 + 3 * 4 + 4 + 4;

    void Serialize(Base::File::IArchive& archive) override;
    void Clear();
};

// The message window, the current message with its text motion settings, and the message log.
struct TalkMessageManagerData : Base::File::ISerialize {
    static constexpr int32_t kDefaultLogCapacity = 60;

    bool m_WindowShow = false;
    bool m_TextShowAll = false;
    MSG_INFO m_Message;
    int32_t m_ShowDelay = 0;
    int32_t m_HideDelay = 0;
    int32_t m_ShowMotionKind = 0;
    int32_t m_ShowMotionTime = 0;
    int32_t m_HideMotionKind = 0;
    int32_t m_HideMotionTime = 0;
    int32_t m_LogCapacity = kDefaultLogCapacity;
    std::deque<MSG_INFO> m_Log; // newest first

    void Serialize(Base::File::IArchive& archive) override;
    void Clear();
    // Puts a copy at the front, then drops the oldest while the log holds more than its capacity.
    void PushLog(const MSG_INFO& info);
};

// The talk sound channels: 5 kinds of 30 channels, always all written, kind-major.
struct TalkSoundManagerData : Base::File::ISerialize {
    static constexpr int kKindCount = 5;
    static constexpr int kChannelCount = 30;

    struct SOUND_DATA : Base::File::ISerialize {
        bool m_Loop = false;     // played endlessly; a restore resumes only these
        std::string m_FileName;  // empty: channel free
        int32_t m_Volume = 0;    // 0-100
        int32_t m_Pan = 0;       // -100..100
        double m_Position = 0.0; // seconds, at the capture
        bool m_FadedOut = false; // silenced by a fade-out of its whole kind

        void Serialize(Base::File::IArchive& archive) override;
        void Clear();
    };

    SOUND_DATA m_Sound[kKindCount][kChannelCount];

    void Serialize(Base::File::IArchive& archive) override;
    void Clear();
};

// The choices on screen: always 20 names written, those past the count empty.
struct TalkSelectionManagerData : Base::File::ISerialize {
    static constexpr int kNameCount = 20;

    bool m_Show = false;
    int32_t m_Count = 0;
    std::string m_Names[kNameCount];

    void Serialize(Base::File::IArchive& archive) override;
    void Clear();
};

// The comment overlay: its file, block and on flag. The list of comments is only carried.
struct CommentManagerData : Base::File::ISerialize {
    struct CommentData : Base::File::ISerialize {
        std::string m_Text;
        uint32_t m_Param1 = 0;
        uint32_t m_Param2 = 0;
        int32_t m_Param3 = 0;
        int32_t m_Param4 = 0;

        static constexpr uint32_t kMinimumBytes = 4 + 4 * 4;

        void Serialize(Base::File::IArchive& archive) override;
    };

    std::list<CommentData> m_CommentDataList;
    std::string m_FileName;
    int32_t m_Block = 0;
    std::string m_SecondName; // carried, not used by the restore
    bool m_On = false;

    void Serialize(Base::File::IArchive& archive) override;
    void Clear();
};

// The whole talk state. Copies take the comment record's file, block, second name and on flag but leave the
// copy's own comment list as it was.
struct TalkManagerData : Base::File::ISerialize {
    static constexpr int kStateCount = 200;
    // State words: the log was open at the capture, the log's scroll position then, auto mode on.
    static constexpr int kStateLogOpen = 0;
    static constexpr int kStateLogScroll = 1;
    static constexpr int kStateAutoMode = 2;

    TalkManagerData() = default;
    TalkManagerData(const TalkManagerData& other);
    TalkManagerData& operator=(const TalkManagerData& other);

    TalkCgImageManagerData m_CgImageData;
    TalkMessageManagerData m_MessageData;
    TalkSoundManagerData m_SoundData;
    TalkSelectionManagerData m_SelectionData;
    CommentManagerData m_CommentData;
    std::string m_ScriptName;    // empty: no script
    uint32_t m_CommandKey = 0;   // where to resume (1 = the script's start)
    bool m_WaitAbsolute = false; // not scaled by the effect speed
    bool m_WaitInput = false;    // until input, without a time limit
    bool m_WaitClick = false;    // a click ends the wait
    bool m_WaitCancel = false;   // a cancel ends the wait
    bool m_WaitMovie = false;    // the movie layer ends the wait
    int32_t m_WaitFrames = 0;
    bool m_SlashWait = false; // the script waits for the slash effect of layer 100001
    bool m_SkipMode = false;  // written before the slash wait
    int32_t m_State[kStateCount] = {};

    void Serialize(Base::File::IArchive& archive) override;
    void Clear();
};

} // namespace QuonGameSDK4th::GameLibrary
