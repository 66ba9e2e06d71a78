// The vote speech bubble on the headless device and the null sound output, with frames, words and voices the
// tests make: the frame picture by size and variant, the tail directions and their pivots read back, both
// styles step by step, the clip, the voice's level and its wait, an inert bubble and the shake.
#include "game/story/SVTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/base/sound/WaveSound.h"
#include "platform/audio/Output.h"
#include "platform/system/Clock.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using QuonGameSDK4th::Base::Graphics::Graphics3D::D3DTest;
using QuonGameSDK4th::Base::Math::CRandom;
namespace Sound = QuonGameSDK4th::Base::Sound;

using CorvelTest::kBlack;
// The words picture is one flat colour whose blue of 0xF0 cannot be mistaken for a frame picture,
// as those all have a blue of 0x40.
constexpr uint32_t kWords = 0xFFF0F0F0;
constexpr uint32_t kSeed = 4242;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// A frame picture holds six of these cells side by side, 120 x 40 in all, with one cell for each
// tail direction.
constexpr int kCellWidth = 20;
constexpr int kCellHeight = 40;
constexpr int kWordsSide = 4;

// Frame picture f (size x 2 + variant), cell c.
constexpr uint32_t FrameColour(int f, int c) {
    // Red tells the picture and green the cell, so a single pixel proves which cell of which file
    // was drawn: f 0 and c 5 give 0xFF20C040. An index of 7 would make 0x100 and spill out of its
    // byte.
    return 0xFF000040u | static_cast<uint32_t>(0x20 * (f + 1)) << 16 |
           static_cast<uint32_t>(0x20 * (c + 1)) << 8;
}

// What a direction should do to the bubble: dx and dy are added to the position given to SetPos,
// and the pivot is the point that stays still while the cell is scaled. A pivot of 0 is the left
// or top edge, 1 the middle and 2 the right or bottom edge, so direction 0 swells from its bottom
// left corner.
struct Placement {
    int direction;
    int dx, dy;
    // The pivot in halves of the cell.
    int pivotX, pivotY;
};

// One entry for each direction from 0 to 5. With SetPos(640, 360), direction 0 should land at
// (860, 190) and direction 3 at (340, 430).
const Placement kPlacements[] = {
    {0, 220, -170, 0, 2}, {1, -20, -240, 1, 2}, {2, -240, -170, 2, 2},
    {3, -300, 70, 2, 0},  {4, -20, 120, 1, 0},  {5, 220, 70, 0, 0},
};

