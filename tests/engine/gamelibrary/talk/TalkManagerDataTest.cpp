// The talk save records: defaults, the place and width of every field, round trips, the comment list's copy
// rule, clearing, short or damaged streams, and the blocks of values.
#include "engine/gamelibrary/talk/TalkManagerData.h"

#include "engine/gamelibrary/talk/SaveList.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::File::CArchive;
using Base::File::IArchive;
using Base::File::ISerialize;
using Bytes = std::vector<unsigned char>;
using GraphicsData = TalkCgImageManagerData::GraphicsData;
using SOUND_DATA = TalkSoundManagerData::SOUND_DATA;
using CommentData = CommentManagerData::CommentData;

// Writes a record into a fresh storing archive and returns its bytes, which is how these tests
// compare records: two are equal if their streams are. The parameter is not const because the same
// Serialize also reads, so a temporary cannot be passed directly.
Bytes Stream(ISerialize& record) {
    CArchive archive(true);
    record.Serialize(archive);
    return archive.GetBuffer();
}

// Reads the record from the bytes; returns the bytes the record took.
uint32_t Read(ISerialize& record, const Bytes& bytes) {
    // The archive is created for storing so that its buffer can be filled by hand, then switched
    // to loading. The returned position lets a caller check that a record consumed its whole
    // stream and nothing more.
    CArchive archive(true);
    archive.GetBuffer() = bytes;
    archive.SetStoring(false);
    record.Serialize(archive);
    return archive.GetPosition();
}

// Values whose every byte differs from the defaults' (0, 1.0, 256, identity) and from each other's.
constexpr int32_t kInt = 0x01020304;
constexpr uint32_t kUnsigned = 0x05060708;
float PatternFloat() {
    float value;
    // The bits are copied, not converted, so the four stored bytes are known exactly and each of
    // them differs from the bytes of 0.0 and 1.0.
    const uint32_t bits = 0x090A0B0C;
    std::memcpy(&value, &bits, 4);
    return value;
}
double PatternDouble() {
    double value;
    const uint64_t bits = 0x0D0E0F1011121314;
    std::memcpy(&value, &bits, 8);
    return value;
}
const Base::Math::Point kPair{0x15161718, 0x191A1B1C};

// One field of a record's stream, in stream order: its width in bytes (0 for a string) and how to change it.
template <class Record>
struct Field {
    const char* name;
    uint32_t width;
    // Left empty for bytes that are only counted, such as a run of fields tested elsewhere. The
    // width still moves the place of the fields that follow.
    std::function<void(Record&)> change;
};

// Changing each field must change exactly the bytes at its place: fixed fields every byte of their width, a
// string its length and the bytes that follow it.
template <class Record>
void ExpectLayout(const std::vector<Field<Record>>& fields, uint32_t expectedSize) {
    // Each field is changed in a new default record and the two streams are compared at the offset
    // summed from the widths before it. A field moved, widened or left out of Serialize therefore
    // fails under its own name.
    Record record;
    const Bytes base = Stream(record);
    uint32_t offset = 0;
    for (const Field<Record>& field : fields) {
        SCOPED_TRACE(field.name);
        Record changed;
        if (field.change) {
            field.change(changed);
            const Bytes bytes = Stream(changed);
            if (field.width == 0) {
                Bytes expected(base.begin(), base.begin() + offset);
                // A string is stored as a four-byte length, lowest byte first, and its characters.
                // The default's four zero bytes become 1, 0, 0, 0, 'Q', and what follows moves
                // back by one byte unchanged.
                expected.insert(expected.end(), {1, 0, 0, 0, 'Q'});
                expected.insert(expected.end(), base.begin() + offset + 4, base.end());
                EXPECT_EQ(bytes, expected);
            } else {
                // Equal sizes are asserted, not merely expected, because the loop below indexes
                // both streams with the same counter.
                ASSERT_EQ(bytes.size(), base.size());
                for (uint32_t i = 0; i < bytes.size(); ++i) {
                    const bool inside = i >= offset && i < offset + field.width;
                    // Checked in both directions: a byte inside the field must differ and a byte
                    // outside must not. This is why the pattern values may not share a byte with
                    // the defaults at the same place.
                    EXPECT_EQ(bytes[i] != base[i], inside) << "byte " << i << " at field offset " << offset;
                }
            }
        }
        // An empty string still takes the four bytes of its length.
        offset += field.width == 0 ? 4 : field.width;
    }
    // Both sums are needed: the first checks that the table is complete, the second that the
    // record writes no bytes the table does not name.
    EXPECT_EQ(offset, expectedSize);
    EXPECT_EQ(base.size(), expectedSize);
}

// The array is taken by reference so that its length is deduced. The element type must match the
// value exactly, as both take part in the deduction.
template <class T, size_t N>
void Fill(T (&values)[N], T value) {
    for (T& each : values) {
        each = value;
    }
}

