// The story's interrogation: the player picks a heroine, then one of three question panels that float and
// wobble beside her devil picture, her rank chart and her inner voices; the question picked selects the next
// chapter. The relationship tree can be opened over the screen. Survives a change of window type. Game
// thread only.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/ButtonManager.h"
#include "game/app/ChangeWindow.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/GameMainMenuBar.h"
#include "game/app/GameMainTask.h"
#include "game/app/ScriptData.h"
#include "game/story/DevilScControl.h"
#include "game/story/MindVoice.h"
#include "game/story/RasterEffect.h"
#include "game/story/TreeDiagram.h"

#include <array>
#include <cstdint>
#include <memory>

// Declares the interrogation screen, which joins a heroine selection, floating question panels, a
// rank chart and a relationship tree. Init loads everything once; choosing a heroine reloads her
// rank, questions, chart and voices into the shared members, which the moving and drawing methods
// then work from. Panel positions are kept in 1280-wide units, apart from the buttons' scaled
// ones. The button managers and the menu bar hold plain pointers to objects the scene owns, so
// these are detached before the objects are freed.
class CApp;

// 0 apart; else 1 when the overlap is wider than tall, 2 when taller than wide, 3 when both are equal.
int TestRectOverlap(const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& a,
                    const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& b);

class CQuestionScene : public IGameMainTask, public IChangeWindow {
public:
    static constexpr int kHeroines = 3;
    static constexpr int kLevels = 5;
    // A rank of 3 or more: the heroine is finished at the level.
    static constexpr int kFinishedRank = 3;
    // Pictures, heard flags and motions have four slots, but _LoadQuestion creates buttons for
    // kPanels of them; the last slot can hold a picture without floating.
    static constexpr int kPanelSlots = 4;
    static constexpr int kPanels = 3;
    // One row per rank, 0 to 2; a finished rank has none.
    static constexpr int kChartRows = 3;
    // A panel picture this wide takes the wide frame; any other the narrow one.
    static constexpr int kWidePanelWidth = 512;
    // Init sets this value, and _PlayAnswerVoice leaves it by setting the phase to 0.
    static constexpr int kNoEnding = -1;
    enum SwitchPhase : int32_t { kSwitchFading = 0, kSwitchShowing = 10, kSwitchAfterTree = 11 };

    // In 1280-wide units.
    struct PanelMotion {
        // Column of the frame picture being shown, 0 to 2.
        int32_t column = 0;
        // Moves since the last column change; at 20 it returns to 0 and the column advances.
        int32_t ticks = 0;
        // Wobble angle in degrees, wrapped into one turn on each move.
        float phase = 0.0f;
        // Degrees added per move; negative for odd panels.
        float wobbleSpeed = 0.0f;
        // Top-left corner of the panel, not its centre.
        float x = 0.0f;
        float y = 0.0f;
        // Magnitude only; a bounce changes the direction and leaves the speed alone.
        float speedX = 0.0f;
        float speedY = 0.0f;
        // Either 1 or -1, chosen at random when the panel is created.
        float dirX = 1.0f;
        float dirY = 1.0f;
    };
    struct ChartPoint {
        int32_t x = 0;
        int32_t y = 0;
    };
    struct ChartRow {
        // How many entries of cells and marks are filled: 3, although the arrays have room for 4.
        int32_t cellCount = 0;
        // Filled for rows 0 and 1 only; in the last row this and the stamp stay at (0, 0).
        ChartPoint answer;
        ChartPoint stamp;
        std::array<ChartPoint, kPanelSlots> cells{};
        std::array<ChartPoint, kPanelSlots> marks{};
    };

    CQuestionScene() = default;
    // A copy would share no registration with the window manager, and its button managers would
    // point at the first scene's buttons.
    CQuestionScene(const CQuestionScene&) = delete;
    CQuestionScene& operator=(const CQuestionScene&) = delete;
    ~CQuestionScene() override;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // The running game written to the snapshot, then the confirmation window and the panels gone for good.
    void OnBeforeChange() override;
    // The snapshot read back; the story builds the interrogation again.
    void OnAfterChange() override;

