// The vote screen's introduction, rules panel and result.
#include "game/story/VoteScene.h"

#include "game/app/ScreenDraw.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kCoverDrop = "se_vote\\se_887.ogg";
constexpr const char* kLanded = "se_vote\\se_888.ogg";
constexpr const char* kTileLanded = "se_vote\\se_end.ogg";
constexpr const char* kAnnouncement = "se_vote\\se_zarvo010.ogg";
constexpr float kIntroEffects = 800.0f;
constexpr float kAnnouncementLevel = 1000.0f;
// Must equal the width wiped by the drawing, 1242 - 38, or the panel would not open fully.
constexpr int32_t kWipeWidth = 1204;
constexpr int32_t kTileStart = 1280;
constexpr int32_t kTileSteps = 15;
// Each tile starts the next in this order as it passes step 9: 0, 3, 1, 2.
constexpr int kNextTile[CVoteScene::kTiles] = {3, 2, -1, 1};

// The winner picture or pictures and the voices of a vote.
struct VoteResult {
    // A null second entry marks a vote with one winner; the second speaker then just repeats the
    // first and is not used.
    const char* pictures[2];
    const char* voices[2];
    VoteHeroine speakers[2];
};
// Entry n - 1 belongs to vote n. Only vote 4 has two winners, and both _UpdateResult and
// _DrawResult test for that number directly.
constexpr VoteResult kResults[] = {
    {{"sc\\sc_001_001_000_000_005.bmp", nullptr},
     {"voice\\tvl5_0014.ogg", nullptr},
     {VoteHeroine::kTovala, VoteHeroine::kTovala}},
    {{"sc\\sc_001_001_000_000_005.bmp", nullptr},
     {"voice\\tvl5_0025.ogg", nullptr},
     {VoteHeroine::kTovala, VoteHeroine::kTovala}},
    {{"sc\\sc_000_001_000_000_005.bmp", nullptr},
     {"voice\\kln5_0029.ogg", nullptr},
     {VoteHeroine::kKelune, VoteHeroine::kKelune}},
    {{"sc\\sc_000_001_000_000_005.bmp", "sc\\sc_002_001_000_000_005.bmp"},
     {"voice\\kln5_0039.ogg", "voice\\psr5_0029.ogg"},
     {VoteHeroine::kKelune, VoteHeroine::kPesri}},
    {{"sc\\sc_002_001_000_000_005.bmp", nullptr},
     {"voice\\psr5_0043.ogg", nullptr},
     {VoteHeroine::kPesri, VoteHeroine::kPesri}},
};

} // namespace

// Also sets up the whole introduction: counters, states and sounds. m_Base has to be read already,
// as the portrait file names come from it.
void CVoteScene::_LoadHeroinePictures() {
    LoadScreenPicture(&m_Frames, "obj\\o004_000.bmp");
    SetCellGrid(m_FrameCells, m_Frames, kHeroines, 1);
    const char* portraitKeys[kHeroines] = {"TovalaSCImage", "KeluneSCImage", "PesriSCImage"};
    for (int h = 0; h < kHeroines; ++h) {
        LoadScreenPicture(&m_Portraits[h], m_Base.GetString(portraitKeys[h]));
    }
    LoadScreenPicture(&m_Cover, "obj\\o008_000.bmp");
    LoadScreenPicture(&m_Doors, "obj\\o008_001.bmp");
    SetCellGrid(m_DoorCells, m_Doors, 2 * kHeroines, 1);
    const int32_t level = _EffectsLevel(kIntroEffects);
    for (int h = 0; h < kHeroines; ++h) {
        m_Drop[h].Set(55700, 0, 10);
        m_Door[h].Set(20200, 0, 10);
        m_IntroStates[h] = kWaiting;
        m_Effects[h].Load(kCoverDrop);
        m_Effects[h].SetVolumeLevel(level);
    }
    // From 0 to 0 only the step count matters: a pure delay of 60 updates.
    m_Wait.Set(0, 0, 60);
    m_Effects[0].Play(false, 0.0);
}