TEST(TalkManagerData, GraphicsDataFieldsHaveTheirPlacesAndWidths) {
    using F = Field<GraphicsData>;
    const float f = PatternFloat();
    const std::vector<F> fields = {
        {"1 reserved block", 40, [](GraphicsData& d) { Fill(d.m_Reserved, kInt); }},
        {"2 in use", 1, [](GraphicsData& d) { d.m_Valid = true; }},
        {"3 shown", 1, [](GraphicsData& d) { d.m_Show = true; }},
        {"4 layer number", 4, [](GraphicsData& d) { d.m_LayerNo = kInt; }},
        {"5 type code", 4, [](GraphicsData& d) { d.m_Type = kInt; }},
        {"6 file name", 0, [](GraphicsData& d) { d.m_FileName = "Q"; }},
        {"7 cell count", 4, [](GraphicsData& d) { d.m_CellCount = kInt; }},
        {"8 frames per cell", 4, [](GraphicsData& d) { d.m_CellFrames = kInt; }},
        {"9 animation flag", 1, [](GraphicsData& d) { d.m_AnimeFlag = true; }},
        {"10 blend mode", 4, [](GraphicsData& d) { d.m_BlendMode = kInt; }},
        {"11 colour", 4, [](GraphicsData& d) { d.m_Color = kUnsigned; }},
        {"12 width and height", 8, [](GraphicsData& d) { d.m_Size = kPair; }},
        {"13 kind 14 uint32", 4, [](GraphicsData& d) { d.m_TextParam1 = kUnsigned; }},
        {"14 kind 14 int32", 4, [](GraphicsData& d) { d.m_TextParam2 = kInt; }},
        {"15 kind 14 int32", 4, [](GraphicsData& d) { d.m_TextParam3 = kInt; }},
        {"16 reserved pair", 8, [](GraphicsData& d) { d.m_ReservedPair = kPair; }},
        {"17 kind 11", 4, [](GraphicsData& d) { d.m_AuraParam = kInt; }},
        {"18 kind 6 speed", 4, [f](GraphicsData& d) { d.m_ScrollSpeedX = f; }},
        {"19 kind 7 speed", 4, [f](GraphicsData& d) { d.m_ScrollSpeedY = f; }},
        {"20 particle kind", 4, [](GraphicsData& d) { d.m_ParticleKind = kInt; }},
        {"21 first texture", 0, [](GraphicsData& d) { d.m_ParticleInfo.m_TextureFileName[0] = "Q"; }},
        {"21 textures 2-4", 12, nullptr},
        {"21 last texture", 0, [](GraphicsData& d) { d.m_ParticleInfo.m_TextureFileName[4] = "Q"; }},
        {"21 leading floats", 8, [f](GraphicsData& d) { Fill(d.m_ParticleInfo.m_Scaled, f); }},
        {"21 int32", 12, [](GraphicsData& d) { Fill(d.m_ParticleInfo.m_Values, kInt); }},
        {"21 trailing floats", 8, [f](GraphicsData& d) { Fill(d.m_ParticleInfo.m_Floats, f); }},
        {"22 extra transform", 64,
         [f](GraphicsData& d) {
             // Fill takes one row at a time, so a 4x4 matrix needs four calls; the 16 floats make
             // the 64 bytes of the field.
             Fill(d.m_Matrix.m[0], f), Fill(d.m_Matrix.m[1], f), Fill(d.m_Matrix.m[2], f),
                 Fill(d.m_Matrix.m[3], f);
         }},
        {"23 kind 8", 12, [](GraphicsData& d) { Fill(d.m_SandParams, kInt); }},
        {"24 kind 9", 12, [](GraphicsData& d) { Fill(d.m_RainParams, kInt); }},
        {"25 kind 10 1-3", 12, [](GraphicsData& d) { Fill(d.m_RainExParams, kInt); }},
        {"26 kind 10 4-5", 8, [](GraphicsData& d) { d.m_RainExParams45 = kPair; }},
        {"27 position", 8, [](GraphicsData& d) { d.m_Pos = kPair; }},
        {"28 rotation", 4, [](GraphicsData& d) { d.m_RotateAngle = kInt; }},
        {"29 rotation centre", 8, [](GraphicsData& d) { d.m_RotateCenter = kPair; }},
        {"30 scale x", 4, [f](GraphicsData& d) { d.m_ScaleX = f; }},
        {"31 scale y", 4, [f](GraphicsData& d) { d.m_ScaleY = f; }},
        {"32 scale centre", 8, [](GraphicsData& d) { d.m_ScaleCenter = kPair; }},
        {"33 alpha", 4, [](GraphicsData& d) { d.m_Alpha = kInt; }},
        {"34 blur on", 1, [](GraphicsData& d) { d.m_Blur = true; }},
        {"35 blur", 4, [](GraphicsData& d) { d.m_BlurValue = kInt; }},
        {"36 show motion kind", 4, [](GraphicsData& d) { d.m_ShowMotionKind = kInt; }},
        {"37 show motion frames", 4, [](GraphicsData& d) { d.m_ShowMotionFrames = kInt; }},
        {"38 hide motion kind", 4, [](GraphicsData& d) { d.m_HideMotionKind = kInt; }},
        {"39 hide motion frames", 4, [](GraphicsData& d) { d.m_HideMotionFrames = kInt; }},
        {"40 wave on", 1, [](GraphicsData& d) { d.m_Wave = true; }},
        {"41 wave 1", 4, [](GraphicsData& d) { d.m_WaveParam[0] = kInt; }},
        {"42 wave 2", 4, [](GraphicsData& d) { d.m_WaveParam[1] = kInt; }},
        {"43 wave 3", 4, [](GraphicsData& d) { d.m_WaveParam[2] = kInt; }},
        {"44 motion playing", 1, [](GraphicsData& d) { d.m_MotionPlaying = true; }},
        {"45 motion loops", 1, [](GraphicsData& d) { d.m_MotionLoop = true; }},
        {"46 motion frame", 4, [](GraphicsData& d) { d.m_MotionFrame = kInt; }},
        {"47 motion script", 0, [](GraphicsData& d) { d.m_MotionFileName = "Q"; }},
        {"48 base position", 8, [](GraphicsData& d) { d.m_BasePos = kPair; }},
        {"49 base alpha", 4, [](GraphicsData& d) { d.m_BaseAlpha = kInt; }},
        {"50 base blur", 4, [](GraphicsData& d) { d.m_BaseBlur = kInt; }},
        {"51 base scale x", 4, [f](GraphicsData& d) { d.m_BaseScaleX = f; }},
        {"52 base scale y", 4, [f](GraphicsData& d) { d.m_BaseScaleY = f; }},
        {"53 base scale centre", 8, [](GraphicsData& d) { d.m_BaseScaleCenter = kPair; }},
        {"54 base rotation", 4, [](GraphicsData& d) { d.m_BaseRotateAngle = kInt; }},
        {"55 base rotation centre", 8, [](GraphicsData& d) { d.m_BaseRotateCenter = kPair; }},
        {"56 kind 12", 12, [](GraphicsData& d) { Fill(d.m_ZangekiParams, kInt); }},
        {"57 position as restored", 8, [](GraphicsData& d) { d.m_RestorePos = kPair; }},
        {"58 kind 13", 4, [](GraphicsData& d) { d.m_MovieParam = kInt; }},
        {"59 reserved bool", 1, [](GraphicsData& d) { d.m_ReservedFlag = true; }},
        {"60 reserved double", 8, [](GraphicsData& d) { d.m_ReservedDouble = PatternDouble(); }},
        {"61 reserved int32", 4, [](GraphicsData& d) { d.m_ReservedInt = kInt; }},
        {"62 base position z", 4, [](GraphicsData& d) { d.m_BasePosZ = kInt; }},
    };
    ExpectLayout(fields, 440);
    // This is the size with all strings empty, the smallest a stored layer can be. A loader can
    // divide the bytes left by it to limit a damaged layer count.
    EXPECT_EQ(GraphicsData::kMinimumBytes, 440u);
}

