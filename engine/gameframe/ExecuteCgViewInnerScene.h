// The picture viewer of the script frame: the seen pictures of the gallery entries full screen, two layers
// each, under a small window of buttons and a picture counter that slides away and back.
#pragma once

#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gameframe/ConfigNumber.h"
#include "engine/gameframe/ExecuteScene.h"
#include "engine/gameframe/GameScriptButtonSprite.h"
#include "engine/gameframe/GameScriptDivideSprite.h"
#include "engine/gameframe/HelpPictureTable.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <array>
#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::GameFrameWithScript {

// Called fast by the picture gallery for the entry of the hand-off, and hands back the entry and picture last
// shown. Every search for the next seen picture goes on through the later categories and then from the first,
// each at most once; with no seen picture at all nothing is loaded. Game thread only.
class CExecuteCgViewInnerScene : public IExecuteScene, public GameLibrary::INotifyUpdateConfig {
public:
    static constexpr int kButtonCount = 10;
    static constexpr int kWindowSteps = 10;
    static constexpr int kAutoFrames = 300;
    static constexpr int kGlyphPlaces = 5;

    enum ButtonId : int { kAuto = 0, kNextPicture = 1, kNextEntry = 2, kWindow = 3, kExit = 4 };
    enum Direction : int { kHiding = 1, kShowing = 2 };

    CExecuteCgViewInnerScene() = default;
    CExecuteCgViewInnerScene(const CExecuteCgViewInnerScene&) = delete;
    CExecuteCgViewInnerScene& operator=(const CExecuteCgViewInnerScene&) = delete;
    ~CExecuteCgViewInnerScene() override;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override;
    void OnUpdateConfig(const GameLibrary::CConfigData&) override {}

    int GetCategory() const { return m_Category; }
    int GetEntry() const { return m_Entry; }
    int GetPicture() const { return m_Picture; }
    int GetPictureCount() const { return m_PictureCount; }
    bool HasPicture() const { return m_HasPicture; }
    bool IsAuto() const { return m_Auto; }
    int GetWindowStep() const { return m_WindowStep; }
    // The glyph drawn at each place: total ones, total tens, separator, current ones, current tens.
    std::array<int, kGlyphPlaces> GetCounterGlyphs() const;
    // Null outside Init .. OnRemove, or for an identifier outside the table.
    CGameScript_ButtonSpriteTask* GetButton(int id);
    CGameScript_DivideSpriteTask* GetPlate() { return m_Plate.get(); }
    CHelpPictureTable* GetHelp() { return m_Help.get(); }
    Base::Graphics::Graphics3D::CTextureMulti& GetLayer(int n) { return n == 0 ? m_Layer1 : m_Layer2; }

private:
    void _ReadNumber(Base::File::CScriptReader& reader);
    void _ReadButton(int id, Base::File::CScriptReader& reader);
    bool _EntryHasSeen(int category, int entry) const;
    bool _ChooseCategory(int category);
    bool _ChooseEntry(int entry);
    bool _ChoosePicture(int from);
    bool _ChoosePictureWithin(int from);
    void _LoadPicture();
    void _Leave();

    bool m_Listening = false;
    int m_Category = 0;
    int m_Entry = 0;
    int m_Picture = 0;
    int m_PictureCount = 0;
    bool m_HasPicture = false;
    Base::Graphics::Graphics3D::CTextureMulti m_Layer1;
    Base::Graphics::Graphics3D::CTextureMulti m_Layer2;
    bool m_Auto = false;
    int m_AutoTimer = 0;
    int m_WindowStep = 0;
    int m_Direction = kShowing;
    Base::Math::CQuadraticCounter m_OffsetX;
    Base::Math::CQuadraticCounter m_OffsetY;
    Base::Math::CLinearCounter m_Alpha;
    std::unique_ptr<CGameScript_DivideSpriteTask> m_Plate;
    std::unique_ptr<CConfigNumber> m_Number;
    int32_t m_GlyphX[kGlyphPlaces] = {};
    int32_t m_GlyphY[kGlyphPlaces] = {};
    std::array<std::unique_ptr<CGameScript_ButtonSpriteTask>, kButtonCount> m_Buttons;
    std::unique_ptr<CHelpPictureTable> m_Help;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
