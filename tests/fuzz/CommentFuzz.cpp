// The comment overlay on a headless device, driven by the input: a settings byte, a comment file, then
// operations (start a block, add inline lines, step, draw, clear, release, reset, restore), then a few
// hundred frames more. Row reservations must stay in range and each with one slot at most.
#include "engine/gamelibrary/talk/CommentManager.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "platform/system/Clock.h"
#include "tests/fuzz/FuzzTalkSetup.h"

#include <algorithm>

namespace {

using namespace QuonGameSDK4th;
using CorvelFuzz::ByteReader;
using CorvelFuzz::Check;
using GameLibrary::CCommentManager;

constexpr int kWidth = 160;
constexpr int kHeight = 90;
constexpr int kFramesAfter = 300;

Base::Graphics::Graphics3D::CD3DDevice* Device() {
    return CorvelFuzz::TalkDevice(kWidth, kHeight, [] {});
}

// Each reservation held by one slot at most; a reserved slot holds a comment until it gives it back.
void CheckState(CCommentManager& comments) {
    bool held[CCommentManager::kReservationCount] = {};
    for (int n = 0; n < CCommentManager::kSlotCount; ++n) {
        const int lane = comments.GetSlot(n).GetLane();
        Check(lane >= -1 && lane < CCommentManager::kReservationCount);
        if (lane >= 0) {
            Check(!held[lane]);
            held[lane] = true;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (Device() == nullptr) {
        __builtin_trap();
    }
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    Platform::System::SetClockSeedOverride(size);
    ByteReader in(data, size);

    GameLibrary::CConfigData config;
    const uint8_t setup = in.Byte();
    CorvelFuzz::SetTalkWindowType(config, setup);
    config.SetConfigData(52, (setup >> 3) & 1);
    GameLibrary::CGameData gameData;
    gameData.SetLocalSenarioData(CCommentManager::kHideSwitch, (setup >> 4) & 1);

    const size_t fileLength = size_t{in.Byte()} * 4;
    CorvelFuzz::Folder().Write("comment.txt", in.Text(fileLength));

    CCommentManager comments(nullptr, &config, &gameData);
    comments.LoadCommentFile("comment.txt");
    auto* device = Device();
    const auto draw = [&] {
        if (device->BeginScene()) {
            comments.Draw();
            device->EndScene();
        }
    };
    while (!in.AtEnd()) {
        const uint8_t op = in.Byte();
        switch (op % 8) {
        case 0:
            comments.StartComment(static_cast<int8_t>(in.Byte()));
            break;
        case 1:
            comments.AddInlineComments(in.Text(in.Byte() % 64));
            break;
        case 2:
            for (int i = 0; i <= op / 8; ++i) {
                comments.Update();
                CheckState(comments);
            }
            break;
        case 3:
            draw();
            break;
        case 4:
            comments.ClearComments();
            break;
        case 5:
            comments.Release();
            break;
        case 6:
            comments.Reset();
            break;
        default: {
            const GameLibrary::CommentManagerData saved = comments.CaptureData();
            comments.Reset();
            comments.LoadCommentFile(saved.m_FileName);
            comments.StartComment(saved.m_Block);
        }
        }
    }
    for (int frame = 0; frame < kFramesAfter; ++frame) {
        comments.Update();
        CheckState(comments);
        if (frame % 50 == 0) {
            draw();
        }
    }
    Platform::System::SetClockSeedOverride(std::nullopt);
    return 0;
}