TEST(TalkManagerData, SmallRecordsFieldsHaveTheirPlacesAndWidths) {
    ExpectLayout<MSG_INFO>({{"voice type", 4, [](MSG_INFO& m) { m.m_VoiceType = kInt; }},
                            {"speaker", 0, [](MSG_INFO& m) { m.m_Name = "Q"; }},
                            {"text", 0, [](MSG_INFO& m) { m.m_Text = "Q"; }},
                            {"voice file", 0, [](MSG_INFO& m) { m.m_VoiceFileName = "Q"; }},
                            {"voice volume", 4, [](MSG_INFO& m) { m.m_VoiceVolume = kInt; }},
                            {"voice pan", 4, [](MSG_INFO& m) { m.m_VoicePan = kInt; }}},
                           24);
    EXPECT_EQ(MSG_INFO::kMinimumBytes, 24u);

    // The sum is 2 flags, the 24 bytes of the embedded message and 8 fields of 4 bytes, together
    // 58. The log count comes last and the logged messages follow it, so it stands at offset 54.
    ExpectLayout<TalkMessageManagerData>(
        {{"window shown", 1, [](TalkMessageManagerData& m) { m.m_WindowShow = true; }},
         {"text shown in full", 1, [](TalkMessageManagerData& m) { m.m_TextShowAll = true; }},
         {"message voice type", 4, [](TalkMessageManagerData& m) { m.m_Message.m_VoiceType = kInt; }},
         {"message strings", 12, nullptr},
         {"message volume and pan", 8,
          [](TalkMessageManagerData& m) {
              m.m_Message.m_VoiceVolume = kInt;
              m.m_Message.m_VoicePan = kInt;
          }},
         {"show delay", 4, [](TalkMessageManagerData& m) { m.m_ShowDelay = kInt; }},
         {"hide delay", 4, [](TalkMessageManagerData& m) { m.m_HideDelay = kInt; }},
         {"show motion kind", 4, [](TalkMessageManagerData& m) { m.m_ShowMotionKind = kInt; }},
         {"show motion time", 4, [](TalkMessageManagerData& m) { m.m_ShowMotionTime = kInt; }},
         {"hide motion kind", 4, [](TalkMessageManagerData& m) { m.m_HideMotionKind = kInt; }},
         {"hide motion time", 4, [](TalkMessageManagerData& m) { m.m_HideMotionTime = kInt; }},
         {"log capacity", 4, [](TalkMessageManagerData& m) { m.m_LogCapacity = kInt; }},
         {"log count", 4, nullptr}},
        58);

    ExpectLayout<SOUND_DATA>({{"endless", 1, [](SOUND_DATA& s) { s.m_Loop = true; }},
                              {"file", 0, [](SOUND_DATA& s) { s.m_FileName = "Q"; }},
                              {"volume", 4, [](SOUND_DATA& s) { s.m_Volume = kInt; }},
                              {"pan", 4, [](SOUND_DATA& s) { s.m_Pan = kInt; }},
                              {"position", 8, [](SOUND_DATA& s) { s.m_Position = PatternDouble(); }},
                              {"faded out", 1, [](SOUND_DATA& s) { s.m_FadedOut = true; }}},
                             22);

    // 150 channels always, kind-major: channel 0 of kind 1 follows the 30 channels of kind 0.
    ExpectLayout<TalkSoundManagerData>(
        {{"kind 0", 30 * 22, nullptr},
         {"kind 1 channel 0 endless", 1, [](TalkSoundManagerData& s) { s.m_Sound[1][0].m_Loop = true; }},
         {"rest", 120 * 22 - 1, nullptr}},
        3300);

    // The names have a fixed count of 20, stored whatever the choice count says: 1 + 4 + 20 * 4 =
    // 85. The first and last name are changed to pin both ends of the run.
    std::vector<Field<TalkSelectionManagerData>> selection = {
        {"shown", 1, [](TalkSelectionManagerData& s) { s.m_Show = true; }},
        {"count", 4, [](TalkSelectionManagerData& s) { s.m_Count = kInt; }},
        {"name 0", 0, [](TalkSelectionManagerData& s) { s.m_Names[0] = "Q"; }},
        {"names 1-18", 18 * 4, nullptr},
        {"name 19", 0, [](TalkSelectionManagerData& s) { s.m_Names[19] = "Q"; }}};
    ExpectLayout(selection, 85);

    ExpectLayout<CommentManagerData>({{"comment count", 4, nullptr},
                                      {"file", 0, [](CommentManagerData& c) { c.m_FileName = "Q"; }},
                                      {"block", 4, [](CommentManagerData& c) { c.m_Block = kInt; }},
                                      {"second name", 0, [](CommentManagerData& c) { c.m_SecondName = "Q"; }},
                                      {"on", 1, [](CommentManagerData& c) { c.m_On = true; }}},
                                     17);
    ExpectLayout<CommentData>({{"text", 0, [](CommentData& c) { c.m_Text = "Q"; }},
                               {"uint32", 4, [](CommentData& c) { c.m_Param1 = kUnsigned; }},
                               {"uint32", 4, [](CommentData& c) { c.m_Param2 = kUnsigned; }},
                               {"int32", 4, [](CommentData& c) { c.m_Param3 = kInt; }},
                               {"int32", 4, [](CommentData& c) { c.m_Param4 = kInt; }}},
                              20);
    EXPECT_EQ(CommentData::kMinimumBytes, 20u);

    ExpectLayout<TalkCgImageManagerData>(
        {{"layer count", 4, nullptr},
         {"shake on", 1, [](TalkCgImageManagerData& c) { c.m_Shake = true; }},
         {"shake kind", 4, [](TalkCgImageManagerData& c) { c.m_ShakeKind = kInt; }},
         {"motion blur on", 1, [](TalkCgImageManagerData& c) { c.m_MotionBlur = true; }},
         {"motion blur", 4, [](TalkCgImageManagerData& c) { c.m_MotionBlurLevel = kInt; }},
         {"shake amplitude", 4, [](TalkCgImageManagerData& c) { c.m_ShakeAmplitude = kInt; }}},
        18);
}

