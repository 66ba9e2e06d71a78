// The screen update and the background, event picture and stage commands.
#include "engine/gamelibrary/talk/TalkPictureCommands.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/graphics3d/transition/Trans3DBitmapFade.h"
#include "engine/gamelibrary/talk/TalkCommandPreStep.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "engine/gamelibrary/talk/TalkRulePicture.h"
#include "engine/gamelibrary/talk/TalkSpritePlacement.h"

#include <algorithm>
#include <array>

#include <memory>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// CTransLoadBg clears layers 100 to 103 as one run from the first constant to the last, so these
// numbers must stay consecutive.
constexpr int32_t kBackgroundLayer = 100;
constexpr int32_t kUnderlayLayer = 101;
constexpr int32_t kEventLayer = 102;
constexpr int32_t kBackgroundExtraLayer = 103;
// Global value that is 1 while a special background is laid with its variant and 0 otherwise.
// _LoadScene reads it to decide whether a stage picture needs a variant too.
constexpr int kSpecialBackgroundValue = 46;
// The one transition kind that uses a rule picture.
constexpr int32_t kBitmapFade = 2;
// Indexed by stage position, in step with the offsets below: position 1 uses layer 400 and sits
// 272 to the left. Each position owns three layers from its base, so bases must be at least 3
// apart.
constexpr std::array<int32_t, 6> kStageLayers = {200, 400, 300, 600, 500, 700};
constexpr std::array<int32_t, 6> kStageOffsets = {0, -272, 272, -400, 400, 0};
// These are whole paths and must match exactly, while the two tables after them hold beginnings of
// file names.
constexpr std::array<const char*, 4> kSpecialBackgrounds = {
    "bg\\bg_001_000_000_000_000.bmp", "bg\\bg_002_000_000_000_000.bmp", "bg\\bg_003_000_000_000_000.bmp",
    "bg\\bg_005_000_000_000_000.bmp"};
constexpr std::array<const char*, 3> kSpecialEventPictures = {"cg_000_104", "cg_001_105", "cg_002_102"};
constexpr std::array<const char*, 3> kSpecialScenePictures = {"sc_000", "sc_001", "sc_002"};

std::string _FileName(const std::string& path) {
    std::string folder, name;
    Base::Auxiliary::SplitDirectory(path, &folder, &name);
    return name;
}

bool _BeginsWithAny(const std::string& text, const auto& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&text](const char* prefix) { return text.starts_with(prefix); });
}

// A full-screen picture at (0, 0) for the next update, on screen at once; the live layer or its record.
void _LayFlat(CTalkManager& owner, int32_t layer, const std::string& file, bool live) {
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    if (live) {
        images.CreateCgImage(layer, false, file);
        owner.SetCgPos(layer, 0, 0);
        images.SetAlpha(layer, 256);
        images.ShowNow(layer);
        return;
    }
    images.RecordCgImage(file, layer);
    images.RecordPos(layer, 0, 0);
    images.RecordAlpha(layer, 255);
    images.RecordShow(layer);
}

void _LoadBackground(CTalkManager& owner, const ScriptCommand& command, bool live) {
    const std::string& file = command.args[0];
    CConfigData& config = *owner.GetConfig();
    // Cleared before the test, so an ordinary background leaves the value at 0.
    config.SetGlobalData(kSpecialBackgroundValue, 0);
    const std::string variant = TalkSpecialBackgroundVariant(file);
    if (variant.empty()) {
        _LayFlat(owner, kBackgroundLayer, file, live);
    } else {
        // With a variant, the named picture moves to layer 101 and the variant takes its usual
        // layer 100.
        _LayFlat(owner, kUnderlayLayer, file, live);
        _LayFlat(owner, kBackgroundLayer, variant, live);
        config.SetGlobalData(kSpecialBackgroundValue, 1);
    }
    owner.GetCommentManager()->SetEventPicture(false);
    // The picture named by the command is marked as viewed, not the variant put in its place.
    config.SetCgViewed(file);
}

