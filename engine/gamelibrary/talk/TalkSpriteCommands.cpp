// The sprite, animation, aura, scrolling and text picture commands, the sprite change and the scripted
// motions.
#include "engine/gamelibrary/talk/TalkCommandPreStep.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "engine/gamelibrary/talk/TalkPictureCommands.h"
#include "engine/gamelibrary/talk/TalkSpritePlacement.h"
#include "engine/gamelibrary/talk/TalkSpriteTilt.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Turns script commands into work on numbered picture layers. Execute runs the common pre-step,
// then creates, changes or removes what is on the layer, while Evaluate skips the pre-step and
// mostly notes the outcome through the image manager's Record calls. The loaders create the
// picture first and place it afterwards, because placement reads the size of what the layer holds.
// Arguments are found by position in ints and args, and the same position can mean different
// things in two commands. Both forms return 2 throughout.
constexpr TalkSpritePlacement kSprite = {272, false, TalkSpriteY::Plain};
constexpr TalkSpritePlacement kSpriteBottom = {272, false, TalkSpriteY::Bottom};
// The moving pictures use a smaller side shift than the still sprites: 170 against 272 pixels left
// or right of the middle in modes 2 and 3.
constexpr TalkSpritePlacement kAnime = {170, false, TalkSpriteY::Bottom};
constexpr TalkSpritePlacement kText = {170, true, TalkSpriteY::ScreenMiddle};
constexpr TalkSpritePlacement kAnime2 = {170, true, TalkSpriteY::ScreenBottom};
constexpr int kScreenEffectSetting = 1;

// Multiplies before dividing so short times keep their precision: at 60 frames a second 500 ms
// gives 30 frames. The division drops the remainder, so 16 ms (960 / 1000) gives 0 frames.
int _Frames(CTalkManager& owner, int32_t milliseconds) {
    return owner.GetConfig()->GetFrameRate() * milliseconds / 1000;
}

// Placed, then held at full alpha (256 is clamped to 255).
void _PlaceAndShow(CTalkManager& owner, const ScriptCommand& command, int32_t layer,
                   const TalkSpritePlacement& placement) {
    // The result is ignored on purpose of the flow: a mode outside 0..3 leaves the position alone,
    // but the alpha below is still set.
    PlaceTalkSprite(owner, command, layer, placement);
    owner.GetCgImageManager()->SetAlpha(layer, 256);
}

// The light form of a picture command: a record on the layer, shown, at the mode-0 place when it has one.
void _Record(CTalkManager& owner, const ScriptCommand& command, int32_t layer, bool created) {
    // With created false only the position and alpha are recorded, and no picture name or show
    // request is noted for the layer.
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    if (created) {
        images.RecordCgImage(command.args[0], layer);
        images.RecordShow(layer);
    }
    // Modes 1 to 3 need the picture's size to work out a position, and this form reads no size, so
    // only the absolute mode 0 is recorded.
    if (command.ints[0] == 0) {
        images.RecordPos(layer, command.ints[1], command.ints[2]);
    }
    images.RecordAlpha(layer, 255);
}

// Matches the two show modes in which ShowTalkSprite creates a picture, so a command with another
// mode does not mark its picture as viewed. The two must be kept in step.
bool _Shows(const ScriptCommand& command) {
    return command.ints[4] == 0 || command.ints[4] == 1;
}

// The picture scrolls along one axis and takes its script offset on the other: a vertical scroll
// uses ints[1] as x with y at 0, a horizontal one uses ints[2] as y with x at 0. The creation
// comes first because the later calls address the picture by its layer.
void _Scroll(CTalkManager& owner, const ScriptCommand& command, bool vertical) {
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    const int32_t layer = command.ints[0];
    // The script gives the speed in thousandths, so 1500 becomes 1.5.
    const float speed = static_cast<float>(command.ints[3]) / 1000.0f;
    if (vertical) {
        images.CreateCgScrollY(layer, false, command.args[0], speed);
        images.SetPos(layer, command.ints[1], 0);
    } else {
        images.CreateCgScrollX(layer, false, command.args[0], speed);
        images.SetPos(layer, 0, command.ints[2]);
    }
    images.SetAlpha(layer, 255);
    images.ShowNow(layer);
    owner.SetCgRotate(layer, command.ints[10], command.ints[11], command.ints[12]);
    images.SetBlendMode(layer, command.ints[4]);
    owner.GetConfig()->SetCgViewed(command.args[0]);
}