TEST(TalkManagerData, OwnFieldsFollowTheSubRecordsWithSkipModeBeforeSlashWait) {
    using F = Field<TalkManagerData>;
    // The five sub-records take 3478 bytes when empty and the own fields 819, of which the 200
    // state words are 800. Skip mode and slash wait are both one byte, so only changing them
    // separately reveals their order.
    ExpectLayout<TalkManagerData>(
        {F{"1-5 sub-records", 18 + 58 + 3300 + 85 + 17, nullptr},
         F{"6 script", 0, [](TalkManagerData& t) { t.m_ScriptName = "Q"; }},
         F{"7 command key", 4, [](TalkManagerData& t) { t.m_CommandKey = kUnsigned; }},
         F{"8 absolute wait", 1, [](TalkManagerData& t) { t.m_WaitAbsolute = true; }},
         F{"9 input wait", 1, [](TalkManagerData& t) { t.m_WaitInput = true; }},
         F{"10 click ends", 1, [](TalkManagerData& t) { t.m_WaitClick = true; }},
         F{"11 cancel ends", 1, [](TalkManagerData& t) { t.m_WaitCancel = true; }},
         F{"12 movie ends", 1, [](TalkManagerData& t) { t.m_WaitMovie = true; }},
         F{"13 frames left", 4, [](TalkManagerData& t) { t.m_WaitFrames = kInt; }},
         F{"14 skip mode", 1, [](TalkManagerData& t) { t.m_SkipMode = true; }},
         F{"15 slash wait", 1, [](TalkManagerData& t) { t.m_SlashWait = true; }},
         F{"16 state word 0", 4, [](TalkManagerData& t) { t.m_State[0] = kInt; }},
         F{"16 state words 1-198", 198 * 4, nullptr},
         F{"16 state word 199", 4, [](TalkManagerData& t) { t.m_State[199] = kInt; }}},
        4297);
}

