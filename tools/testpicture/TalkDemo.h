// The talk sample's pictures: a background, a character, two event pictures and a rule picture for the
// rule-image fade, each of flat colours that a test can tell apart by one pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestPicture {

inline constexpr int kTalkScreenWidth = 1280;
inline constexpr int kTalkScreenHeight = 720;
// "bg/talkdemo_bg": sky above the horizon, ground below.
inline constexpr uint32_t kTalkSkyColor = 0xFF4A90C8;
inline constexpr uint32_t kTalkGroundColor = 0xFF5A7A3A;
inline constexpr int kTalkHorizon = 420;
// "chara/talkdemo_chara": a head disc over a body block on a transparent ground.
inline constexpr int kCharaWidth = 320;
inline constexpr int kCharaHeight = 560;
inline constexpr uint32_t kCharaHeadColor = 0xFFF0C8A0;
inline constexpr uint32_t kCharaBodyColor = 0xFFC04848;
inline constexpr int kCharaHeadX = 160;
inline constexpr int kCharaHeadY = 90;
inline constexpr int kCharaHeadRadius = 70;
inline constexpr int kCharaBodyLeft = 60;
inline constexpr int kCharaBodyTop = 170;
// "cg/talkdemo_cg_a" and "cg/talkdemo_cg_b": one flat colour each.
inline constexpr uint32_t kTalkCgColors[] = {0xFFD06080, 0xFF50B080};

std::vector<uint32_t> MakeCharaTexels();
// "rule/talkdemo_wipe": the rule level rises from 0 at the left edge to 255 at the right, in the colour and
// the alpha alike, so the picture wipes in from the left.
std::vector<uint32_t> MakeWipeRuleTexels(int width, int height);

// Writes the five pictures under their folders; false when one cannot be written.
bool WriteTalkDemo(const std::string& folder);

} // namespace Tools::TestPicture