class SVTextureTest : public D3DTest {
protected:
    // The surroundings have to be ready before a test makes its bubble: the device, the fixed
    // seed, the sound manager and the pictures on disk.
    void SetUp() override {
        D3DTest::SetUp();
        Open(kWidth, kHeight);
        // The shake test predicts a bubble's random numbers from this seed, so the override has to
        // be in place before the bubble exists.
        Platform::System::SetClockSeedOverride(kSeed);
        // Selected before the sound manager starts, so that a voice moves on only when a test
        // mixes the null output itself.
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(Sound::CDirectSoundManager::Initialize(m_SoundWindow));
        // The tests pass no path for the frame pictures, so they are found under the current
        // folder, which has to be the temporary one.
        m_Here.emplace(m_Folder.Host());
        const char* const names[] = {"003", "004", "005", "006", "007", "008"};
        // Picture f stands for size f / 2 and variant f % 2: picture 3 is size 1 with the variant
        // and goes to o014_006.
        for (int f = 0; f < 6; ++f) {
            std::vector<uint32_t> texels(6 * kCellWidth * kCellHeight);
            for (int y = 0; y < kCellHeight; ++y) {
                for (int x = 0; x < 6 * kCellWidth; ++x) {
                    // The column picks the cell: x 0 to 19 is cell 0 and x 100 to 119 is cell 5.
                    texels[static_cast<size_t>(y * 6 * kCellWidth + x)] = FrameColour(f, x / kCellWidth);
                }
            }
            WriteBmp(std::string("obj/o014_") + names[f], 6 * kCellWidth, kCellHeight, texels);
        }
        m_WordsFile =
            WriteBmp("words", kWordsSide, kWordsSide, std::vector<uint32_t>(kWordsSide * kWordsSide, kWords));
    }
    // Undoes SetUp from the end towards the start. The current folder goes back first, and the
    // output and the clock seed are global, so leaving them changed would leak into the tests that
    // follow.
    void TearDown() override {
        m_Here.reset();
        Sound::CDirectSoundManager::Release(m_SoundWindow);
        Sound::WaveSoundUnmuteAll();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        Platform::System::SetClockSeedOverride(std::nullopt);
        D3DTest::TearDown();
    }
    // A voice of counting frames lasting the given seconds.
    std::string Voice(double seconds) {
        // Two channels of 16 bits make 4 bytes a frame, so half a second is 22050 frames and 88200
        // bytes.
        const uint32_t frames = static_cast<uint32_t>(seconds * 44100);
        m_Folder.Write("voice.wav", CorvelTest::Wave(2, 16, 44100, std::string(frames * 4, '\x10')));
        return m_Folder.Windows("voice.wav");
    }
    // The default voice names a file that the fixture does not write, so a test that needs sound
    // has to pass one made by Voice. A failed assertion in here ends only this helper, and the
    // calling test runs on.
    void Load(CSVTexture& bubble, int style, int direction, const std::string& voice = "none.wav",
              int frameSize = 0, bool variant = false) {
        // The voice gets the window the sound manager was started with, and gets it before Load
        // opens the file.
        bubble.GetVoice().SetHWnd(m_SoundWindow);
        ASSERT_TRUE(bubble.Load(variant, style, 3, m_WordsFile, voice, frameSize, direction, 0, 0));
    }
    // Draws one frame on a black target and keeps the pixels for At. The returned reference is to
    // m_Target, so the next call overwrites what it shows.
    const std::vector<uint32_t>& Drawn(CSVTexture& bubble, float s) {
        Platform::Gpu::Matrix identity;
        QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixIdentity(&identity);
        EXPECT_TRUE(Device()->BeginScene());
        // Black marks what the bubble left alone, as neither the words nor a frame cell is black.
        Device()->ClearTarget(kBlack);
        bubble.Draw(&identity, s);
        Device()->EndScene();
        m_Target = ReadTarget();
        return m_Target;
    }
    uint32_t At(int x, int y) const {
        // A probe outside the target reads as untouched background instead of running past the
        // vector.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
            return kBlack;
        }
        return m_Target[static_cast<size_t>(y * kWidth + x)];
    }
    static void Run(CSVTexture& bubble, int updates) {
        for (int n = 0; n < updates; ++n) {
            bubble.Update();
        }
    }

    QuonGameSDK4th::Base::HWND m_SoundWindow = reinterpret_cast<QuonGameSDK4th::Base::HWND>(0x5010);
    std::optional<CorvelTest::CurrentFolder> m_Here;
    std::string m_WordsFile;
    std::vector<uint32_t> m_Target;
};

TEST_F(SVTextureTest, TheFramePictureFollowsSizeAndVariantAndTheWordsSitAtItsCorner) {
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        CSVTexture bubble;
        // Direction 5 adds (220, 70), so SetPos(100, 100) puts the top left corner at (320, 170),
        // the base of the probes below.
        Load(bubble, CSVTexture::kFade, 5, "none.wav", f / 2, f % 2 == 1);
        bubble.SetPos(100, 100);
        // Ten updates finish the fade-in. At full alpha the pixels are the pictures' own colours,
        // with no black blended in.
        Run(bubble, 10);
        ASSERT_EQ(bubble.GetAlpha(), 255);
        Drawn(bubble, 1.0f);
        EXPECT_EQ(At(320 + 10, 170 + 30), FrameColour(f, 5));
        // The words are 4 x 4 and lie over the frame's corner: (321, 171) shows them, while (325,
        // 171) is already past their right edge.
        EXPECT_EQ(At(320 + 1, 170 + 1), kWords);
        EXPECT_EQ(At(320 + kWordsSide + 1, 170 + 1), FrameColour(f, 5));
    }
}