void _LoadEventPicture(CTalkManager& owner, const ScriptCommand& command, bool live) {
    const std::string& file = command.args[0];
    CConfigData& config = *owner.GetConfig();
    _LayFlat(owner, kEventLayer, file, live);
    config.SetCgViewed(file);
    if (_BeginsWithAny(_FileName(file), kSpecialEventPictures)) {
        for (char c : {'0', '1', '2'}) {
            // Seeing one picture of these sets marks its siblings with 0, 1 and 2 at this place as
            // viewed too. Index 22 counts from the start of the whole path, folder included, and a
            // shorter path gives an empty name, which is skipped.
            const std::string sibling = ReplaceTalkNameCharacter(file, 22, c);
            if (!sibling.empty()) {
                config.SetCgViewed(sibling);
            }
        }
    }
    // An event picture replaces the background, so stage pictures loaded after it get no variant.
    config.SetGlobalData(kSpecialBackgroundValue, 0);
    owner.GetCommentManager()->SetEventPicture(true);
}

// One picture of a stage position: centred on the position with the command's offsets.
void _LayStage(CTalkManager& owner, const ScriptCommand& command, int32_t layer, int32_t offset,
               const std::string& file, bool live) {
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    if (!live) {
        images.RecordCgImage(file, layer);
        images.RecordShow(layer);
        return;
    }
    images.CreateCgImage(layer, false, file);
    // The width can be asked for only after the picture has been created, and the centring below
    // needs it.
    const int32_t width = owner.GetCgSize(layer).cx;
    // A picture 500 wide at position 1 with ints[2] at 0 lands at -272 + 390 = 118. One wider than
    // 1280 gets a negative margin and stays centred. The vertical place is 30 above ints[3].
    owner.SetCgPos(layer, offset + (1280 - width) / 2 + command.ints[2], command.ints[3] - 30);
    images.SetAlpha(layer, 256);
    images.ShowNow(layer);
}

void _LoadScene(CTalkManager& owner, const ScriptCommand& command, bool live) {
    const int32_t position = command.ints[0];
    // An unknown position is ignored completely: nothing is laid and the file is not marked as
    // viewed.
    if (position < 0 || position >= static_cast<int32_t>(kStageLayers.size())) {
        return;
    }
    const int32_t layer = kStageLayers[static_cast<size_t>(position)];
    const int32_t offset = kStageOffsets[static_cast<size_t>(position)];
    const std::string& file = command.args[0];
    const std::string name = _FileName(file);
    // Here the index counts within the bare name, so the folder is put back when the variant is
    // laid. A name of 20 characters or fewer has no variant.
    const std::string variant = ReplaceTalkNameCharacter(name, 20, '2');
    if (owner.GetConfig()->GetGlobalData(kSpecialBackgroundValue) == 1 &&
        _BeginsWithAny(name, kSpecialScenePictures) && !variant.empty()) {
        // As with the background, the named picture moves one layer up in number and the variant
        // takes the base layer.
        _LayStage(owner, command, layer + 1, offset, file, live);
        _LayStage(owner, command, layer, offset, "sc\\" + variant, live);
    } else {
        _LayStage(owner, command, layer, offset, file, live);
    }
    owner.GetConfig()->SetCgViewed(file);
}

void _DeleteScene(CTalkManager& owner, int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(kStageLayers.size())) {
        return;
    }
    const int32_t layer = kStageLayers[static_cast<size_t>(position)];
    // All three layers of the position go, which includes the second one used when a variant was
    // laid.
    for (int32_t n = 0; n < 3; ++n) {
        owner.DeleteCg(layer + n, false);
    }
}

void _DeleteBackground(CTalkManager& owner, const ScriptCommand& command, bool live) {
    const CConfigData& config = *owner.GetConfig();
    owner.DeleteCg(kBackgroundLayer, false);
    // Only the live form puts a plain screen-sized colour in place of the background; otherwise
    // the layer is just left deleted.
    if (live) {
        owner.CreateCgColor(kBackgroundLayer, TalkColor(command.ints[0], command.ints[1], command.ints[2]),
                            config.GetScreenWidth(), config.GetScreenHeight());
        owner.ShowCgNow(kBackgroundLayer);
    }
    for (int32_t layer : {kUnderlayLayer, kEventLayer, kBackgroundExtraLayer}) {
        owner.DeleteCg(layer, false);
    }
    // The special background is gone, so later stage pictures must not pick their variants.
    owner.GetConfig()->SetGlobalData(kSpecialBackgroundValue, 0);
}

