// The talk save records.
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include "engine/gamelibrary/talk/SaveList.h"

#include <algorithm>
#include <iterator>

namespace QuonGameSDK4th::GameLibrary {

using Base::File::IArchive;

namespace {

static_assert(sizeof(Base::Math::Point) == 8, "a pair is one 8-byte unit");

// Two int32 as one unit: a stream that ends inside it reads both as 0.
void SerializePair(IArchive& archive, Base::Math::Point& pair) {
    archive.SerializeBytes(&pair, sizeof(pair));
}

} // namespace

void ParticleInitializeInfo::Serialize(IArchive& archive) {
    SerializeBlock(archive, m_TextureFileName);
    SerializeBlock(archive, m_Scaled);
    SerializeBlock(archive, m_Values);
    SerializeBlock(archive, m_Floats);
}

void ParticleInitializeInfo::Clear() {
    *this = ParticleInitializeInfo();
}

TalkCgImageManagerData::GraphicsData::GraphicsData() {
    for (int i = 0; i < 4; ++i) {
        m_Matrix.m[i][i] = 1.0f; // the identity
    }
}

void TalkCgImageManagerData::GraphicsData::Serialize(IArchive& archive) {
    SerializeBlock(archive, m_Reserved);
    archive.Serialize(m_Valid).Serialize(m_Show).Serialize(m_LayerNo).Serialize(m_Type).Serialize(m_FileName);
    archive.Serialize(m_CellCount).Serialize(m_CellFrames).Serialize(m_AnimeFlag).Serialize(m_BlendMode);
    archive.Serialize(m_Color);
    SerializePair(archive, m_Size);
    archive.Serialize(m_TextParam1).Serialize(m_TextParam2).Serialize(m_TextParam3);
    SerializePair(archive, m_ReservedPair);
    archive.Serialize(m_AuraParam)
        .Serialize(m_ScrollSpeedX)
        .Serialize(m_ScrollSpeedY)
        .Serialize(m_ParticleKind);
    archive.Serialize(m_ParticleInfo);
    for (auto& row : m_Matrix.m) {
        SerializeBlock(archive, row);
    }
    SerializeBlock(archive, m_SandParams);
    SerializeBlock(archive, m_RainParams);
    SerializeBlock(archive, m_RainExParams);
    SerializePair(archive, m_RainExParams45);
    SerializePair(archive, m_Pos);
    archive.Serialize(m_RotateAngle);
    SerializePair(archive, m_RotateCenter);
    archive.Serialize(m_ScaleX).Serialize(m_ScaleY);
    SerializePair(archive, m_ScaleCenter);
    archive.Serialize(m_Alpha).Serialize(m_Blur).Serialize(m_BlurValue);
    archive.Serialize(m_ShowMotionKind).Serialize(m_ShowMotionFrames);
    archive.Serialize(m_HideMotionKind).Serialize(m_HideMotionFrames);
    archive.Serialize(m_Wave);
    SerializeBlock(archive, m_WaveParam);
    archive.Serialize(m_MotionPlaying)
        .Serialize(m_MotionLoop)
        .Serialize(m_MotionFrame)
        .Serialize(m_MotionFileName);
    SerializePair(archive, m_BasePos);
    archive.Serialize(m_BaseAlpha).Serialize(m_BaseBlur).Serialize(m_BaseScaleX).Serialize(m_BaseScaleY);
    SerializePair(archive, m_BaseScaleCenter);
    archive.Serialize(m_BaseRotateAngle);
    SerializePair(archive, m_BaseRotateCenter);
    SerializeBlock(archive, m_ZangekiParams);
    SerializePair(archive, m_RestorePos);
    archive.Serialize(m_MovieParam).Serialize(m_ReservedFlag).Serialize(m_ReservedDouble);
    archive.Serialize(m_ReservedInt).Serialize(m_BasePosZ);
}

void TalkCgImageManagerData::GraphicsData::Clear() {
    *this = GraphicsData();
}

void TalkCgImageManagerData::Serialize(IArchive& archive) {
    SerializeList(archive, m_GraphicsDataList, GraphicsData::kMinimumBytes);
    archive.Serialize(m_Shake).Serialize(m_ShakeKind).Serialize(m_MotionBlur).Serialize(m_MotionBlurLevel);
    archive.Serialize(m_ShakeAmplitude);
}

void TalkCgImageManagerData::Clear() {
    *this = TalkCgImageManagerData();
}

void MSG_INFO::Serialize(IArchive& archive) {
    archive.Serialize(m_VoiceType).Serialize(m_Name).Serialize(m_Text).Serialize(m_VoiceFileName);
    archive.Serialize(m_VoiceVolume).Serialize(m_VoicePan);
}

void MSG_INFO::Clear() {
    *this = MSG_INFO();
}

void TalkMessageManagerData::Serialize(IArchive& archive) {
    archive.Serialize(m_WindowShow).Serialize(m_TextShowAll).Serialize(m_Message);
    archive.Serialize(m_ShowDelay)
        .Serialize(m_HideDelay)
        .Serialize(m_ShowMotionKind)
        .Serialize(m_ShowMotionTime);
    archive.Serialize(m_HideMotionKind).Serialize(m_HideMotionTime).Serialize(m_LogCapacity);
    SerializeList(archive, m_Log, MSG_INFO::kMinimumBytes);
}

void TalkMessageManagerData::Clear() {
    *this = TalkMessageManagerData();
}

void TalkMessageManagerData::PushLog(const MSG_INFO& info) {
    m_Log.push_front(info);
    while (!m_Log.empty() && static_cast<int64_t>(m_Log.size()) > m_LogCapacity) {
        m_Log.pop_back();
    }
}

void TalkSoundManagerData::SOUND_DATA::Serialize(IArchive& archive) {
    archive.Serialize(m_Loop)
        .Serialize(m_FileName)
        .Serialize(m_Volume)
        .Serialize(m_Pan)
        .Serialize(m_Position);
    archive.Serialize(m_FadedOut);
}

void TalkSoundManagerData::SOUND_DATA::Clear() {
    *this = SOUND_DATA();
}

void TalkSoundManagerData::Serialize(IArchive& archive) {
    for (auto& kind : m_Sound) {
        SerializeBlock(archive, kind);
    }
}

void TalkSoundManagerData::Clear() {
    for (auto& kind : m_Sound) {
        for (SOUND_DATA& channel : kind) {
            channel.Clear();
        }
    }
}

void TalkSelectionManagerData::Serialize(IArchive& archive) {
    archive.Serialize(m_Show).Serialize(m_Count);
    SerializeBlock(archive, m_Names);
}

void TalkSelectionManagerData::Clear() {
    *this = TalkSelectionManagerData();
}

void CommentManagerData::CommentData::Serialize(IArchive& archive) {
    archive.Serialize(m_Text).Serialize(m_Param1).Serialize(m_Param2).Serialize(m_Param3).Serialize(m_Param4);
}

void CommentManagerData::Serialize(IArchive& archive) {
    SerializeList(archive, m_CommentDataList, CommentData::kMinimumBytes);
    archive.Serialize(m_FileName).Serialize(m_Block).Serialize(m_SecondName).Serialize(m_On);
}

void CommentManagerData::Clear() {
    *this = CommentManagerData();
}

TalkManagerData::TalkManagerData(const TalkManagerData& other) : ISerialize() {
    *this = other;
}

TalkManagerData& TalkManagerData::operator=(const TalkManagerData& other) {
    if (this == &other) {
        return *this;
    }
    m_CgImageData = other.m_CgImageData;
    m_MessageData = other.m_MessageData;
    m_SoundData = other.m_SoundData;
    m_SelectionData = other.m_SelectionData;
    // The comment list stays this record's own: saved talk states carry none.
    m_CommentData.m_FileName = other.m_CommentData.m_FileName;
    m_CommentData.m_Block = other.m_CommentData.m_Block;
    m_CommentData.m_SecondName = other.m_CommentData.m_SecondName;
    m_CommentData.m_On = other.m_CommentData.m_On;
    m_ScriptName = other.m_ScriptName;
    m_CommandKey = other.m_CommandKey;
    m_WaitAbsolute = other.m_WaitAbsolute;
    m_WaitInput = other.m_WaitInput;
    m_WaitClick = other.m_WaitClick;
    m_WaitCancel = other.m_WaitCancel;
    m_WaitMovie = other.m_WaitMovie;
    m_WaitFrames = other.m_WaitFrames;
    m_SlashWait = other.m_SlashWait;
    m_SkipMode = other.m_SkipMode;
    std::copy(std::begin(other.m_State), std::end(other.m_State), m_State);
    return *this;
}

void TalkManagerData::Serialize(IArchive& archive) {
    archive.Serialize(m_CgImageData)
        .Serialize(m_MessageData)
        .Serialize(m_SoundData)
        .Serialize(m_SelectionData);
    archive.Serialize(m_CommentData).Serialize(m_ScriptName).Serialize(m_CommandKey);
    archive.Serialize(m_WaitAbsolute).Serialize(m_WaitInput).Serialize(m_WaitClick).Serialize(m_WaitCancel);
    archive.Serialize(m_WaitMovie).Serialize(m_WaitFrames).Serialize(m_SkipMode).Serialize(m_SlashWait);
    SerializeBlock(archive, m_State);
}

void TalkManagerData::Clear() {
    m_CgImageData.Clear();
    m_MessageData.Clear();
    m_SoundData.Clear();
    m_SelectionData.Clear();
    m_CommentData.Clear();
    m_ScriptName.clear();
    m_CommandKey = 0;
    m_WaitAbsolute = false;
    m_WaitInput = false;
    m_WaitClick = false;
    m_WaitCancel = false;
    m_WaitMovie = false;
    m_WaitFrames = 0;
    m_SlashWait = false;
    m_SkipMode = false;
    std::fill(std::begin(m_State), std::end(m_State), 0);
}

} // namespace QuonGameSDK4th::GameLibrary