TEST_F(SVTextureTest, EachTailDirectionIsPlacedAndPopsAboutItsPivot) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.direction);
        CSVTexture bubble;
        Load(bubble, CSVTexture::kPop, p.direction);
        bubble.SetPos(640, 360);
        EXPECT_EQ(bubble.GetX(), 640 + p.dx);
        EXPECT_EQ(bubble.GetY(), 360 + p.dy);
        // Six updates swell the bubble past its size and the seventh sets it to exactly 1.2, which
        // turns the 20 x 40 cell into a round 24 x 48.
        Run(bubble, 7);
        ASSERT_EQ(bubble.GetStep(), 1);
        ASSERT_EQ(bubble.GetScale(), 1.2f);
        // The factor of 0.5 halves the position but not the cell, which is why the expected size
        // below is still 24 x 48.
        Drawn(bubble, 0.5f);
        // The pivot stays where it was; the cell grows from it to 24 x 48.
        const int pivotX = (640 + p.dx) / 2 + kCellWidth * p.pivotX / 2;
        // For direction 0 the halved corner is (430, 95) and the pivot its bottom left, (430,
        // 135). The grown cell then spans 430 to 454 across and 87 to 135 down.
        const int pivotY = (360 + p.dy) / 2 + kCellHeight * p.pivotY / 2;
        const int left = pivotX - 24 * p.pivotX / 2;
        const int top = pivotY - 48 * p.pivotY / 2;
        const int right = left + 24;
        const int bottom = top + 48;
        const uint32_t frame = FrameColour(0, p.direction);
        // Three corners are probed from the inside. The top left one is left out because the words
        // cover it.
        EXPECT_EQ(At(right - 2, top + 1), frame);
        EXPECT_EQ(At(left + 1, bottom - 2), frame);
        EXPECT_EQ(At(right - 2, bottom - 2), frame);
        // One probe beyond each edge shows that the cell grew to this size and no further.
        EXPECT_EQ(At(left - 2, top + 10), kBlack);
        EXPECT_EQ(At(right + 1, top + 10), kBlack);
        EXPECT_EQ(At(left + 10, top - 2), kBlack);
        EXPECT_EQ(At(left + 10, bottom + 1), kBlack);
    }
}

TEST_F(SVTextureTest, TheDrawIsClippedToTheStage) {
    CSVTexture bubble;
    Load(bubble, CSVTexture::kFade, 5);
    // Drawn from (30, 64): the clip starts at (40, 74).
    bubble.SetPos(30 - 220, 64 - 70);
    Run(bubble, 10);
    // Unclipped, the cell would cover x 30 to 49 and y 64 to 103, so the black pixels probed here
    // lie inside it and can come only from the clip. The words, at 30 to 33 by 64 to 67, are cut
    // away whole.
    Drawn(bubble, 1.0f);
    EXPECT_EQ(At(39, 80), kBlack);
    EXPECT_EQ(At(40, 80), FrameColour(0, 5));
    EXPECT_EQ(At(45, 73), kBlack);
    EXPECT_EQ(At(45, 74), FrameColour(0, 5));
}

TEST_F(SVTextureTest, TheFadeStyleFadesInHoldsFadesOutAndReleases) {
    CSVTexture bubble;
    Load(bubble, CSVTexture::kFade, 0);
    for (int k = 1; k <= 10; ++k) {
        bubble.Update();
        // The division is in whole numbers and cuts the fraction: the alphas run 25, 51, 76 and so
        // on up to 255.
        ASSERT_EQ(bubble.GetAlpha(), 255 * k / 10);
        ASSERT_EQ(bubble.GetStep(), 0);
    }
    // Reaching full alpha does not change the step. It takes one more update, and the same holds
    // at the end of the hold and of the fade-out.
    bubble.Update();
    EXPECT_EQ(bubble.GetStep(), 1);
    // The hold lasts 120 updates when no voice is playing, and update 121 starts the fade-out.
    Run(bubble, 120);
    EXPECT_EQ(bubble.GetStep(), 1);
    bubble.Update();
    EXPECT_EQ(bubble.GetStep(), 2);
    for (int k = 1; k <= 10; ++k) {
        bubble.Update();
        ASSERT_EQ(bubble.GetAlpha(), 255 - 255 * k / 10);
        // At k 10 the alpha is already 0, yet the bubble still holds its pictures until the next
        // update releases them.
        ASSERT_FALSE(bubble.IsEmpty());
    }
    bubble.Update();
    EXPECT_EQ(bubble.GetStep(), 3);
    EXPECT_TRUE(bubble.IsEmpty());
    // Updates after the release are harmless and leave the step at 3.
    Run(bubble, 5);
    EXPECT_EQ(bubble.GetStep(), 3);
}