// Mirrors _Scroll with Record calls and the same argument positions. A change to the offsets or
// the speed scale belongs in both, or the two forms of the command would disagree. The viewed flag
// is left alone here.
void _RecordScroll(CTalkManager& owner, const ScriptCommand& command, bool vertical) {
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    const int32_t layer = command.ints[0];
    const float speed = static_cast<float>(command.ints[3]) / 1000.0f;
    if (vertical) {
        images.RecordCgScrollY(command.args[0], layer, speed);
        images.RecordPos(layer, command.ints[1], 0);
    } else {
        images.RecordCgScrollX(command.args[0], layer, speed);
        images.RecordPos(layer, 0, command.ints[2]);
    }
    images.RecordAlpha(layer, 255);
    images.RecordShow(layer);
    images.RecordRotate(layer, command.ints[10], command.ints[11], command.ints[12]);
    images.RecordBlendMode(layer, command.ints[4]);
}

} // namespace

int CTransLoadSprite::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const int32_t layer = command.ints[3];
    // The lambda only adapts the creation call; ShowTalkSprite decides whether it runs and with
    // which value of now. It captures locals by reference, which holds because it is called before
    // ShowTalkSprite returns.
    ShowTalkSprite(owner, command, layer, [&](bool now) {
        return owner.GetCgImageManager()->CreateCgImage(layer, now, command.args[0]);
    });
    // Runs for any show mode. When nothing was created, whatever the layer already holds is the
    // thing that gets placed and set to full alpha.
    _PlaceAndShow(owner, command, layer, kSprite);
    if (_Shows(command)) {
        owner.GetConfig()->SetCgViewed(command.args[0]);
    }
    return 2;
}

int CTransLoadSprite::Evaluate(const ScriptCommand& command) {
    // The picture is recorded only for show modes 0 and 1, as in Execute; the position and alpha
    // are recorded regardless.
    _Record(*GetOwner(), command, command.ints[3], _Shows(command));
    return 2;
}

int CTransLoadSpriteAnime::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const int32_t layer = command.ints[3];
    // Same flow as the still sprite, with three more arguments for the animation; ints[9] is a
    // flag, where any value but 0 counts as true.
    ShowTalkSprite(owner, command, layer, [&](bool now) {
        return owner.GetCgImageManager()->CreateCgAnimeEx(layer, now, command.args[0], command.ints[7],
                                                          command.ints[8], command.ints[9] != 0);
    });
    _PlaceAndShow(owner, command, layer, kAnime);
    if (_Shows(command)) {
        owner.GetConfig()->SetCgViewed(command.args[0]);
    }
    return 2;
}

int CTransLoadSpriteAnime::Evaluate(const ScriptCommand& command) {
    // Passes false, so the animation itself is not recorded, only where its layer stands and its
    // alpha.
    _Record(*GetOwner(), command, command.ints[3], false);
    return 2;
}

int CTransLoadSpriteAura::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const int32_t layer = command.ints[3];
    ShowTalkSprite(owner, command, layer, [&](bool now) {
        // The aura is created through the talk manager instead of the image manager, but shares
        // the animation's placement: 170 pixels of side shift and y measured from the stage's
        // bottom.
        return owner.CreateCgAura(layer, now, command.args[0], command.ints[7]);
    });
    _PlaceAndShow(owner, command, layer, kAnime);
    if (_Shows(command)) {
        owner.GetConfig()->SetCgViewed(command.args[0]);
    }
    return 2;
}

int CTransLoadSpriteAura::Evaluate(const ScriptCommand& command) {
    _Record(*GetOwner(), command, command.ints[3], false);
    return 2;
}