TEST(TalkManagerData, DefaultRecordReadsBackAsItWasWritten) {
    TalkManagerData record;
    const Bytes bytes = Stream(record);
    TalkManagerData loaded;
    // A value other than the default is put in first, so that finding 60 again proves the field
    // was read and not merely left alone.
    loaded.m_MessageData.m_LogCapacity = 5;
    EXPECT_EQ(Read(loaded, bytes), bytes.size());
    EXPECT_EQ(Stream(loaded), bytes);
    EXPECT_EQ(loaded.m_MessageData.m_LogCapacity, 60);

    GraphicsData layer;
    // Alpha 256, scale 1 and the identity matrix are the defaults that are not zero, so an
    // all-zero record is not the same as a default one.
    EXPECT_EQ(layer.m_Alpha, 256);
    EXPECT_EQ(layer.m_BaseAlpha, 256);
    EXPECT_EQ(layer.m_ScaleX, 1.0f);
    EXPECT_EQ(layer.m_BaseScaleY, 1.0f);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(layer.m_Matrix.m[row][column], row == column ? 1.0f : 0.0f);
        }
    }
    GraphicsData again;
    Read(again, Stream(layer));
    EXPECT_EQ(Stream(again), Stream(layer));
}

// A record with every part filled: two layers, a log of three, sounds, choices, comments and the own fields.
TalkManagerData Populated() {
    TalkManagerData record;
    for (int layer : {10, 20}) {
        GraphicsData& data = record.m_CgImageData.m_GraphicsDataList.emplace_back();
        data.m_Valid = true;
        data.m_LayerNo = layer;
        data.m_Type = 15;
        // The name holds a two-byte sequence whose second byte equals a backslash. It has to come
        // back byte for byte, without being taken for a path separator.
        data.m_FileName = "cg\\\x83\x5C.bmp";
        data.m_ParticleInfo.m_TextureFileName[2] = "p.bmp";
        data.m_ParticleInfo.m_Floats[1] = 2.5f;
        data.m_Matrix.m[3][0] = 7.0f;
        // The second layer gets y = -20, which the round-trip test looks for to see that the
        // layers keep their order.
        data.m_RestorePos = {layer, -layer};
        data.m_ReservedDouble = 0.125;
        data.m_Reserved[9] = -3;
    }
    record.m_CgImageData.m_ShakeKind = 8;
    record.m_MessageData.m_WindowShow = true;
    record.m_MessageData.m_Message.m_Text = "text";
    record.m_MessageData.m_HideMotionTime = 12;
    for (const char* text : {"one", "two", "three"}) {
        MSG_INFO info;
        info.m_Text = text;
        info.m_VoicePan = -100;
        // PushLog puts the newest message in front, so the log reads "three", "two", "one" from
        // index 0.
        record.m_MessageData.PushLog(info);
    }
    record.m_SoundData.m_Sound[4][29] = {};
    // The last channel of the last kind is used, so an array read too short or in the wrong order
    // would lose this sound.
    record.m_SoundData.m_Sound[4][29].m_FileName = "voice\\a.ogg";
    record.m_SoundData.m_Sound[4][29].m_Position = 1.5;
    record.m_SelectionData.m_Count = 2;
    record.m_SelectionData.m_Names[1] = "choice";
    record.m_CommentData.m_CommentDataList.push_back({});
    record.m_CommentData.m_CommentDataList.back().m_Text = "comment";
    record.m_CommentData.m_CommentDataList.back().m_Param2 = 9;
    record.m_CommentData.m_FileName = "comment.txt";
    record.m_CommentData.m_Block = 4;
    record.m_CommentData.m_SecondName = "second";
    record.m_CommentData.m_On = true;
    record.m_ScriptName = "scr\\a.bin";
    // A key above the range of a signed 32-bit number, so a change of sign on the way would show.
    record.m_CommandKey = 0xFFFFFFFE;
    record.m_WaitMovie = true;
    record.m_WaitFrames = -1;
    record.m_SkipMode = true;
    record.m_State[TalkManagerData::kStateLogScroll] = 3;
    record.m_State[199] = 1;
    return record;
}