void CVoteScene::_UpdateIntro(bool ok) {
    int32_t* states = m_IntroStates.data();
    // The last column is looked at before the loop, so a state set there takes effect on the next
    // update. Its door counter now runs from 0 to 0 over 50 steps, which holds the closed doors in
    // place before the rules appear.
    if (states[2] == kClosed) {
        if (m_Door[2].IsEnd()) {
            states[2] = kRulesDue;
        } else {
            m_Door[2].Next();
        }
    } else if (states[2] == kRulesDue) {
        states[2] = kRulesShown;
        _ShowRulesPanel();
    }
    if (states[0] == kWaiting) {
        if (m_Wait.IsEnd() || ok) {
            states[0] = kCoverDropping;
            return;
        }
        m_Wait.Next();
    } else if (states[2] == kPause) {
        if (m_Wait.IsEnd()) {
            for (int h = 0; h < kHeroines; ++h) {
                states[h] = kDoorsClosing;
            }
        }
        m_Wait.Next();
    }
    const int32_t level = _EffectsLevel(kIntroEffects);
    for (int h = 0; h < kHeroines; ++h) {
        switch (states[h]) {
        case kCoverDropping:
            m_Drop[h].Next();
            if (m_Drop[h].IsEnd()) {
                m_Effects[h].Load(kLanded);
                m_Effects[h].SetVolumeLevel(level);
                m_Effects[h].Play(false, 0.0);
                states[h] = kCovered;
            }
            // The next column's cover starts as this one lands.
            if (m_Drop[h].GetStep() >= 10 && h < kHeroines - 1) {
                // The 10 matches the step count given to m_Drop, so this happens once per column;
                // with a longer drop it would repeat and restart the next sound. The loop reaches
                // h + 1 later in the same pass, so that cover takes its first step at once.
                states[h + 1] = kCoverDropping;
                m_Effects[h + 1].Play(false, 0.0);
            }
            break;
        case kCovered:
            // Only the last column starts the pause; the others stay covered until it ends.
            if (h == kHeroines - 1) {
                m_Wait.Set(0, 0, 20);
                states[h] = kPause;
            }
            break;
        case kDoorsClosing:
            // Tested before Next, so the sound follows one update after the doors have met.
            if (m_Door[h].IsEnd()) {
                m_Effects[h].Load(kLanded);
                m_Effects[h].SetVolumeLevel(level);
                m_Effects[h].Play(false, 0.0);
                states[h] = kClosed;
                if (h == kHeroines - 1) {
                    m_Door[h].Set(0, 0, 50);
                }
            }
            m_Door[h].Next();
            break;
        default:
            break;
        }
    }
}

// Runs once, when the last column's closing delay is over. The closed doors already cover the
// columns and _DrawIntro keeps drawing them under the panel, so the doors and frames stay loaded
// while the cover and portraits go.
void CVoteScene::_ShowRulesPanel() {
    m_Cover.Release();
    for (auto& portrait : m_Portraits) {
        portrait.Release();
    }
    LoadScreenPicture(&m_RulesPanel, "obj\\o009_000.bmp");
    LoadScreenPicture(&m_RulesText, "obj\\o009_001.bmp");
    m_Announcement.Load(kAnnouncement);
    m_Announcement.SetVolumeLevel(_EffectsLevel(kAnnouncementLevel));
    m_Announcement.Play(false, 0.0);
    m_Step = kRules;
    m_Wipe.Set(0, kWipeWidth, 10);
    m_RulesState = 0;
}

void CVoteScene::_UpdateRulesPanel(bool ok) {
    switch (m_RulesState) {
    case 0:
        if (!m_Wipe.IsEnd()) {
            m_Wipe.Next();
            break;
        }
        m_Wait.Set(0, 1, 60);
        m_RulesState = 1;
        break;
    case 1:
        // The panel stays open while the announcement plays. Stopping it with ok comes before the
        // second test, so the panel can start closing in the same update. An announcement that is
        // not playing closes it right away.
        if (m_Announcement.IsPlay()) {
            m_Wait.Next();
            if (ok) {
                m_Announcement.Stop();
            }
        }
        if (!m_Announcement.IsPlay()) {
            m_Wipe.Set(0, kWipeWidth, 10);
            m_RulesState = 2;
        }
        break;
    case 2: {
        m_Wipe.Next();
        if (!m_Wipe.IsEnd()) {
            break;
        }
        // From kOpening on, Draw no longer uses the frames or the rules panel, so their release
        // belongs with this change of step.
        m_Step = kOpening;
        _ReleaseIntroPictures();
        m_RulesState = 3;
        char key[64];
        // Vote 4 gives "BehaviorFilename04". The vote number, the time and the elected heroines
        // must be set by now, as the vote system is loaded from them here.
        std::snprintf(key, sizeof key, "BehaviorFilename%02d", m_VoteNumber);
        m_System.Load(m_Base.GetString(key), m_AllTime, m_Elected, m_Elected2);
        break;
    }
    default:
        break;
    }
}