    // State the tests read.
    int32_t GetHeroine() const { return m_Heroine; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetRank() const { return m_Rank; }
    bool IsLocked() const { return m_Locked; }
    bool IsChosen() const { return m_Chosen; }
    bool IsSwitching() const { return m_Switching; }
    int32_t GetSwitchPhase() const { return m_SwitchPhase; }
    bool IsEndingStarted() const { return m_EndingStarted; }
    int32_t GetEndingPhase() const { return m_EndingPhase; }
    int32_t GetPanelCount() const { return m_PanelCount; }
    int32_t GetPointedPanel() const { return m_PointedPanel; }
    int32_t GetPushedPanel() const { return m_PushedPanel; }
    // A reference into the live state: a position written here reaches the button at the next
    // move. k is not checked and must be below kPanelSlots.
    PanelMotion& GetMotion(int k) { return m_Motion[k]; }
    // Null past the panels.
    QuonGameSDK4th::GameBase::CButton_Ratio* GetPanelButton(int k);
    const ChartRow& GetChartRow(int r) const { return m_ChartRows[r]; }
    // Neither index is checked: r is below kChartRows, p below kPanelSlots.
    int32_t GetHeard(int r, int p) const { return m_Heard[r][p]; }
    bool IsPointedFlag(int k) const { return m_PointedFlags[k] != 0; }
    // The reduced, unscaled rectangle used for bumping, not the one the pointer is tested against.
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT GetPanelRect(int k) { return _GetPanelRect(k); }
    void MovePanels() { _MovePanels(); }
    QuonGameSDK4th::GameBase::CButton& GetHeroineButton(int h) { return m_HeroineButtons[h]; }
    QuonGameSDK4th::GameBase::CButton& GetTreeButton() { return m_TreeButton; }
    CTreeDiagram& GetTree() { return m_Tree; }
    CDevilScControl& GetDevil() { return m_Devil; }
    CGameMainMenuBar& GetMenuBar() { return m_MenuBar; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetFadeCounter() { return m_Fade; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetVoice() { return m_Voice; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetClosingSound() { return m_Closing; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetEffectSound() { return m_Effect; }
    // Null from a window change's start until the scene is replaced.
    CConfirmationWindow* GetConfirmationWindow() { return m_Confirmation.get(); }

private:
    using CTextureMulti = QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti;
    using CDivideTexture = QuonGameSDK4th::GameBase::CDivideTexture;
    using RECT = QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

    CApp& _App();
    float _Scale();
    void _Load();
    void _LoadPictures();
    void _CreateButtons(float s);
    void _ChooseFirstHeroine();
    void _SelectHeroine(int32_t h);
    // Reads the rank of m_Heroine at m_Level, so both must be set first.
    void _LoadRank();
    // Compares with m_Rank, which must belong to heroine x.
    bool _IsLocked(int32_t x);
    void _PlayAnswerVoice(int32_t h);
    // Scenario values live in the application's game data, so what is written there outlasts the
    // scene.
    int32_t _Value(int index);
    void _SetValue(int index, int32_t value);

    // The update's parts.
    void _UpdateEnding(bool ok);
    // True when the update stops at the change.
    bool _UpdateSwitch();
    void _StartSwitch(int32_t target);
    void _UpdateHeroineButtons();
    void _UpdateTreeButton(bool no);
    void _UpdatePanels();
    void _ChooseQuestion(int j);
    void _PushHeroineButtons();

    // Panels and chart.
    void _LoadQuestion(int32_t h);
    void _ClearPanels();
    void _CreatePanels(int32_t frame, int32_t count);
    void _MovePanels();
    void _DrawPanels(int32_t alpha);
    void _DrawPanel(int k, int row, uint32_t color);
    void _DrawChart();
    RECT _GetPanelRect(int i);
    // Takes scaled pixels, unlike the positions in m_Motion.
    void _SetPanelPos(int i, float x, float y);
    void _LayOutChart(int32_t a1, int32_t a2);
    void _PanelCellSize(int k, int* w, int* h);

    void _DrawHeader(const Platform::Gpu::Matrix& screen);
    void _DrawFooter(const Platform::Gpu::Matrix& screen);

    // Owned here and lent to the menu bar, whose pointer has to be cleared before this is reset
    // during play.
    std::unique_ptr<CConfirmationWindow> m_Confirmation;

    // Pictures.
    std::array<CTextureMulti, 3> m_Backgrounds;
    CRasterEffect m_Raster;
    CTextureMulti m_Band;
    // "obj\o000_002.bmp", "obj\o000_001.bmp".
    std::array<CTextureMulti, 2> m_Headers;
    CTextureMulti m_Digits;
    CDivideTexture m_DigitGrid;
    CTextureMulti m_HoursFrame;
    CTextureMulti m_LevelCells;
    CDivideTexture m_LevelGrid;
    CTextureMulti m_CaseFrame;
    CTextureMulti m_CaseDigits;
    CDivideTexture m_CaseGrid;
    CTextureMulti m_StatusFrame;
    std::array<CTextureMulti, 2> m_ChartPictures;
    CTextureMulti m_ChartCells;
    CDivideTexture m_ChartGrid;
    CTextureMulti m_AnswerMarker;
    // _LoadQuestion fills the first two, matching the two chart rows that have a stamp point.
    std::array<CTextureMulti, 3> m_RowStamps;
    CTextureMulti m_HeardMark;

    CDevilScControl m_Devil;

    CButtonManager m_HeroineManager;
    CTextureMulti m_HeroineImage;
    std::array<QuonGameSDK4th::GameBase::CButton, kHeroines> m_HeroineButtons;
    CButtonManager m_TreeManager;
    CTextureMulti m_TreeImage;
    QuonGameSDK4th::GameBase::CButton m_TreeButton;
    CTextureMulti m_TreeBar;
    std::array<CTextureMulti, 3> m_Footers;
    // Grid n divides footer n + 1.
    std::array<CDivideTexture, 2> m_FooterGrids;

    // Panels.
    CButtonManager m_PanelManager;
    std::array<CTextureMulti, kPanelSlots> m_PanelPictures;
    // A new array for each heroine. The panel manager keeps pointers into it, so it is replaced
    // only through _ClearPanels.
    std::unique_ptr<QuonGameSDK4th::GameBase::CButton_Ratio[]> m_PanelButtons;
    // 0 whenever there is no button array; loops over the panels rely on this.
    int32_t m_PanelCount = 0;
    // Index of the panel under the pointer, or -1; never set together with m_PushedPanel.
    int32_t m_PointedPanel = -1;
    int32_t m_PushedPanel = -1;
    // Divide the question pictures, not the frames; their cell size decides walls and bumps.
    std::array<CDivideTexture, kPanelSlots> m_PanelCells;
    // Wide, narrow.
    std::array<CTextureMulti, 2> m_Frames;
    std::array<CDivideTexture, 2> m_FrameGrids;
    std::array<PanelMotion, kPanelSlots> m_Motion;
    std::array<CTextureMulti, 2> m_LockOverlays;
    std::array<CDivideTexture, 2> m_LockGrids;
    std::array<CTextureMulti, 2> m_LockNotices;
    // Keeps the last file loaded, since an unknown level or heroine loads nothing.
    CScriptData m_QuestionData;

    CGameMainMenuBar m_MenuBar;
    CTreeDiagram m_Tree;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Effect;
    CMindVoice m_MindVoice;

    // 0-based, while m_Day counts from 1. Taken from the scenario values unchecked, so it is
    // tested wherever it indexes a table.
    int32_t m_Level = 0;
    // The raw stored rank: it can be kFinishedRank or more, or negative, and needs a test before
    // it indexes a row.
    int32_t m_Rank = 0;
    int32_t m_Day = 0;
    int32_t m_Hour = 0;
    int32_t m_Remaining = 0;
    int32_t m_CaseNumber = 0;
    int32_t m_CaseFigure = 0;
    int32_t m_Heroine = 0;
    std::array<ChartRow, kChartRows> m_ChartRows{};
    int32_t m_ChartRowCount = 0;
    // By rank, then panel slot; 1 or more means heard. Copied from the scenario values when a
    // heroine's questions are loaded.
    std::array<std::array<int32_t, kPanelSlots>, kChartRows> m_Heard{};
    std::array<uint8_t, kPanelSlots> m_PointedFlags{};
    bool m_Chosen = false;
    bool m_Switching = false;
    int32_t m_SwitchPhase = kSwitchFading;
    int32_t m_SwitchTarget = 0;
    bool m_EndingStarted = false;
    // The lock test's result from the last loading of questions; it disables all panels when true.
    bool m_Locked = false;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Fade;
    int32_t m_EndingPhase = kNoEnding;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Voice;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Closing;
    QuonGameSDK4th::Base::Math::CLinearCounter m_EndingWait;
    // True once Init has registered the scene; tells the destructor whether there is a
    // registration to remove.
    bool m_Listening = false;
};