TEST(TalkManagerData, PopulatedRecordsRoundTrip) {
    TalkManagerData record = Populated();
    const Bytes bytes = Stream(record);
    TalkManagerData loaded;
    loaded.m_CgImageData.m_GraphicsDataList.emplace_back(); // replaced, not added to
    EXPECT_EQ(Read(loaded, bytes), bytes.size());
    EXPECT_EQ(Stream(loaded), bytes);
    ASSERT_EQ(loaded.m_CgImageData.m_GraphicsDataList.size(), 2u);
    EXPECT_EQ(loaded.m_CgImageData.m_GraphicsDataList.back().m_RestorePos.y, -20);
    EXPECT_EQ(loaded.m_CgImageData.m_GraphicsDataList.back().m_FileName, "cg\\\x83\x5C.bmp");
    ASSERT_EQ(loaded.m_MessageData.m_Log.size(), 3u);
    EXPECT_EQ(loaded.m_MessageData.m_Log.front().m_Text, "three");
    EXPECT_EQ(loaded.m_SoundData.m_Sound[4][29].m_Position, 1.5);
    ASSERT_EQ(loaded.m_CommentData.m_CommentDataList.size(), 1u); // the stream carries what it holds
    EXPECT_EQ(loaded.m_CommentData.m_CommentDataList.front().m_Param2, 9u);
    EXPECT_EQ(loaded.m_CommandKey, 0xFFFFFFFEu);
    // Populated() set this word through kStateLogScroll; reading it as index 1 pins the constant's
    // value, which saved streams depend on.
    EXPECT_EQ(loaded.m_State[1], 3);
}

TEST(TalkManagerData, CopiesLeaveTheCommentListBehind) {
    const TalkManagerData record = Populated();
    TalkManagerData copy(record);
    EXPECT_TRUE(copy.m_CommentData.m_CommentDataList.empty());
    EXPECT_EQ(copy.m_CommentData.m_FileName, "comment.txt");
    EXPECT_EQ(copy.m_CommentData.m_Block, 4);
    EXPECT_EQ(copy.m_CommentData.m_SecondName, "second");
    EXPECT_TRUE(copy.m_CommentData.m_On);
    // Everything else is copied, lists element by element.
    TalkManagerData withoutComments = record;
    withoutComments.m_CommentData.m_CommentDataList.clear();
    EXPECT_EQ(Stream(copy), Stream(withoutComments));

    TalkManagerData target;
    // Two entries are placed in the target so that assignment can be told apart from clearing: the
    // target's list must be neither replaced by the source's single entry nor emptied.
    target.m_CommentData.m_CommentDataList.resize(2);
    target = record;
    EXPECT_EQ(target.m_CommentData.m_CommentDataList.size(), 2u); // its own list stays
    EXPECT_EQ(target.m_CommentData.m_Block, 4);

    // The comment record copied on its own takes its list.
    CommentManagerData comments = record.m_CommentData;
    EXPECT_EQ(comments.m_CommentDataList.size(), 1u);
}

TEST(TalkManagerData, ClearRestoresEveryDefault) {
    TalkManagerData record = Populated();
    // The populated layers keep the default alpha; changing one makes sure clearing does not
    // depend on the values Populated() happens to set.
    record.m_CgImageData.m_GraphicsDataList.front().m_Alpha = 3;
    record.Clear();
    TalkManagerData fresh;
    EXPECT_EQ(Stream(record), Stream(fresh));

    // The member is copied out by value because the temporary record it sits in is gone at the end
    // of this statement. Cleared, it streams as zeros only: five empty names and zero numbers.
    ParticleInitializeInfo info = Populated().m_CgImageData.m_GraphicsDataList.front().m_ParticleInfo;
    info.Clear();
    EXPECT_EQ(Stream(info), Bytes(ParticleInitializeInfo::kMinimumBytes, 0));
}

TEST(TalkManagerData, LogKeepsTheNewestUpToItsCapacity) {
    TalkMessageManagerData messages;
    messages.m_LogCapacity = 2;
    for (const char* text : {"a", "b", "c"}) {
        MSG_INFO info;
        info.m_Text = text;
        messages.PushLog(info);
    }
    ASSERT_EQ(messages.m_Log.size(), 2u);
    EXPECT_EQ(messages.m_Log[0].m_Text, "c");
    EXPECT_EQ(messages.m_Log[1].m_Text, "b");
    // Lowering the capacity takes effect at the next push, which trims the log to the new size. At
    // 0 even the message just pushed is dropped.
    messages.m_LogCapacity = 0;
    messages.PushLog(MSG_INFO());
    EXPECT_TRUE(messages.m_Log.empty());
}

