// The laid-out text: wrapping and line breaks, bottom alignment from the sizes the text textures report, the
// joined dashes, per-position attributes, continuing a layout, the character-by-character show and hide, and
// the balance of pool references and motions.
#include "engine/gamebase/StringTexture.h"

#include "engine/base/graphics3d/TextureText.h"
#include "engine/base/graphics3d/TextureTextPool.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/ZoomMotionTexture.h"
#include "platform/gpu/Caps.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::CTextureTextPool;
using Base::Graphics::Graphics3D::D3DTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace Gpu = Platform::Gpu;
using POINT = CStringTexture::POINT;
using SIZE = CStringTexture::SIZE;

const std::string kA = "あ";
const std::string kBar = "―";
const std::string kBox = "─";

std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// A show or hide lasts its motion time in updates; every start is written down by the motion's user id, which
// is its creation number (a character makes its show motion, then its hide motion).
class CCountingMotion : public CMotionTextureBase {
public:
    CCountingMotion(std::vector<std::string>* log) : m_Log(log) {}
    void OnBeginShow() override { _Begin("show"); }
    void OnBeginHide() override { _Begin("hide"); }
    bool UpdateShowing() override { return ++m_Step >= m_MotionTime; }
    bool UpdateHiding() override { return ++m_Step >= m_MotionTime; }

private:
    void _Begin(const char* what) {
        m_Step = 0;
        m_Log->push_back(std::string(what) + std::to_string(m_UserId / 2));
    }
    std::vector<std::string>* m_Log;
    int m_Step = 0;
};

class CCountingFactory : public IMotionTextureFactory {
public:
    CMotionTextureBase* Create(int kind) override {
        kinds.push_back(kind);
        auto* motion = new CCountingMotion(&starts);
        motion->SetUserId(created++);
        return motion;
    }
    void Release(CMotionTextureBase* motion) override {
        released += motion != nullptr ? 1 : 0;
        delete motion;
    }
    std::vector<std::string> TakeStarts() { return std::exchange(starts, {}); }

    std::vector<int> kinds;
    std::vector<std::string> starts;
    int created = 0;
    int released = 0;
};

class StringTextureTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(320, 240);
        CTextureTextPool::GetInstance()->Clear();
    }
    void TearDown() override {
        CTextureTextPool::GetInstance()->Clear();
        D3DTest::TearDown();
    }

    // Lines of characters, '|' between lines, as the character queries read them.
    static std::string Lines(const CStringTexture& text) {
        std::string out;
        for (int line = 0; line < text.GetLineCount(); ++line) {
            out += line > 0 ? "|" : "";
            std::string c;
            for (int index = 0; text.GetChar(line, index, &c); ++index) {
                out += c;
            }
        }
        return out;
    }
    static std::vector<int> FontTypes(const CStringTexture& text) {
        std::vector<int> types;
        for (const STRING_CHAR_INFO& c : text.GetCharInfo()) {
            types.push_back(c.fontType);
            EXPECT_EQ(c.texture->GetStyle(), c.fontType) << "the texture is taken again with the new style";
        }
        return types;
    }
};