int CTransDeleteSprite::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const int32_t layer = command.ints[0];
    // Mode 0 removes the picture at once and mode 1 hides it with a motion; any other value leaves
    // the layer as it is.
    if (command.ints[1] == 0) {
        owner.DeleteCg(layer, false);
    } else if (command.ints[1] == 1) {
        CTalkCgImageManager& images = *owner.GetCgImageManager();
        // The motion is set up before the setting is looked at, because both branches below act on
        // it. ints[2] picks the motion and ints[3] is its length in milliseconds.
        images.SetHideMotion(layer, command.ints[2], _Frames(owner, command.ints[3]));
        // With the screen effects turned off the motion is reset instead of started.
        if (owner.GetConfig()->GetConfigData(kScreenEffectSetting) != 0) {
            images.StartHideMotion(layer);
        } else {
            images.ResetMotion(layer);
        }
        // Skipping overrides the setting: a motion that was just started is reset again, so the
        // skip does not wait for it.
        if (owner.IsSkipping()) {
            images.ResetMotion(layer);
        }
    }
    return 2;
}

int CTransDeleteSprite::Evaluate(const ScriptCommand& command) {
    // The hide motion has no light form, so the layer is deleted whatever ints[1] says.
    GetOwner()->DeleteCg(command.ints[0], false);
    return 2;
}

// Changes only the aspects whose flag is set: ints[16] position, ints[17] scale, ints[18] rotation
// and tilt, ints[19] alpha, ints[21] blur. Aspects with a zero flag keep their present values, so
// one command can fade a sprite without moving it.
int CTransChangeSpriteInfo::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    const auto& v = command.ints;
    const int32_t layer = v[3];
    const CTalkCgImageManager::SIZE size = owner.GetCgSize(layer);
    if (v[16] != 0) {
        PlaceTalkSprite(owner, command, layer, kSpriteBottom);
    }
    if (v[17] != 0) {
        // Scales are in thousandths, so 1500 is 1.5 times. A set centre flag replaces the pivot
        // given by the script with half the picture's size on that axis: for a picture 400 wide
        // with ints[8] set, the x pivot is 200 and ints[6] is not used.
        images.SetScale(layer, static_cast<float>(v[4]) / 1000.0f, static_cast<float>(v[5]) / 1000.0f,
                        v[8] != 0 ? size.cx / 2 : v[6], v[9] != 0 ? size.cy / 2 : v[7]);
    }
    if (v[18] != 0) {
        // The pivot follows the same rule as for the scale, with its own flags in ints[13] and
        // ints[14].
        owner.SetCgRotate(layer, v[10], v[13] != 0 ? size.cx / 2 : v[11], v[14] != 0 ? size.cy / 2 : v[12]);
        // The tilt shares the rotation's flag, so a command that sets ints[18] always replaces the
        // layer's matrix too, even when it only means to turn the sprite.
        images.SetMatrix(layer, TalkSpriteTilt(v[22], v[23]));
    }
    if (v[19] != 0) {
        images.SetAlpha(layer, v[15]);
    }
    if (v[21] != 0) {
        images.SetBlur(layer, v[20]);
    }
    return 2;
}

// Uses the same flags as Execute but never asks for the picture's size. Positions are therefore
// recorded in mode 0 only, and the pivots are the script's own numbers.
int CTransChangeSpriteInfo::Evaluate(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    const auto& v = command.ints;
    const int32_t layer = v[3];
    if (v[16] != 0 && v[0] == 0) {
        images.RecordPos(layer, v[1], v[2]);
    }
    if (v[17] != 0) {
        images.RecordScale(layer, static_cast<float>(v[4]) / 1000.0f, static_cast<float>(v[5]) / 1000.0f,
                           v[6], v[7]);
    }
    if (v[18] != 0) {
        owner.RecordCgRotate(layer, v[10], v[11], v[12]);
        images.RecordMatrix(layer, TalkSpriteTilt(v[22], v[23]));
    }
    if (v[19] != 0) {
        images.RecordAlpha(layer, v[15]);
    }
    if (v[21] != 0) {
        images.RecordBlur(layer, v[20]);
    }
    return 2;
}

int CTransBeginChangeSpriteInfoAnime::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    GetOwner()->GetCgImageManager()->LoadMotion2(command.ints[0], command.args[0]);
    // The motion has to be loaded on the layer before it can be started. ints[1] is passed on as a
    // flag.
    GetOwner()->StartCgMotion(command.ints[0], command.ints[1] != 0);
    return 2;
}