void _DeleteAll(CTalkManager& owner) {
    owner.DeleteCgAll();
    owner.DeleteCg(kBackgroundLayer, false);
    owner.DeleteCg(kEventLayer, false);
    owner.ShowCgNow(kBackgroundLayer);
    for (int32_t layer : kStageLayers) {
        owner.DeleteCg(layer, false);
    }
    owner.GetConfig()->SetGlobalData(kSpecialBackgroundValue, 0);
}

} // namespace

// Works on a copy and returns an empty string when the index lies past the end; callers take that
// to mean there is no such name.
std::string ReplaceTalkNameCharacter(const std::string& name, size_t index, char c) {
    if (index >= name.size()) {
        return {};
    }
    std::string result = name;
    result[index] = c;
    return result;
}

// Returns the path with the last digit of the name set to 1, so bg_001_000_000_000_000 becomes
// bg_001_000_000_000_001. The result is empty for a file outside the table, which tells the caller
// to lay the file as it is.
std::string TalkSpecialBackgroundVariant(const std::string& file) {
    if (std::find(kSpecialBackgrounds.begin(), kSpecialBackgrounds.end(), file) ==
        kSpecialBackgrounds.end()) {
        return {};
    }
    std::string stem, extension;
    Base::Auxiliary::SplitFileName(_FileName(file), &stem, &extension);
    const std::string variant = ReplaceTalkNameCharacter(stem, 21, '1');
    return variant.empty() ? std::string() : "bg\\" + variant + ".bmp";
}

int CTransUpdateCg::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    // While skipping, the update takes effect through a transition of no length, and any rule
    // picture from an earlier fade is dropped.
    if (owner.IsSkipping()) {
        Base::Graphics::Graphics3D::ReleaseBitmapFadeRule();
        owner.StartTransition(0, 0);
        return 2;
    }
    const CConfigData& config = *owner.GetConfig();
    if (!command.args[0].empty() && command.ints[0] == kBitmapFade) {
        const std::string rule = TalkRulePictureName(command.args[0], config.GetScreenWidth());
        Base::Graphics::Graphics3D::LoadBitmapFadeRule(rule, config.GetScreenWidth(),
                                                       config.GetScreenHeight());
        // Clamping before the cast matters: 300 becomes 255, where the cast alone would wrap it to
        // 44.
        Base::Graphics::Graphics2D::GetBitmapFadeInfo()->m_Softness =
            static_cast<uint8_t>(std::clamp(command.ints[2], 0, 255));
    } else {
        // Without this, a rule loaded for an earlier update would stay in place for a transition
        // that does not use one.
        Base::Graphics::Graphics3D::ReleaseBitmapFadeRule();
    }
    // The length is given in milliseconds and turned into frames: 500 at 60 frames a second is 30.
    owner.StartTransition(command.ints[0], config.GetFrameRate() * command.ints[1] / 1000);
    return 1;
}

// A transition leaves no picture of its own to record, so this form does nothing.
int CTransUpdateCg::Evaluate(const ScriptCommand&) {
    return 2;
}

int CTransLoadBg::Execute(const ScriptCommand& command) {
    // The old backdrop, including any event picture, goes before the new one is laid, so nothing
    // of it remains on a layer the new one does not use.
    for (int32_t layer = kBackgroundLayer; layer <= kBackgroundExtraLayer; ++layer) {
        GetOwner()->DeleteCg(layer, false);
    }
    TalkCommandPreStep(&command, GetOwner());
    _LoadBackground(*GetOwner(), command, true);
    return 2;
}

int CTransLoadBg::Evaluate(const ScriptCommand& command) {
    for (int32_t layer = kBackgroundLayer; layer <= kBackgroundExtraLayer; ++layer) {
        GetOwner()->DeleteCg(layer, false);
    }
    // The same steps as in Execute, but the pictures are recorded instead of created; the viewed
    // marks and the special background value are set in both forms.
    _LoadBackground(*GetOwner(), command, false);
    return 2;
}