TEST_F(StringTextureTest, TheWalkWrapsAtTheByteWidthBreaksLinesAndStopsAtTheLineLimit) {
    struct Case {
        std::string text;
        int maxChars;
        int maxLines;
        std::string lines;
    };
    const Case cases[] = {
        {Repeat(kA, 21), 40, 3, Repeat(kA, 20) + "|" + kA},
        {Repeat(kA, 21), 41, 3, Repeat(kA, 21)},
        {"AB" + kA + "C", 3, 3, "AB" + kA + "|C"},
        {"A\nB", 40, 3, "A|B"},
        {"\nA", 40, 3, "|A"},
        {"A\n\nB", 40, 3, "A||B"},
        {"ABCD\nE", 4, 3, "ABCD|E"},
        {"ABCD\n\nE", 4, 3, "ABCD||E"},
        {"A\nB\nC\nD", 40, 3, "A|B|C"},
        {"ABCDEFG", 2, 3, "AB|CD|EF"},
        {"AB\x82", 40, 3, "AB"},
        {"A" + kA + "\x82\n", 40, 3, "A" + kA + "\x82\n"},
    };
    for (const Case& c : cases) {
        CStringTexture text;
        text.SetMaxCharNum(c.maxChars);
        text.SetMaxLineNum(c.maxLines);
        text.SetText(c.text);
        EXPECT_EQ(Lines(text), c.lines) << c.text;
        EXPECT_EQ(text.GetText(), c.text);
    }

    CStringTexture mixed;
    mixed.SetText(kA + "A");
    EXPECT_EQ(mixed.GetLineLength(0), 3);
    EXPECT_EQ(mixed.GetCharCount(0), 2);
    std::string out = "stale";
    POINT pos{9, 9};
    EXPECT_FALSE(mixed.GetChar(0, 2, &out));
    EXPECT_FALSE(mixed.GetCharPos(1, 0, &pos));
    EXPECT_EQ(out, "");
    EXPECT_EQ(pos.x + pos.y, 0);

    // A carriage return is a character, not a break; the text layer measures it empty and cannot render it,
    // so the whole text goes.
    mixed.SetText("A\rB");
    EXPECT_EQ(mixed.GetLineCount(), 0);
    EXPECT_EQ(mixed.GetText(), "");

    mixed.SetText(kA + "A");
    mixed.SetMaxLineNum(0);
    mixed.SetText("B");
    EXPECT_EQ(mixed.GetLineCount(), 0);
    EXPECT_EQ(mixed.GetText(), kA + "A") << "nothing laid out, the stored text kept";
}

TEST_F(StringTextureTest, CharactersSitOnTheBottomOfTheirLinesWhichAnEmptyLineDoesNotMove) {
    CStringTexture text;
    text.SetLineInterval(7);
    text.SetPos(30, 20);
    text.GetFontInfo().m_Height = 20;
    text.SetText("Ag" + kA + "\n\nx" + kA);
    ASSERT_EQ(Lines(text), "Ag" + kA + "||x" + kA);

    // The model: each line as tall as its tallest character less margin, the interval after a line that holds
    // characters, x advancing by width less margin.
    int top = 0;
    for (int line : {0, 2}) {
        int height = 0;
        SIZE size, margin;
        for (int i = 0; text.GetCharSize(line, i, &size); ++i) {
            text.GetCharMargin(line, i, &margin);
            height = std::max(height, size.cy - margin.cy);
        }
        int x = 0;
        for (int i = 0; text.GetCharSize(line, i, &size); ++i) {
            text.GetCharMargin(line, i, &margin);
            POINT pos;
            ASSERT_TRUE(text.GetCharPos(line, i, &pos));
            EXPECT_EQ(pos.x, 30 + x) << line << "," << i;
            EXPECT_EQ(pos.y, 20 + top + height - size.cy) << line << "," << i;
            x += size.cx - margin.cx;
        }
        top += height + 7;
    }

    // A leading break puts the first line one interval lower; the empty line before "x" added nothing more.
    CStringTexture leading;
    leading.SetLineInterval(7);
    leading.GetFontInfo().m_Height = 20;
    leading.SetText("\nx" + kA);
    int lineZeroHeight = 0;
    SIZE size, margin;
    for (int i = 0; text.GetCharSize(0, i, &size); ++i) {
        text.GetCharMargin(0, i, &margin);
        lineZeroHeight = std::max(lineZeroHeight, size.cy - margin.cy);
    }
    for (int i = 0; i < 2; ++i) {
        POINT alone, after;
        ASSERT_TRUE(leading.GetCharPos(1, i, &alone));
        text.GetCharPos(2, i, &after);
        EXPECT_EQ(alone.y, after.y - 20 - lineZeroHeight);
        leading.GetCharSize(1, i, &size);
        EXPECT_GE(alone.y + size.cy, 7) << "the first line starts one interval down";
    }

    const SIZE block = text.GetSize();
    text.GetCharSize(2, 1, &size);
    POINT last;
    text.GetCharPos(2, 1, &last);
    EXPECT_EQ(block.cy, last.y + size.cy - 20);
    EXPECT_GE(block.cx, last.x + size.cx - 30);
    EXPECT_EQ(CStringTexture().GetSize().cx, 0);
}