int CTransBeginChangeSpriteInfoAnime::Evaluate(const ScriptCommand& command) {
    // Loads the motion without starting it.
    GetOwner()->GetCgImageManager()->LoadMotion2(command.ints[0], command.args[0]);
    return 2;
}

int CTransEndChangeSpriteInfoAnime::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    // Stopping a motion is the same work in both forms, so Execute only adds the pre-step.
    return Evaluate(command);
}

int CTransEndChangeSpriteInfoAnime::Evaluate(const ScriptCommand& command) {
    GetOwner()->GetCgImageManager()->StopMotion(command.ints[0]);
    return 2;
}

int CTransLoadScrollX::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _Scroll(*GetOwner(), command, false);
    return 2;
}

int CTransLoadScrollX::Evaluate(const ScriptCommand& command) {
    _RecordScroll(*GetOwner(), command, false);
    return 2;
}

int CTransLoadScrollY::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    _Scroll(*GetOwner(), command, true);
    return 2;
}

int CTransLoadScrollY::Evaluate(const ScriptCommand& command) {
    _RecordScroll(*GetOwner(), command, true);
    return 2;
}

int CTransLoadSprite2::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    const int32_t layer = command.ints[3];
    // This command has no show mode: ints[4] is the blend mode here, so ShowTalkSprite, which
    // would read it as a show mode, must not be used.
    images.CreateCgImage(layer, false, command.args[0]);
    images.SetBlendMode(layer, command.ints[4]);
    images.ShowNow(layer);
    // Unlike the first sprite command, y counts from the bottom of the stage, so an offset of 0
    // puts the picture's lower edge at 720.
    _PlaceAndShow(owner, command, layer, kSpriteBottom);
    owner.GetConfig()->SetCgViewed(command.args[0]);
    return 2;
}

int CTransLoadSprite2::Evaluate(const ScriptCommand& command) {
    _Record(*GetOwner(), command, command.ints[3], true);
    GetOwner()->GetCgImageManager()->RecordBlendMode(command.ints[3], command.ints[4]);
    return 2;
}

int CTransLoadText::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const auto& v = command.ints;
    const int32_t layer = v[3];
    // Maps the script's alignment to the text creator's numbers: 0 becomes 3, 1 stays 1, and
    // anything else becomes 0.
    const int32_t alignment = v[13] == 0 ? 3 : v[13] == 1 ? 1 : 0;
    ShowTalkSprite(owner, command, layer, [&](bool now) {
        // Two colours are packed from three values each, ints[7] to ints[9] and ints[10] to
        // ints[12]. The casts only change the type to the signed one the call receives; the bits
        // stay the same.
        return owner.CreateCgText(
            layer, now, command.args[0], static_cast<int32_t>(TalkColor(v[7], v[8], v[9])),
            static_cast<int32_t>(TalkColor(v[10], v[11], v[12])), v[14], alignment, 0, v[15]);
    });
    _PlaceAndShow(owner, command, layer, kText);
    return 2;
}

int CTransLoadText::Evaluate(const ScriptCommand& command) {
    _Record(*GetOwner(), command, command.ints[3], false);
    return 2;
}

int CTransLoadAnime2::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    const int32_t layer = command.ints[3];
    // While skipping, the animation is not created at all and the layer is cleared instead, which
    // is also what Evaluate does. The early return keeps the placement from touching the emptied
    // layer.
    if (owner.IsSkipping()) {
        owner.DeleteCg(layer, true);
        return 2;
    }
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    images.CreateCgAnime2(layer, command.args[0], command.ints[8], command.ints[11] != 0);
    // The blend mode sits in ints[10] for this command, not in ints[4].
    images.SetBlendMode(layer, command.ints[10]);
    images.ShowNow(layer);
    _PlaceAndShow(owner, command, layer, kAnime2);
    return 2;
}

int CTransLoadAnime2::Evaluate(const ScriptCommand& command) {
    GetOwner()->DeleteCg(command.ints[3], true);
    return 2;
}

} // namespace QuonGameSDK4th::GameLibrary