TEST(TalkManagerData, ShortStreamsReadZerosNotDefaults) {
    // Cut inside the second logged message: the missing messages read as cleared ones.
    TalkMessageManagerData messages;
    for (const char* text : {"one", "two", "three"}) {
        MSG_INFO info;
        info.m_VoiceType = 7;
        info.m_Text = text;
        messages.PushLog(info);
    }
    Bytes bytes = Stream(messages);
    // 58 bytes of fixed fields, the newest message "three" with 24 + 5 bytes, then 10 bytes of
    // "two". Those 10 hold its voice type, the length of its empty speaker and half the length of
    // its text, so the type reads as 7 and the text as empty.
    bytes.resize(58 + (24 + 5) + 10);
    TalkMessageManagerData loaded;
    Read(loaded, bytes);
    EXPECT_EQ(loaded.m_LogCapacity, 60);
    // The count of 3 lies before the cut, so three entries are made even though the stream cannot
    // fill the last one.
    ASSERT_EQ(loaded.m_Log.size(), 3u);
    EXPECT_EQ(loaded.m_Log[0].m_Text, "three");
    EXPECT_EQ(loaded.m_Log[1].m_VoiceType, 7); // read up to the cut
    EXPECT_EQ(loaded.m_Log[1].m_Text, "");
    // The record is made on the heap and dereferenced because Stream needs something it can bind a
    // non-const reference to.
    EXPECT_EQ(Stream(loaded.m_Log[2]), Stream(*std::make_unique<MSG_INFO>()));

    // A layer record from an empty stream: zeros, not its defaults.
    GraphicsData layer;
    // Reading overwrites the defaults with zeros when the stream is empty, so a caller that wants
    // defaults after a failed load has to clear the record itself.
    Read(layer, {});
    EXPECT_EQ(layer.m_Alpha, 0);
    EXPECT_EQ(layer.m_ScaleX, 0.0f);
    EXPECT_EQ(layer.m_Matrix.m[0][0], 0.0f);

    // A pair cut in its middle reads whole as zeros.
    Bytes pair = Stream(*std::make_unique<GraphicsData>());
    pair.resize(223 + 4); // into field 27, the position
    std::memcpy(pair.data() + 223, &kInt, 4);
    Read(layer, pair);
    EXPECT_EQ(layer.m_Pos.x, 0);
}