TEST_F(SVTextureTest, ThePopStyleSwellsSettlesHoldsAndShrinksAwayInSinglePrecision) {
    CSVTexture bubble;
    Load(bubble, CSVTexture::kPop, 0);
    EXPECT_EQ(bubble.GetScale(), 0.5f);
    float scale = 0.5f;
    for (int k = 1; k <= 6; ++k) {
        // The expected scale is added up in float just as the bubble does it, since 0.5f + 0.14f *
        // k could round differently and fail the exact comparison.
        scale += 0.14f;
        bubble.Update();
        ASSERT_EQ(bubble.GetScale(), scale) << k;
        ASSERT_EQ(bubble.GetStep(), 0);
    }
    EXPECT_NEAR(bubble.GetScale(), 1.34f, 1e-5f);
    EXPECT_EQ(bubble.GetAlpha(), 255);
    bubble.Update();
    EXPECT_EQ(bubble.GetScale(), 1.2f);
    EXPECT_EQ(bubble.GetStep(), 1);
    scale = 1.2f;
    // Whether the fourth subtraction ends at 1 or just above it depends on rounding, so the loop
    // follows the value instead of counting updates.
    while (scale > 1.0f) {
        scale -= 0.05f;
        bubble.Update();
        ASSERT_EQ(bubble.GetScale(), scale);
        ASSERT_EQ(bubble.GetStep(), 1);
    }
    // The value may have slipped below 1 by now, and this update sets it back to exactly 1.0
    // before the hold.
    bubble.Update();
    EXPECT_EQ(bubble.GetScale(), 1.0f);
    EXPECT_EQ(bubble.GetStep(), 2);
    Run(bubble, 120);
    EXPECT_EQ(bubble.GetStep(), 2);
    bubble.Update();
    EXPECT_EQ(bubble.GetStep(), 3);
    scale = 1.0f;
    int shrinks = 0;
    while (!bubble.IsEmpty()) {
        // Stops the test if the bubble never empties.
        ASSERT_LT(shrinks, 40);
        // Read before the update, because the update that finds both conditions met releases the
        // bubble and takes no further 0.05 off the scale. A small scale alone or a zero alpha
        // alone is not enough to end it.
        const bool ending = bubble.GetAlpha() == 0 && bubble.GetScale() <= 0.5f;
        bubble.Update();
        if (!ending) {
            scale -= 0.05f;
            ++shrinks;
            ASSERT_EQ(bubble.GetScale(), scale);
        }
    }
    EXPECT_EQ(bubble.GetStep(), 4);
    EXPECT_LE(scale, 0.5f);
    EXPECT_GE(shrinks, 10);
}

TEST_F(SVTextureTest, ALongVoiceKeepsTheBubbleUntilItEndsAtTheFactorsLevel) {
    CSVTexture bubble;
    // Set before Load, since the level is checked straight after it: a factor of 0.5 gives 500 on
    // a scale of 1000.
    bubble.m_VoiceVolume = 0.5f;
    Load(bubble, CSVTexture::kFade, 0, Voice(0.5));
    EXPECT_EQ(bubble.GetVoice().GetVolumeLevel(), 500);
    // Ten updates fade in and the eleventh enters the hold, where the voice has to be playing.
    Run(bubble, 11);
    ASSERT_EQ(bubble.GetStep(), 1);
    ASSERT_TRUE(bubble.GetVoice().IsPlay());
    // The null output has not moved: the voice is still playing long after the 120 updates.
    Run(bubble, 300);
    EXPECT_EQ(bubble.GetStep(), 1);
    // Mixes 26460 frames, more than the 22050 of the voice, so that it runs out.
    Platform::Audio::MixNullOutput(static_cast<uint32_t>(0.6 * 44100));
    // Gives the voice up to about 5 seconds to report its end, looking every 5 milliseconds.
    for (int waited = 0; waited < 5000 && bubble.GetVoice().IsPlay(); waited += 5) {
        usleep(5 * 1000);
    }
    ASSERT_FALSE(bubble.GetVoice().IsPlay());
    // The 120 updates are long past, so the first update after the voice ends starts the fade-out.
    bubble.Update();
    EXPECT_EQ(bubble.GetStep(), 2);
}