TEST_F(StringTextureTest, DashRunsOfTheJoiningStyleTakeTheirPiecesStyles) {
    struct Case {
        std::string text;
        int fontType;
        std::vector<int> types;
        std::vector<int> advances;
    };
    const Case cases[] = {
        {Repeat(kBar, 3), 2, {4, 7, 3}, {1, 0, 0}},
        {"A" + Repeat(kBox, 2), 2, {2, 4, 3}, {0, 1, 0}},
        {kBar + kBox + "A", 2, {4, 3, 2}, {1, 0, 0}},
        {kBar, 2, {2}, {0}},
        {Repeat(kBar, 2), 0, {0, 0}, {0, 0}},
        {kBar + "\n" + kBar, 2, {2, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        CStringTexture text;
        text.SetFontType(c.fontType);
        text.SetText(c.text);
        EXPECT_EQ(FontTypes(text), c.types) << c.text;
        std::vector<int> advances;
        for (const STRING_CHAR_INFO& info : text.GetCharInfo()) {
            advances.push_back(info.extraAdvance);
        }
        EXPECT_EQ(advances, c.advances) << c.text;
    }

    CStringTexture run;
    run.SetText(Repeat(kBar, 2));
    POINT first, second;
    SIZE size, margin;
    run.GetCharPos(0, 0, &first);
    run.GetCharPos(0, 1, &second);
    run.GetCharSize(0, 0, &size);
    run.GetCharMargin(0, 0, &margin);
    EXPECT_EQ(second.x, first.x + size.cx - margin.cx + 1) << "the first piece advances one pixel further";
}

TEST_F(StringTextureTest, AnAttributeChangesOnlyItsPositionAndIsGoneAfterTheLayout) {
    CCountingFactory factory;
    CStringTexture text;
    text.SetMotionTextureFactory(&factory);
    Base::Graphics::Graphics2D::CFont font;
    font.SetFontType(2);
    font.m_Height = 30;
    font.m_TextColor = 0xFF00FF00;
    text.SetAttributeFont(0, 2, font);
    text.SetAttributeFontQuality(0, 2, 1);
    text.SetAttributeFontType(0, 2, 1);
    text.SetAttributeEdgeSize(0, 2, 3, 4);
    text.SetAttributeShadowColor(0, 2, 0xFF112233);
    text.SetAttributeShadowBright(0, 2, 99);
    text.SetAttributeShowMotion(0, 2, 5, 12);
    text.SetAttributeHideMotion(0, 2, 7, 13);
    text.SetAttributeShowDelay(0, 2, 4);
    text.SetAttributeHideDelay(0, 2, 6);
    text.SetAttributeShowDelay(1, 0, 9);
    text.SetShowMotionKind(1);
    text.SetHideMotionKind(2);
    text.SetText("ABCD\nEF");

    const std::vector<STRING_CHAR_INFO>& chars = text.GetCharInfo();
    ASSERT_EQ(chars.size(), 6u);
    const STRING_CHAR_INFO& c = chars[2];
    EXPECT_TRUE(c.texture->GetFont() == font);
    EXPECT_EQ(c.texture->GetLevel(), 1);
    EXPECT_EQ(c.texture->GetStyle(), 1);
    EXPECT_EQ(c.texture->GetShadowOffset().x, 3);
    EXPECT_EQ(c.texture->GetShadowOffset().y, 4);
    EXPECT_EQ(c.texture->GetEdgeColor(), 0xFF112233u);
    EXPECT_EQ(c.texture->GetEdgeAlpha(), 99);
    EXPECT_EQ(c.showMotion->GetMotionTime(), 12);
    EXPECT_EQ(c.hideMotion->GetMotionTime(), 13);
    EXPECT_EQ(c.showDelay, 4);
    EXPECT_EQ(c.hideDelay, 6);
    EXPECT_THAT(factory.kinds, ElementsAre(1, 2, 1, 2, 5, 7, 1, 2, 1, 2, 1, 2));
    EXPECT_EQ(chars[4].showDelay, 9);
    for (size_t k : {0, 1, 3, 5}) {
        EXPECT_EQ(chars[k].texture->GetLevel(), 2) << k;
        EXPECT_EQ(chars[k].texture->GetStyle(), 2) << k;
        EXPECT_EQ(chars[k].texture->GetFont().m_TextColor, 0xFFFFFFFFu) << k;
        EXPECT_EQ(chars[k].texture->GetEdgeColor(), 0xFF000000u) << k;
        EXPECT_EQ(chars[k].showDelay, 1) << k;
        EXPECT_EQ(chars[k].hideDelay, 0) << k;
    }

    text.SetText("ABC");
    EXPECT_EQ(text.GetCharInfo()[2].texture->GetLevel(), 2) << "the attribute was used up";
}

TEST_F(StringTextureTest, AddTextContinuesAfterTheLastCharacterOrOnTheLineAfterABreak) {
    struct Case {
        std::string first;
        std::string added;
        int maxLines;
        std::string lines;
    };
    const Case cases[] = {
        {"AB\n", "C", 3, "AB|C"},
        {"AB", "C", 3, "ABC"},
        {"AB\n\n", "C", 3, "AB||C"},
        {"", "C", 3, "C"},
        {"ABCD", "E", 1, "ABCD"},
        {"AB", "CD\nE\nF", 2, "ABCD|E"},
    };
    for (const Case& c : cases) {
        CStringTexture text;
        text.SetMaxLineNum(c.maxLines);
        text.SetMaxCharNum(4);
        text.SetText(c.first);
        text.AddText(c.added);
        EXPECT_EQ(Lines(text), c.lines) << c.first << "+" << c.added;
    }
    CStringTexture full;
    full.SetText("A\nB\n");
    full.SetMaxLineNum(2);
    full.AddText("C");
    EXPECT_EQ(Lines(full), "A|B") << "the line after the break is beyond the limit";

    // Wrapping goes on counting the bytes already on the line, and positions follow the new characters.
    CStringTexture text;
    text.SetMaxCharNum(4);
    text.SetText("A" + kA);
    text.AddText("BC");
    EXPECT_EQ(Lines(text), "A" + kA + "B|C");
    CStringTexture whole;
    whole.SetMaxCharNum(4);
    whole.SetText("A" + kA + "BC");
    for (int line = 0; line < 2; ++line) {
        for (int i = 0; i < whole.GetCharCount(line); ++i) {
            POINT a, b;
            text.GetCharPos(line, i, &a);
            whole.GetCharPos(line, i, &b);
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
        }
    }
}

class StringTextureStepTest : public StringTextureTest {
protected:
    // Runs updates until the text stops moving (at most the given number), writing down the starts of each
    // frame as "frame:starts".
    std::vector<std::string> Run(CStringTexture& text, int frames) {
        std::vector<std::string> log;
        _Take(log, 0);
        for (int frame = 1; frame <= frames && text.IsMoving(); ++frame) {
            text.Update();
            _Take(log, frame);
        }
        return log;
    }

    static std::vector<int> States(const CStringTexture& text) {
        std::vector<int> states;
        for (const STRING_CHAR_INFO& c : text.GetCharInfo()) {
            states.push_back(c.state);
        }
        return states;
    }

    CCountingFactory m_Factory;

private:
    void _Take(std::vector<std::string>& log, int frame) {
        for (const std::string& start : m_Factory.TakeStarts()) {
            log.push_back(std::to_string(frame) + ":" + start);
        }
    }
};

TEST_F(StringTextureStepTest, CharactersStartOneDelayApartAndTheShowEndsWhenNoMotionMoves) {
    struct Case {
        int delay;
        std::vector<std::string> starts;
        int endFrame;
    };
    // Motion time 3: the last motion started on frame f moves until frame f + 2 (its own start counts one).
    const Case cases[] = {
        {0, {"0:show0", "0:show1", "0:show2"}, 3},
        {1, {"0:show0", "1:show1", "2:show2"}, 5},
        {2, {"0:show0", "2:show1", "4:show2"}, 7},
        // A negative delay would never be counted up to: it types like a delay of one.
        {-1, {"0:show0", "1:show1", "2:show2"}, 5},
    };
    for (const Case& c : cases) {
        CCountingFactory factory;
        CStringTexture text;
        text.SetMotionTextureFactory(&factory);
        text.SetShowDelay(c.delay);
        text.SetShowMotionTime(3);
        text.SetText("ABC");
        text.Show();
        EXPECT_TRUE(text.IsShowing());
        std::vector<std::string> starts;
        int frame = 0;
        while (true) {
            for (const std::string& s : factory.TakeStarts()) {
                starts.push_back(std::to_string(frame) + ":" + s);
            }
            if (!text.IsShowing() || frame == 20) {
                break;
            }
            text.Update();
            ++frame;
        }
        EXPECT_EQ(starts, c.starts) << "delay " << c.delay;
        EXPECT_EQ(frame, c.endFrame) << "delay " << c.delay;
        EXPECT_FALSE(text.IsMoving());
        EXPECT_TRUE(text.IsVisible());
    }
}

TEST_F(StringTextureStepTest, PerCharacterDelaysAndTurningRoundMidway) {
    CStringTexture text;
    text.SetMotionTextureFactory(&m_Factory);
    text.SetShowMotionTime(2);
    text.SetHideMotionTime(2);
    text.SetShowDelay(1);
    text.SetHideDelay(1);
    text.SetAttributeShowDelay(0, 1, 0);
    text.SetAttributeShowDelay(0, 2, 3);
    text.SetText("ABCD");

    text.Show();
    EXPECT_THAT(Run(text, 10), ElementsAre("0:show1", "0:show0", "1:show2", "4:show3"))
        << "a character without delay starts with the show, one with 3 holds the next for three frames";
    EXPECT_FALSE(text.IsMoving());
    EXPECT_TRUE(text.IsVisible());

    text.HideNow();
    text.Show();
    EXPECT_THAT(m_Factory.TakeStarts(), ElementsAre("show1", "show0"));
    text.Hide();
    EXPECT_TRUE(text.IsHiding()) << "the show was completed, then the hide began";
    EXPECT_THAT(m_Factory.TakeStarts(), ElementsAre("hide0"));
    EXPECT_THAT(States(text), ElementsAre(3, 2, 2, 2));
    text.Update();
    EXPECT_THAT(m_Factory.TakeStarts(), ElementsAre("hide1"));
    text.Show();
    EXPECT_TRUE(text.IsShowing());
    EXPECT_THAT(m_Factory.TakeStarts(), ElementsAre("show1", "show0"));
    text.ShowNow();
    EXPECT_TRUE(text.IsVisible());
    EXPECT_FALSE(text.IsMoving());
    EXPECT_THAT(States(text), ElementsAre(2, 2, 2, 2));
    for (const STRING_CHAR_INFO& c : text.GetCharInfo()) {
        EXPECT_FALSE(c.showMotion->IsMoving());
    }
    text.HideNow();
    EXPECT_FALSE(text.IsVisible());
    EXPECT_THAT(States(text), ElementsAre(0, 0, 0, 0));
}

TEST_F(StringTextureStepTest, AlphaAndPositionReachEveryMotion) {
    CStringTexture text;
    text.SetMotionTextureFactory(&m_Factory);
    text.SetText("AB");
    text.SetAlpha(300);
    EXPECT_EQ(text.GetAlpha(), 255);
    text.SetAlpha(-5);
    EXPECT_EQ(text.GetAlpha(), 0);
    text.SetAlpha(77);
    text.SetPos(10, 20);
    for (const STRING_CHAR_INFO& c : text.GetCharInfo()) {
        for (CMotionTextureBase* motion : {c.showMotion, c.hideMotion}) {
            POINT at;
            motion->GetPos(&at);
            EXPECT_EQ(motion->GetAlpha(), 77);
            EXPECT_EQ(at.x, 10 + c.x);
            EXPECT_EQ(at.y, 20 + c.y);
            EXPECT_EQ(motion->GetTexture(), c.texture);
        }
    }
}

TEST_F(StringTextureTest, ANewTextGivesEveryCharacterNewMotionsOfItsKinds) {
    CStringTexture text;
    text.SetShowMotionKind(1);
    text.SetShowMotionTime(5);
    text.SetPos(10, 20);
    text.SetAlpha(100);
    text.SetText("ABC");
    text.ShowNow();
    for (const STRING_CHAR_INFO& c : text.GetCharInfo()) {
        c.showMotion->SetUserId(7);
        c.hideMotion->SetSrcRect({1, 2, 3, 4});
    }

    text.SetHideMotionTime(3);
    text.SetAttributeShowMotion(0, 1, 2, 6);
    for (const std::string& next : {std::string("ABCD"), std::string("A")}) {
        text.SetText(next);
        const std::vector<STRING_CHAR_INFO>& chars = text.GetCharInfo();
        ASSERT_EQ(chars.size(), next.size());
        for (size_t k = 0; k < chars.size(); ++k) {
            const STRING_CHAR_INFO& c = chars[k];
            const bool zoom = next.size() > 1 && k == 1;
            EXPECT_EQ(std::type_index(typeid(*c.showMotion)),
                      zoom ? std::type_index(typeid(CZoom1MotionTexture)) : typeid(CFadeMotionTexture));
            EXPECT_EQ(std::type_index(typeid(*c.hideMotion)), std::type_index(typeid(CNullMotionTexture)));
            EXPECT_EQ(c.showMotion->GetMotionTime(), zoom ? 6 : 5);
            EXPECT_EQ(c.hideMotion->GetMotionTime(), 3);
            for (CMotionTextureBase* motion : {c.showMotion, c.hideMotion}) {
                POINT at;
                motion->GetPos(&at);
                EXPECT_EQ(at.x, 10 + c.x);
                EXPECT_EQ(at.y, 20 + c.y);
                EXPECT_EQ(motion->GetAlpha(), 100);
                EXPECT_EQ(motion->GetTexture(), c.texture);
                EXPECT_FALSE(motion->IsVisible());
                EXPECT_EQ(motion->GetUserId(), -1);
                CMotionTextureBase::RECT rect;
                motion->GetSrcRect(&rect);
                EXPECT_EQ(rect.left + rect.top, 0);
                EXPECT_EQ(rect.right, c.size.cx);
                EXPECT_EQ(rect.bottom, c.size.cy);
            }
        }
        text.SetAttributeShowMotion(0, 1, 2, 6);
    }
}

TEST_F(StringTextureTest, PoolReferencesAndMotionsBalanceAndAFailedTextureClearsTheText) {
    CTextureTextPool* pool = CTextureTextPool::GetInstance();
    CCountingFactory factory;
    {
        CStringTexture text;
        text.SetMotionTextureFactory(&factory);
        text.SetText("AB" + Repeat(kBar, 3));
        EXPECT_EQ(pool->GetReferenceCount(), 5);
        text.AddText("C\nD");
        EXPECT_EQ(pool->GetReferenceCount(), 7);
        text.SetText("XY");
        EXPECT_EQ(pool->GetReferenceCount(), 2);
        EXPECT_EQ(factory.created - factory.released, 4);
        text.Clear();
        EXPECT_EQ(pool->GetReferenceCount(), 0);
        EXPECT_EQ(factory.created, factory.released);
        text.SetText("QR");
        text.Show();
    }
    EXPECT_EQ(pool->GetReferenceCount(), 0);
    EXPECT_EQ(factory.created, factory.released);

    CStringTexture text;
    text.SetMotionTextureFactory(&factory);
    text.SetText("AB");
    text.ShowNow();
    Gpu::InjectFailure(Gpu::Call::CreateTexture, Gpu::Result::OutOfVideoMemory);
    text.AddText("Z");
    EXPECT_EQ(text.GetLineCount(), 0);
    EXPECT_EQ(text.GetText(), "");
    EXPECT_FALSE(text.IsVisible());
    EXPECT_EQ(pool->GetReferenceCount(), 0);
    EXPECT_EQ(factory.created, factory.released);
}

TEST_F(StringTextureTest, TheShownTextIsDrawnAtItsCharactersAndNothingOnceHidden) {
    CStringTexture text;
    text.GetFontInfo().m_Height = 24;
    text.SetColor(0xFFFFFFFF);
    text.SetEdgeSize(0, 0);
    text.SetFontQuality(0);
    text.SetPos(40, 30);
    text.SetText("■");
    SIZE size;
    POINT pos;
    ASSERT_TRUE(text.GetCharSize(0, 0, &size));
    ASSERT_TRUE(text.GetCharPos(0, 0, &pos));
    auto drawn = [&] {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(0xFF000000);
        text.Draw();
        Device()->EndScene();
        int lit = 0;
        int outside = 0;
        const std::vector<uint32_t> pixels = ReadTarget();
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const bool in = x >= pos.x && x < pos.x + size.cx && y >= pos.y && y < pos.y + size.cy;
                const bool on = (pixels[y * 320 + x] & 0xFFFFFF) != 0;
                lit += in && on;
                outside += !in && on;
            }
        }
        EXPECT_EQ(outside, 0);
        return lit;
    };
    EXPECT_EQ(drawn(), 0);
    text.ShowNow();
    EXPECT_GT(drawn(), size.cx * size.cy / 4);
    text.HideNow();
    EXPECT_EQ(drawn(), 0);
}