TEST(TalkManagerData, DamagedCountsReadNoMoreThanTheStreamCanHold) {
    // Builds a stream of a chosen count, valid or not, followed by tail zero bytes that stand for
    // the records.
    auto withCount = [](int32_t count, size_t tail) {
        Bytes bytes(4 + tail, 0);
        std::memcpy(bytes.data(), &count, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        int32_t count;
        size_t tail;
        size_t layers;
    };
    const Case cases[] = {
        {"negative", -5, 100, 0},
        {"far beyond a short stream", 0x7FFFFFFF, 100, 1000},
        {"far beyond a long stream", 0x7FFFFFFF, 440 * 1500 + 17, 1500},
        {"honest", 3, 440 * 3 + 17, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TalkCgImageManagerData layers;
        // The list starts with two layers, so a result of 0 for the negative count also shows that
        // reading empties what was there.
        layers.m_GraphicsDataList.resize(2);
        Read(layers, withCount(test.count, test.tail));
        EXPECT_EQ(layers.m_GraphicsDataList.size(), test.layers);
    }
    // A negative count reads nothing more: the next field follows the count.
    Bytes bytes = withCount(-1, 0);
    // The byte right after the count is the shake flag. It is read as set only if the negative
    // count made the reader consume no layers.
    bytes.push_back(1);
    TalkCgImageManagerData layers;
    Read(layers, bytes);
    EXPECT_TRUE(layers.m_Shake);

    // The message log and the comment list likewise.
    Bytes log(58, 0);
    const int32_t huge = 0x40000000;
    // Offset 54 is the log count, the last of the 58 fixed bytes. The capacity before it is zero
    // here, yet 5000 messages are read, so loading does not trim the log to its capacity.
    std::memcpy(log.data() + 54, &huge, 4);
    log.resize(log.size() + 24 * 5000);
    TalkMessageManagerData messages;
    Read(messages, log);
    EXPECT_EQ(messages.m_Log.size(), 5000u);
    CommentManagerData comments;
    // The 17 bytes cannot hold even one comment of 20, so the lower bound of 1000 decides, as it
    // does for the layers.
    Read(comments, withCount(huge, 17));
    EXPECT_EQ(comments.m_CommentDataList.size(), 1000u);
}

// Blocks move value by value or in pieces: the same bytes stored, and from a stream cut or damaged anywhere
// the same values read and the same position left.
struct SaveBlocks {
    std::vector<std::string> texts;
    std::array<int32_t, 4> numbers{};
    std::array<float, 2> floats{};
};

SaveBlocks SampleBlocks() {
    // Empty texts stand in runs before, between and after the filled ones, so that a reader taking
    // several at once has to begin and end a run at each kind of border.
    return {{"", "", "ab", "", "", "xyz", ""}, {1, -2, 0, 0x01020304}, {0.5f, -3.0f}};
}

// What was there before a read: every value differs from what the stream or its end gives.
SaveBlocks StaleBlocks() {
    return {std::vector<std::string>(7, "old"), {9, 9, 9, 9}, {9.0f, 9.0f}};
}

// The order of the three calls is the layout of the stream and must match BlocksByValue, or the
// comparison would report a difference that is not the block functions' own.
void BlocksByBlock(IArchive& archive, SaveBlocks& blocks) {
    SerializeBlock(archive, blocks.texts);
    SerializeBlock(archive, blocks.numbers);
    SerializeBlock(archive, blocks.floats);
}

void BlocksByValue(IArchive& archive, SaveBlocks& blocks) {
    for (std::string& text : blocks.texts) {
        archive.Serialize(text);
    }
    for (int32_t& number : blocks.numbers) {
        archive.Serialize(number);
    }
    for (float& value : blocks.floats) {
        archive.Serialize(value);
    }
}

// Way is one of the two functions above. Storing and loading go through the same one, so the test
// can set both ways against each other with nothing else changed.
template <class Way>
Bytes StoreBlocks(Way way) {
    CArchive archive(true);
    SaveBlocks blocks = SampleBlocks();
    way(archive, blocks);
    return archive.GetBuffer();
}

// The blocks read from the bytes, and the position the read left.
template <class Way>
std::pair<SaveBlocks, uint32_t> LoadBlocks(const Bytes& bytes, Way way) {
    CArchive archive(true);
    archive.GetBuffer() = bytes;
    archive.SetStoring(false);
    // Starting from stale values reveals an element that a read passes over: it would keep "old"
    // or 9 where the other way gives a value or zero.
    SaveBlocks blocks = StaleBlocks();
    way(archive, blocks);
    return {blocks, archive.GetPosition()};
}

TEST(TalkManagerData, BlocksStoreAndReadAsTheirValuesOneByOneDo) {
    const Bytes whole = StoreBlocks(BlocksByBlock);
    ASSERT_EQ(whole, StoreBlocks(BlocksByValue));
    // Seven lengths of 4 bytes, the 2 + 3 characters of "ab" and "xyz", four integers and two
    // floats make 57 bytes.
    ASSERT_EQ(whole.size(), 7 * 4u + 2 + 3 + 4 * 4 + 2 * 4);

    std::vector<Bytes> streams;
    // The end is included, so the cuts run from the empty stream to the whole 57 bytes and fall
    // inside lengths, characters and numbers alike.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        streams.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // A text length that runs past the end, and one byte over.
    Bytes damaged = whole;
    // Byte 8 is the low byte of the third text's length, after two empty texts of 4 bytes each.
    // The length grows from 2 to 255, far more than the 45 bytes left after it.
    damaged[8] = 0xff;
    streams.push_back(damaged);
    Bytes longer = whole;
    longer.push_back(7);
    streams.push_back(longer);

    for (const Bytes& stream : streams) {
        SCOPED_TRACE(stream.size());
        const auto [byBlock, blockPosition] = LoadBlocks(stream, BlocksByBlock);
        const auto [byValue, valuePosition] = LoadBlocks(stream, BlocksByValue);
        EXPECT_EQ(byBlock.texts, byValue.texts);
        EXPECT_EQ(byBlock.numbers, byValue.numbers);
        EXPECT_EQ(byBlock.floats, byValue.floats);
        // The position has to agree as well: after a damaged block the next field is read from
        // there, and a different place would change all that follows.
        EXPECT_EQ(blockPosition, valuePosition);
    }
    const auto [read, position] = LoadBlocks(whole, BlocksByBlock);
    // The loop only shows that both ways agree with each other; these checks add that the
    // undamaged stream gives back the values that were stored.
    EXPECT_EQ(read.texts, SampleBlocks().texts);
    EXPECT_EQ(read.numbers, SampleBlocks().numbers);
    EXPECT_EQ(position, whole.size());
}

TEST(TalkManagerData, LongRunsOfEmptyTextsReadAndStoreWhole) {
    std::vector<std::string> texts(1000);
    // One short text inside a long run of empty ones breaks the run at an arbitrary place: 600
    // empty texts before it and 399 after it. A reader that works in pieces must handle both runs
    // and the shift of 3 bytes between them.
    texts[600] = "mid";
    CArchive out(true);
    SerializeBlock(out, texts);
    ASSERT_EQ(out.GetBuffer().size(), 1000 * 4u + 3);

    std::vector<std::string> read(1000, "old");
    // The archive just written is read back without being copied; the final position check shows
    // that reading began at the start and used every byte.
    out.SetStoring(false);
    SerializeBlock(out, read);
    EXPECT_EQ(read, texts);
    EXPECT_EQ(out.GetPosition(), out.GetBuffer().size());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