TEST_F(SVTextureTest, AMissingFramePictureMakesTheBubbleInert) {
    // Size 0 without the variant uses this picture. Load still returns true without it, so the
    // caller learns nothing from the result.
    std::filesystem::remove(m_Folder.Host() / "obj/o014_003.bmp");
    CSVTexture bubble;
    Load(bubble, CSVTexture::kFade, 0, Voice(0.5));
    bubble.SetPos(640, 360);
    bubble.m_Shake = 1;
    bubble.m_ShakeFrames = 3;
    // Forty updates would carry a working bubble through its fade-in and into the hold. Here the
    // step, the voice and the shake count all have to stay as they were.
    Run(bubble, 40);
    EXPECT_EQ(bubble.GetStep(), 0);
    EXPECT_FALSE(bubble.GetVoice().IsPlay());
    EXPECT_EQ(bubble.m_ShakeFrames, 3);
    const std::vector<uint32_t>& target = Drawn(bubble, 0.5f);
    EXPECT_EQ(std::count(target.begin(), target.end(), kBlack), static_cast<long>(target.size()));
}

TEST_F(SVTextureTest, AShakeMovesTheBubbleByItsOwnNumbersAndCountsDown) {
    // A second generator with the same seed foretells the offsets, each from 0 to 4. The order
    // matters: the first number moves x and the second y. It also means that loading and updating
    // must use up no numbers before the draw.
    CRandom reference;
    reference.SetSeed(kSeed);
    const int dx = static_cast<int>(reference.GenRand() % 5);
    const int dy = static_cast<int>(reference.GenRand() % 5);
    CSVTexture bubble;
    Load(bubble, CSVTexture::kFade, 5);
    bubble.SetPos(100, 100);
    Run(bubble, 10);
    bubble.m_Shake = 1;
    bubble.m_ShakeRange = 5;
    bubble.m_ShakeFrames = 3;
    Drawn(bubble, 1.0f);
    // The bottom right pixel of the moved cell and its neighbours outside pin the offset down
    // exactly.
    EXPECT_EQ(At(320 + dx + kCellWidth - 1, 170 + dy + kCellHeight - 1), FrameColour(0, 5));
    EXPECT_EQ(At(320 + dx + kCellWidth, 170 + dy + 20), kBlack);
    EXPECT_EQ(At(320 + dx + 10, 170 + dy + kCellHeight), kBlack);
    // The countdown belongs to Update and not to Draw: 3 falls to 1 after two updates, and the
    // third clears the shake.
    Run(bubble, 2);
    EXPECT_EQ(bubble.m_Shake, 1);
    bubble.Update();
    EXPECT_EQ(bubble.m_Shake, 0);

    // A range of 0 or less shakes by nothing and draws no number.
    for (int range : {0, -3}) {
        CSVTexture still;
        Load(still, CSVTexture::kFade, 5);
        still.SetPos(100, 100);
        Run(still, 10);
        still.m_Shake = 1;
        still.m_ShakeRange = range;
        Drawn(still, 1.0f);
        EXPECT_EQ(At(320 + kCellWidth - 1, 170 + kCellHeight - 1), FrameColour(0, 5));
        EXPECT_EQ(At(320 + kCellWidth, 170 + 20), kBlack);
        CRandom fresh;
        fresh.SetSeed(kSeed);
        // The next number is still the first of the seed, so neither the updates nor the draw took
        // one.
        EXPECT_EQ(still.GetRandom().GenRand(), fresh.GenRand());
    }
    bubble.m_Shake = 1;
    bubble.Release();
    EXPECT_EQ(bubble.m_Shake, 0);
}

} // namespace