int CTransLoadCg::Execute(const ScriptCommand& command) {
    // Layer 103 is not among the layers cleared, unlike when a background is loaded.
    for (int32_t layer : {kEventLayer, kBackgroundLayer, kUnderlayLayer}) {
        GetOwner()->DeleteCg(layer, false);
    }
    TalkCommandPreStep(&command, GetOwner());
    _LoadEventPicture(*GetOwner(), command, true);
    return 2;
}

int CTransLoadCg::Evaluate(const ScriptCommand& command) {
    for (int32_t layer : {kEventLayer, kBackgroundLayer, kUnderlayLayer}) {
        GetOwner()->DeleteCg(layer, false);
    }
    _LoadEventPicture(*GetOwner(), command, false);
    return 2;
}

int CTransDeleteBg::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _DeleteBackground(*GetOwner(), command, true);
    return 2;
}

int CTransDeleteBg::Evaluate(const ScriptCommand& command) {
    _DeleteBackground(*GetOwner(), command, false);
    return 2;
}

int CTransLoadSc::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _LoadScene(*GetOwner(), command, true);
    return 2;
}

int CTransLoadSc::Evaluate(const ScriptCommand& command) {
    _LoadScene(*GetOwner(), command, false);
    return 2;
}

int CTransDeleteSc::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _DeleteScene(*GetOwner(), command.ints[0]);
    return 2;
}

int CTransDeleteSc::Evaluate(const ScriptCommand& command) {
    // Deleting is the same whether live or not, so both forms share one helper without a flag.
    _DeleteScene(*GetOwner(), command.ints[0]);
    return 2;
}

int CTransDeleteScAll::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    // Evaluate holds the whole deletion, so Execute adds only the step before it.
    return Evaluate(command);
}

int CTransDeleteScAll::Evaluate(const ScriptCommand&) {
    for (int32_t position = 0; position < static_cast<int32_t>(kStageLayers.size()); ++position) {
        _DeleteScene(*GetOwner(), position);
    }
    return 2;
}

int CTransDeleteCgAll::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _DeleteAll(*GetOwner());
    return 2;
}

int CTransDeleteCgAll::Evaluate(const ScriptCommand&) {
    _DeleteAll(*GetOwner());
    return 2;
}

// Makes one handler for each command number and passes its ownership to the creator. The numbers
// are what ties a script command to its handler, so changing one sends that command elsewhere.
void AddTalkPictureCommands(CTalkTranslatorCreator& creator) {
    creator._Add(9, std::make_unique<CTransUpdateCg>());
    creator._Add(10, std::make_unique<CTransLoadBg>());
    creator._Add(11, std::make_unique<CTransLoadCg>());
    creator._Add(12, std::make_unique<CTransDeleteBg>());
    creator._Add(13, std::make_unique<CTransLoadSc>());
    creator._Add(14, std::make_unique<CTransDeleteSc>());
    creator._Add(15, std::make_unique<CTransLoadSprite>());
    creator._Add(16, std::make_unique<CTransLoadSpriteAnime>());
    creator._Add(17, std::make_unique<CTransDeleteSprite>());
    creator._Add(18, std::make_unique<CTransChangeSpriteInfo>());
    creator._Add(19, std::make_unique<CTransBeginChangeSpriteInfoAnime>());
    creator._Add(20, std::make_unique<CTransEndChangeSpriteInfoAnime>());
    creator._Add(21, std::make_unique<CTransDeleteScAll>());
    creator._Add(22, std::make_unique<CTransDeleteCgAll>());
    creator._Add(88, std::make_unique<CTransLoadSpriteAura>());
    creator._Add(90, std::make_unique<CTransLoadScrollX>());
    creator._Add(91, std::make_unique<CTransLoadScrollY>());
    creator._Add(92, std::make_unique<CTransLoadSprite2>());
    creator._Add(93, std::make_unique<CTransLoadText>());
    creator._Add(97, std::make_unique<CTransLoadAnime2>());
}

} // namespace QuonGameSDK4th::GameLibrary
