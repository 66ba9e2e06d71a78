// The talk sample's pictures.
#include "tools/testpicture/TalkDemo.h"

#include "tools/testpicture/TestPicture.h"

#include <algorithm>
#include <filesystem>

namespace Tools::TestPicture {

// The disc reaches down to y = 160 and the body starts at 170, so nine clear rows part them;
// texels in neither shape keep the initial 0.
std::vector<uint32_t> MakeCharaTexels() {
    std::vector<uint32_t> texels(static_cast<size_t>(kCharaWidth * kCharaHeight), 0);
    for (int y = 0; y < kCharaHeight; ++y) {
        for (int x = 0; x < kCharaWidth; ++x) {
            const int dx = x - kCharaHeadX;
            const int dy = y - kCharaHeadY;
            uint32_t& texel = texels[static_cast<size_t>(y * kCharaWidth + x)];
            // Comparing squares avoids a root; the rim itself counts as inside.
            if (dx * dx + dy * dy <= kCharaHeadRadius * kCharaHeadRadius) {
                // The left margin is mirrored on the right, so the body covers x = 60 to 259 and
                // runs to the bottom edge.
                texel = kCharaHeadColor;
            } else if (y >= kCharaBodyTop && x >= kCharaBodyLeft && x < kCharaWidth - kCharaBodyLeft) {
                texel = kCharaBodyColor;
            }
        }
    }
    return texels;
}

std::vector<uint32_t> MakeWipeRuleTexels(int width, int height) {
    std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing by width - 1 lets the last column reach exactly 255; a single column would
            // divide by zero and gets level 0. At width 1280, x = 640 gives 127.
            const uint32_t level = width > 1 ? static_cast<uint32_t>(x * 255 / (width - 1)) : 0;
            // The same level in all four bytes, 127 becoming 0x7F7F7F7F, survives the split into
            // colour file and alpha plane.
            texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                level << 24 | level << 16 | level << 8 | level;
        }
    }
    return texels;
}

bool WriteTalkDemo(const std::string& folder) {
    constexpr int w = kTalkScreenWidth;
    constexpr int h = kTalkScreenHeight;
    std::error_code error;
    for (const char* sub : {"/bg", "/chara", "/cg", "/rule"}) {
        std::filesystem::create_directories(folder + sub, error);
    }
    std::vector<uint32_t> background(static_cast<size_t>(w * h), kTalkSkyColor);
    // Texels run row by row from the top, so w * kTalkHorizon is the start of row 420: row 419 is
    // the last of the sky.
    std::fill(background.begin() + w * kTalkHorizon, background.end(), kTalkGroundColor);
    return WritePicture(folder + "/bg/talkdemo_bg", w, h, background) &&
           WritePicture(folder + "/chara/talkdemo_chara", kCharaWidth, kCharaHeight, MakeCharaTexels()) &&
           WritePicture(folder + "/cg/talkdemo_cg_a", w, h,
                        std::vector<uint32_t>(static_cast<size_t>(w * h), kTalkCgColors[0])) &&
           WritePicture(folder + "/cg/talkdemo_cg_b", w, h,
                        std::vector<uint32_t>(static_cast<size_t>(w * h), kTalkCgColors[1])) &&
           WritePicture(folder + "/rule/talkdemo_wipe", w, h, MakeWipeRuleTexels(w, h));
}

} // namespace Tools::TestPicture