void CVoteScene::_ReleaseIntroPictures() {
    // The grid points at m_Frames, so it is detached before that texture is released.
    m_FrameCells.m_pTexture = nullptr;
    m_FrameCells.m_Cols = 0;
    m_FrameCells.m_Rows = 0;
    m_Frames.Release();
    m_RulesPanel.Release();
    m_RulesText.Release();
}

void CVoteScene::_StartResult() {
    for (int i = 0; i < kTiles; ++i) {
        // Tiles 0 and 1 come in from the right, 2 and 3 from the left.
        m_Tiles[i].Set(i < 2 ? kTileStart : -kTileStart, 0, kTileSteps);
        m_TileMoving[i] = false;
        m_TileSounded[i] = false;
        m_Effects[i].Load(kTileLanded);
        m_Effects[i].SetVolumeLevel(_EffectsLevel(kIntroEffects));
    }
    m_TileMoving[0] = true;
    m_ResultState = 0;
    m_Wait.Set(0, 0, 60);
    // The tiles are set before this test, so they slide for any vote number; pictures and voices
    // exist for votes 1 to 5.
    if (m_VoteNumber < 1 || m_VoteNumber > static_cast<int32_t>(std::size(kResults))) {
        return;
    }
    const VoteResult& result = kResults[m_VoteNumber - 1];
    for (int n = 0; n < 2; ++n) {
        if (result.pictures[n] != nullptr) {
            LoadScreenPicture(&m_Winners[n], result.pictures[n]);
        }
    }
    m_WinnerAlpha.Set(0, 255, 15);
    for (int n = 0; n < 2; ++n) {
        if (result.voices[n] != nullptr) {
            m_Voices[n].Load(result.voices[n]);
            m_Voices[n].SetVolumeLevel(_VoiceLevel(result.speakers[n]));
        }
    }
}

void CVoteScene::_UpdateResult(bool ok) {
    switch (m_ResultState) {
    case 0:
        if (m_Wait.IsEnd() || ok) {
            m_ResultState = 1;
        } else {
            m_Wait.Next();
        }
        break;
    case 1:
        // Tile 2 is last in the chain 0, 3, 1, 2. Checking it before the loop leaves the pass in
        // which it arrives free to play its sound.
        if (m_Tiles[2].IsEnd()) {
            m_Music.FadeOut(500);
            m_Wait.Set(0, 0, 30);
            m_ResultState = 2;
            break;
        }
        for (int i = 0; i < kTiles; ++i) {
            if (m_TileMoving[i]) {
                m_Tiles[i].Next();
            }
            if (m_Tiles[i].GetStep() >= 10 && kNextTile[i] >= 0) {
                m_TileMoving[kNextTile[i]] = true;
            }
            if (m_Tiles[i].IsEnd() && !m_TileSounded[i]) {
                m_Effects[i].Play(false, 0.0);
                m_TileSounded[i] = true;
            }
        }
        break;
    case 2:
        m_Wait.Next();
        if (m_Wait.IsEnd()) {
            m_ResultState = 10;
        }
        break;
    case 10:
        m_WinnerAlpha.Next();
        if (m_WinnerAlpha.IsEnd()) {
            m_Voices[0].Play(false, 0.0);
            m_VoiceWait.Set(0, 1, 120);
            m_ResultState = 11;
        }
        break;
    case 11:
    case 13:
        m_VoiceWait.Next();
        // Both have to be over: the voice, and at least 120 updates. A voice that does not play
        // therefore still holds the picture for those 120.
        if (!m_Voices[m_ResultState == 11 ? 0 : 1].IsPlay() && m_VoiceWait.IsEnd()) {
            if (m_ResultState == 11 && m_VoteNumber == 4) {
                m_VoiceWait.Set(0, 1, 30);
                m_ResultState = 12;
            } else {
                m_ResultState = 15;
            }
        }
        break;
    case 12:
        m_VoiceWait.Next();
        if (m_VoiceWait.IsEnd()) {
            m_Voices[1].Play(false, 0.0);
            m_VoiceWait.Set(0, 1, 120);
            m_ResultState = 13;
        }
        break;
    case 15:
        m_Step = kLast;
        m_ResultState = 16;
        break;
    default:
        break;
    }
}