TEST_F(StringTextureTest, SettersKeepTheirValuesAndTheEdgeFollowsTheQuality) {
    CStringTexture text;
    EXPECT_EQ(text.GetMaxCharNum(), 40);
    EXPECT_EQ(text.GetMaxLineNum(), 3);
    EXPECT_EQ(text.GetLineInterval(), 4);
    EXPECT_EQ(text.GetColor(), 0xFFFFFFFFu);
    text.SetCharInterval(5);
    EXPECT_EQ(text.GetCharInterval(), 5);
    text.SetEdgeSize(3, 4);
    const std::map<int, POINT> edges = {{0, {0, 0}}, {2, {0, 0}}, {3, {3, 4}}, {5, {3, 4}}, {6, {2, 2}}, {9, {0, 0}}};
    for (const auto& [quality, edge] : edges) {
        text.SetFontQuality(quality);
        EXPECT_EQ(text.GetEdgeSize().x, edge.x) << quality;
        EXPECT_EQ(text.GetEdgeSize().y, edge.y) << quality;
    }
    text.SetFont(2);
    EXPECT_EQ(text.GetFont(), 2);
    Base::Graphics::Graphics2D::CFont face;
    face.SetFontType(2);
    EXPECT_EQ(text.GetFontInfo().m_FaceName, face.m_FaceName);
    text.SetMotionTextureFactory(nullptr);
    EXPECT_NE(text.GetMotionTextureFactory(), nullptr);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
