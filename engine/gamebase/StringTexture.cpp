/*
 * Turns a string into pooled text textures, one per character, and plays each in and out through a
 * pair of motions. SetText and AddText share one path: _Walk wraps the bytes and makes the
 * characters, _JoinDashes restyles neighbouring dashes, and _Place sets positions; a failure on
 * the way clears the block. Attributes must be set before that path runs, because it reads them
 * and then drops them. Show and Hide start the characters that have no delay, and Update starts
 * the others in turn. m_Active links layout and animation: a motion is updated and drawn while it
 * is listed there.
 */
#include "engine/gamebase/StringTexture.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/graphics3d/TextureText.h"
#include "engine/base/graphics3d/TextureTextPool.h"

#include <algorithm>
#include <string_view>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::CTextureText;
using Base::Graphics::Graphics3D::CTextureTextPool;

// Either code counts as a dash, so a run may mix the two.
constexpr char kBoxDash[] = "\x84\x9F";
constexpr char kBarDash[] = "\x81\x5C";
// The style whose dash runs join, and the styles of a run's first, middle and last pieces.
constexpr int kJoiningStyle = 2;
constexpr int kFirstPieceStyle = 4;
constexpr int kMiddlePieceStyle = 7;
constexpr int kLastPieceStyle = 3;

bool IsDash(const STRING_CHAR_INFO& c) {
    return c.text.size() == 2 &&
           (c.text == std::string_view(kBoxDash) || c.text == std::string_view(kBarDash));
}

} // namespace

CStringTexture::CStringTexture() {
    m_Font.SetFontType(0);
    m_Font.m_TextColor = 0xFFFFFFFF;
}

// Clear hands the motions back to m_pFactory, so a factory set from outside must outlive this
// object.
CStringTexture::~CStringTexture() {
    Clear();
}

// The face goes into the font object, while SetFontType on this class sets m_FontType, the style
// that dash joining looks at. m_Face is kept so that GetFont can report it.
void CStringTexture::SetFont(int face) {
    m_Font.SetFontType(face);
    m_Face = face;
}

void CStringTexture::SetEdgeSize(int x, int y) {
    m_EdgeSize = {x, y};
}

// The default quality 2 gives 2 / 3 = 0 and so (0, 0), although the setting itself starts at (2,
// 2). The layout does not use this result: _MakeChar passes the setting to the pool as it is.
CStringTexture::POINT CStringTexture::GetEdgeSize() const {
    switch (m_Quality / 3) {
    case 1:
        return m_EdgeSize;
    case 2:
        return {2, 2};
    default:
        return {0, 0};
    }
}

// Finds or adds the entry for a position, so several overrides for one character gather in one
// entry and a repeated one replaces the earlier value. The flag tells _MakeChar which fields
// count. The reference points into m_Attributes and holds until the next entry is added.
STRING_ATTR_INFO& CStringTexture::_Attribute(int line, int column, uint32_t flag) {
    auto it = std::find_if(m_Attributes.begin(), m_Attributes.end(),
                           [&](const STRING_ATTR_INFO& a) { return a.line == line && a.column == column; });
    if (it == m_Attributes.end()) {
        STRING_ATTR_INFO& added = m_Attributes.emplace_back();
        added.line = line;
        added.column = column;
        it = m_Attributes.end() - 1;
    }
    it->flags |= flag;
    return *it;
}

const STRING_ATTR_INFO* CStringTexture::_FindAttribute(int line, int column) const {
    if (m_Attributes.empty()) {
        return nullptr;
    }
    auto it = std::find_if(m_Attributes.begin(), m_Attributes.end(),
                           [&](const STRING_ATTR_INFO& a) { return a.line == line && a.column == column; });
    return it == m_Attributes.end() ? nullptr : &*it;
}

// The text colour comes with this font, so the colour set by SetColor does not reach the
// character.
void CStringTexture::SetAttributeFont(int line, int column, const CFont& font) {
    _Attribute(line, column, STRING_ATTR_INFO::kFont).font = font;
}

void CStringTexture::SetAttributeFontQuality(int line, int column, int quality) {
    _Attribute(line, column, STRING_ATTR_INFO::kFontQuality).quality = quality;
}

void CStringTexture::SetAttributeFontType(int line, int column, int type) {
    _Attribute(line, column, STRING_ATTR_INFO::kFontType).fontType = type;
}

void CStringTexture::SetAttributeEdgeSize(int line, int column, int x, int y) {
    STRING_ATTR_INFO& a = _Attribute(line, column, STRING_ATTR_INFO::kEdgeSize);
    a.edgeX = x;
    a.edgeY = y;
}

void CStringTexture::SetAttributeShadowColor(int line, int column, uint32_t argb) {
    _Attribute(line, column, STRING_ATTR_INFO::kShadowColor).shadowColor = argb;
}

void CStringTexture::SetAttributeShadowBright(int line, int column, int bright) {
    _Attribute(line, column, STRING_ATTR_INFO::kShadowBright).shadowBright = bright;
}

void CStringTexture::SetAttributeShowMotion(int line, int column, int kind, int frames) {
    STRING_ATTR_INFO& a = _Attribute(line, column, STRING_ATTR_INFO::kShowMotion);
    a.showKind = kind;
    a.showTime = frames;
}

void CStringTexture::SetAttributeHideMotion(int line, int column, int kind, int frames) {
    STRING_ATTR_INFO& a = _Attribute(line, column, STRING_ATTR_INFO::kHideMotion);
    a.hideKind = kind;
    a.hideTime = frames;
}

void CStringTexture::SetAttributeShowDelay(int line, int column, int frames) {
    _Attribute(line, column, STRING_ATTR_INFO::kShowDelay).showDelay = frames;
}

void CStringTexture::SetAttributeHideDelay(int line, int column, int frames) {
    _Attribute(line, column, STRING_ATTR_INFO::kHideDelay).hideDelay = frames;
}

// Motions hold screen positions while c.x and c.y stay relative to the block, so a move needs no
// new layout.
void CStringTexture::SetPos(int x, int y) {
    m_Pos = {x, y};
    for (STRING_CHAR_INFO& c : m_Chars) {
        c.showMotion->SetPos(x + c.x, y + c.y);
        c.hideMotion->SetPos(x + c.x, y + c.y);
    }
}

void CStringTexture::SetAlpha(int alpha) {
    m_Alpha = std::clamp(alpha, 0, 255);
    for (STRING_CHAR_INFO& c : m_Chars) {
        c.showMotion->SetAlpha(m_Alpha);
        c.hideMotion->SetAlpha(m_Alpha);
    }
}

// The show motions report screen positions, so the block's position is taken off at the end.
CStringTexture::SIZE CStringTexture::GetSize() const {
    bool any = false;
    int right = 0;
    int bottom = 0;
    for (const STRING_CHAR_INFO& c : m_Chars) {
        POINT at;
        c.showMotion->GetPos(&at);
        // The first character sets the maximum instead of being compared with 0; otherwise a block
        // lying wholly at negative coordinates would come out too large.
        right = any ? std::max(right, at.x + c.size.cx) : at.x + c.size.cx;
        bottom = any ? std::max(bottom, at.y + c.size.cy) : at.y + c.size.cy;
        any = true;
    }
    return any ? SIZE{right - m_Pos.x, bottom - m_Pos.y} : SIZE{};
}

void CStringTexture::SetMotionTextureFactory(IMotionTextureFactory* factory) {
    m_pFactory = factory != nullptr ? factory : &m_OwnFactory;
}

void CStringTexture::_DropChars(bool keepOwnMotions) {
    m_Active.clear();
    CTextureTextPool* pool = CTextureTextPool::GetInstance();
    // Remake belongs to the embedded factory, so motions are kept for reuse when that factory is
    // the one in place; those of another factory go back to it.
    const bool keep = keepOwnMotions && m_pFactory == &m_OwnFactory;
    for (STRING_CHAR_INFO& c : m_Chars) {
        if (keep) {
            m_Reusable.push_back(c.showMotion);
            m_Reusable.push_back(c.hideMotion);
        } else {
            m_pFactory->Release(c.showMotion);
            m_pFactory->Release(c.hideMotion);
        }
        // Both motions share the one pool reference, so it is released once per character.
        pool->Release(c.texture);
    }
    m_Chars.clear();
}

// Takes kept motions in the order _DropChars stored them and creates new ones when they run out. A
// motion taken here belongs to the new character from then on.
CMotionTextureBase* CStringTexture::_NewMotion(int kind) {
    if (m_NextReusable < m_Reusable.size()) {
        return m_OwnFactory.Remake(m_Reusable[m_NextReusable++], kind);
    }
    return m_pFactory->Create(kind);
}

// Starts at m_NextReusable because the entries before it now belong to characters. Five old
// characters leave 10 motions; if three new ones take 6, the last 4 are released here.
void CStringTexture::_ReleaseReusable() {
    for (size_t k = m_NextReusable; k < m_Reusable.size(); ++k) {
        m_OwnFactory.Release(m_Reusable[k]);
    }
    m_Reusable.clear();
    m_NextReusable = 0;
}

void CStringTexture::Clear() {
    HideNow();
    _DropChars(false);
    ClearAttribute();
    m_PendingBreaks = 0;
    m_Text.clear();
}

// The old characters go before the new text is walked, so their motions are ready for _NewMotion
// to take.
void CStringTexture::SetText(const std::string& text) {
    HideNow();
    // A new message is laid out on every page: the old characters' motions are made anew in place.
    _DropChars(true);
    if (m_MaxLines < 1) {
        _ReleaseReusable();
        return;
    }
    m_Text = text;
    m_PendingBreaks = 0;
    std::vector<int> heights;
    const bool made = _Walk(text, 0, 0, 0, heights) && _JoinDashes();
    // Runs after success and failure alike, since Clear does not touch the kept motions that were
    // left over.
    _ReleaseReusable();
    if (!made) {
        Clear();
        return;
    }
    // Placing comes after joining, because a joined dash has a new texture with its own size and
    // margin.
    _Place(heights);
    ClearAttribute();
}

void CStringTexture::AddText(const std::string& text) {
    const int line = std::max(GetLineCount() - 1 + m_PendingBreaks, 0);
    // Bytes decide where the line wraps and characters decide which attribute applies, so both
    // columns are carried on. One double-byte character already on the line gives byte column 2
    // and character column 1.
    const int charColumn = m_PendingBreaks == 0 ? GetCharCount(line) : 0;
    const int byteColumn = m_PendingBreaks == 0 ? GetLineLength(line) : 0;
    if (m_MaxLines < 1 || line >= m_MaxLines) {
        return;
    }
    // _Place goes over the whole block again, so the heights of the old lines are rebuilt first. A
    // taller character added to the last line moves the old ones on that line down.
    std::vector<int> heights;
    for (const STRING_CHAR_INFO& c : m_Chars) {
        if (c.line >= static_cast<int>(heights.size())) {
            heights.resize(c.line + 1, 0);
        }
        heights[c.line] = std::max(heights[c.line], c.size.cy - c.margin.cy);
    }
    m_Text += text;
    // A failure drops the old characters and text as well, not just the added part.
    if (!_Walk(text, line, byteColumn, charColumn, heights) || !_JoinDashes()) {
        Clear();
        return;
    }
    _Place(heights);
    ClearAttribute();
}

// Splits the text into characters and appends them to m_Chars, raising heights to the tallest
// character of each line. Running out of lines ends the walk with true and leaves the rest of the
// text out. On false the characters made so far stay in m_Chars for the caller to clear.
bool CStringTexture::_Walk(const std::string& text, int line, int byteColumn, int charColumn,
                           std::vector<int>& heights) {
    CTextureTextPool* pool = CTextureTextPool::GetInstance();
    size_t i = 0;
    while (i < text.size()) {
        bool wrapped = false;
        if (byteColumn >= m_MaxChars) {
            ++line;
            byteColumn = 0;
            charColumn = 0;
            if (line >= m_MaxLines) {
                break;
            }
            wrapped = true;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            // The increments at the end of the loop bring both columns to 0 for the next
            // character.
            byteColumn = -1;
            charColumn = -1;
            if (!wrapped && ++line >= m_MaxLines) {
                break;
            }
            // Breaks are counted until a character follows them; what is left at the end tells
            // AddText how far down to start.
            ++m_PendingBreaks;
            ++i;
        } else {
            m_PendingBreaks = 0;
            const size_t length = Base::Auxiliary::IsSJISLeadByte(byte) ? 2 : 1;
            // A lead byte at the very end has no second byte, so the walk stops without making a
            // character from it.
            if (i + length > text.size()) {
                break;
            }
            if (!_MakeChar(pool, std::string_view(text).substr(i, length), line,
                           _FindAttribute(line, charColumn))) {
                return false;
            }
            const STRING_CHAR_INFO& made = m_Chars.back();
            if (line >= static_cast<int>(heights.size())) {
                heights.resize(line + 1, 0);
            }
            heights[line] = std::max(heights[line], made.size.cy - made.margin.cy);
            // Together with the increment below, a double-byte character moves the byte column by
            // 2 and the character column by 1.
            byteColumn += static_cast<int>(length) - 1;
            i += length;
        }
        ++byteColumn;
        ++charColumn;
    }
    return true;
}

// Builds one character from the block's settings, each replaced where the attribute's flag is set.
// It enters m_Chars when its texture and both motions exist; before that this method has to give
// back what it took.
bool CStringTexture::_MakeChar(CTextureTextPool* pool, std::string_view text, int line,
                               const STRING_ATTR_INFO* attribute) {
    auto has = [&](uint32_t flag) { return attribute != nullptr && (attribute->flags & flag) != 0; };
    const CFont& font = has(STRING_ATTR_INFO::kFont) ? attribute->font : m_Font;
    const POINT edge =
        has(STRING_ATTR_INFO::kEdgeSize) ? POINT{attribute->edgeX, attribute->edgeY} : m_EdgeSize;
    const uint32_t shadowColor = has(STRING_ATTR_INFO::kShadowColor) ? attribute->shadowColor : m_ShadowColor;
    const int shadowBright = has(STRING_ATTR_INFO::kShadowBright) ? attribute->shadowBright : m_ShadowBright;
    const bool ownShow = has(STRING_ATTR_INFO::kShowMotion);
    const bool ownHide = has(STRING_ATTR_INFO::kHideMotion);

    STRING_CHAR_INFO c;
    c.text = text;
    c.line = line;
    c.showDelay = has(STRING_ATTR_INFO::kShowDelay) ? attribute->showDelay : m_ShowDelay;
    c.hideDelay = has(STRING_ATTR_INFO::kHideDelay) ? attribute->hideDelay : m_HideDelay;
    // Quality and style are stored with the character because _JoinDashes needs them to ask the
    // pool for another texture.
    c.quality = has(STRING_ATTR_INFO::kFontQuality) ? attribute->quality : m_Quality;
    c.fontType = has(STRING_ATTR_INFO::kFontType) ? attribute->fontType : m_FontType;
    c.texture = pool->Get(c.text, font, c.fontType, c.quality, font.m_TextColor, shadowColor, shadowBright,
                          edge.x, edge.y);
    if (c.texture == nullptr) {
        return false;
    }
    c.texture->GetSize(&c.size.cx, &c.size.cy);
    c.margin = c.texture->GetMargin();
    c.showMotion = _NewMotion(ownShow ? attribute->showKind : m_ShowKind);
    c.hideMotion = _NewMotion(ownHide ? attribute->hideKind : m_HideKind);
    if (c.showMotion == nullptr || c.hideMotion == nullptr) {
        // The character is not in m_Chars yet, so _DropChars would not find these.
        m_pFactory->Release(c.showMotion);
        m_pFactory->Release(c.hideMotion);
        pool->Release(c.texture);
        return false;
    }
    c.showMotion->SetTexture(c.texture);
    c.showMotion->SetMotionTime(ownShow ? attribute->showTime : m_ShowTime);
    c.showMotion->SetAlpha(m_Alpha);
    c.hideMotion->SetTexture(c.texture);
    c.hideMotion->SetMotionTime(ownHide ? attribute->hideTime : m_HideTime);
    c.hideMotion->SetAlpha(m_Alpha);
    m_Chars.push_back(std::move(c));
    return true;
}

// Gives each dash next to another on its line a style by its place in the run: three dashes of
// style 2 become 4, 7 and 3, and two become 4 and 3. A lone dash keeps its texture. A run broken
// by a wrap is treated as one run per line.
bool CStringTexture::_JoinDashes() {
    for (size_t k = 0; k < m_Chars.size(); ++k) {
        STRING_CHAR_INFO& d = m_Chars[k];
        if (!IsDash(d)) {
            continue;
        }
        auto joins = [&](size_t other) { return IsDash(m_Chars[other]) && m_Chars[other].line == d.line; };
        const bool before = k > 0 && joins(k - 1);
        const bool after = k + 1 < m_Chars.size() && joins(k + 1);
        if (!before && !after) {
            continue;
        }
        const bool joining = d.fontType == kJoiningStyle;
        if (joining) {
            d.fontType = before && after ? kMiddlePieceStyle : before ? kLastPieceStyle : kFirstPieceStyle;
            if (!before) {
                // Moves everything after the first piece one further along in _Place.
                d.extraAdvance = 1;
            }
        }
        if (d.texture == nullptr) {
            continue;
        }
        CTextureText* old = d.texture;
        const POINT shadow = old->GetShadowOffset();
        // The font, colours and offsets are read from the old texture, so it has to be released
        // after this call.
        d.texture = CTextureTextPool::GetInstance()->Get(d.text, old->GetFont(), d.fontType, d.quality,
                                                         old->GetFont().m_TextColor, old->GetEdgeColor(),
                                                         old->GetEdgeAlpha(), shadow.x, shadow.y);
        CTextureTextPool::GetInstance()->Release(old);
        if (d.texture == nullptr) {
            return false;
        }
        // Both motions still point at the released texture until they are given the new one.
        d.showMotion->SetTexture(d.texture);
        d.hideMotion->SetTexture(d.texture);
        d.texture->GetSize(&d.size.cx, &d.size.cy);
        d.margin = d.texture->GetMargin();
    }
    return true;
}

// Characters share a bottom edge on their line and overlap by their margins. With heights 28 and
// 20 and a margin of 4, the line height is 28 - 4 = 24, so they sit at top - 4 and top + 4 and
// both end at top + 24. At the default interval the next line then starts 28 below.
void CStringTexture::_Place(const std::vector<int>& heights) {
    int x = 0;
    int top = 0;
    int current = 0;
    for (STRING_CHAR_INFO& c : m_Chars) {
        if (c.line != current) {
            top += heights[current] + m_LineInterval;
            x = 0;
            current = c.line;
        }
        c.x = x;
        c.y = top + heights[c.line] - c.size.cy;
        c.showMotion->SetPos(m_Pos.x + c.x, m_Pos.y + c.y);
        c.hideMotion->SetPos(m_Pos.x + c.x, m_Pos.y + c.y);
        x += c.extraAdvance + c.size.cx - c.margin.cx;
    }
}

// A motion listed twice would be updated and drawn twice a frame.
void CStringTexture::_Activate(CMotionTextureBase* motion) {
    if (std::find(m_Active.begin(), m_Active.end(), motion) == m_Active.end()) {
        m_Active.push_back(motion);
    }
}

void CStringTexture::_Deactivate() {
    m_Active.clear();
    m_NextIndex = 0;
    m_DelayCounter = 0;
    m_CurrentDelay = 0;
}

// Also works on a block already shown: characters in state 1 or 2 are skipped, so those appended
// by AddText play in while the earlier ones stay. A hide still running is cut short first.
void CStringTexture::Show() {
    if (m_State == 1) {
        return;
    }
    if (m_State == 3) {
        HideNow();
    }
    m_State = 1;
    m_NextIndex = 0;
    m_DelayCounter = 0;
    m_CurrentDelay = 0;
    bool found = false;
    int later = -1;
    for (size_t k = 0; k < m_Chars.size(); ++k) {
        STRING_CHAR_INFO& c = m_Chars[k];
        if (c.state == 1 || c.state == 2) {
            continue;
        }
        if (!found) {
            m_NextIndex = static_cast<int>(k);
            found = true;
        }
        c.showMotion->HideNow();
        c.showMotion->SetAlpha(m_Alpha);
        if (c.showDelay == 0) {
            _Activate(c.showMotion);
            c.showMotion->Show();
            c.state = 1;
        } else if (later < 0) {
            later = static_cast<int>(k);
        }
    }
    // Characters without a delay have just been started, so the turn-taking can begin at the first
    // delayed one.
    if (m_NextIndex == 0 && later >= 0) {
        m_NextIndex = later;
    }
    // Takes the first step at once, so the first delayed character starts in this call and not a
    // frame later.
    Update();
}

// A show still running is completed first, so the hide starts from a fully shown block.
void CStringTexture::Hide() {
    if (m_State == 0 || m_State == 3) {
        return;
    }
    if (m_State == 1) {
        ShowNow();
    }
    m_State = 3;
    _Deactivate();
    bool found = false;
    int later = -1;
    for (size_t k = 0; k < m_Chars.size(); ++k) {
        STRING_CHAR_INFO& c = m_Chars[k];
        const bool waiting = c.state != 3 && c.state != 0;
        if (waiting && !found) {
            m_NextIndex = static_cast<int>(k);
            found = true;
        }
        c.hideMotion->SetAlpha(m_Alpha);
        // The hide motions replace the show motions in m_Active. Each is put in its shown state
        // first, so a character with a delay stays visible until its turn.
        c.hideMotion->ShowNow();
        _Activate(c.hideMotion);
        if (c.hideDelay == 0) {
            c.hideMotion->Hide();
            c.state = 3;
        } else if (waiting && later < 0) {
            later = static_cast<int>(k);
        }
    }
    if (m_NextIndex == 0 && later >= 0) {
        m_NextIndex = later;
    }
    Update();
}

void CStringTexture::ShowNow() {
    if (m_State == 2) {
        return;
    }
    m_State = 2;
    _Deactivate();
    for (STRING_CHAR_INFO& c : m_Chars) {
        c.showMotion->SetAlpha(m_Alpha);
        c.showMotion->ShowNow();
        _Activate(c.showMotion);
        c.state = 2;
    }
}

// The motions are left as they are: off m_Active they are not drawn, and Show resets them before
// playing them again.
void CStringTexture::HideNow() {
    if (m_State == 0) {
        return;
    }
    m_State = 0;
    _Deactivate();
    for (STRING_CHAR_INFO& c : m_Chars) {
        c.state = 0;
    }
}

// Runs one frame of turn-taking. The counter is 0 when the next character is due, positive while a
// delay runs, and -1 once the last has started; then the block waits until no motion moves and
// settles through ShowNow or HideNow.
void CStringTexture::_Step(bool showing) {
    if (m_DelayCounter == -1) {
        const bool moving = std::any_of(m_Chars.begin(), m_Chars.end(), [&](const STRING_CHAR_INFO& c) {
            return (showing ? c.showMotion : c.hideMotion)->IsMoving();
        });
        if (!moving) {
            showing ? ShowNow() : HideNow();
        }
        return;
    }
    if (m_DelayCounter == 0) {
        m_CurrentDelay = 0;
        for (size_t k = static_cast<size_t>(std::max(m_NextIndex, 0)); k < m_Chars.size(); ++k) {
            STRING_CHAR_INFO& c = m_Chars[k];
            m_CurrentDelay = showing ? c.showDelay : c.hideDelay;
            const bool started = showing ? c.state == 1 || c.state == 2 : c.state == 3 || c.state == 0;
            ++m_NextIndex;
            // Characters without a delay were started by Show or Hide, and the loop passes over
            // them in the same frame.
            if (m_CurrentDelay != 0 && !started) {
                CMotionTextureBase* motion = showing ? c.showMotion : c.hideMotion;
                _Activate(motion);
                showing ? motion->Show() : motion->Hide();
                c.state = showing ? 1 : 3;
                break;
            }
        }
        if (m_NextIndex >= static_cast<int>(m_Chars.size())) {
            m_DelayCounter = -1;
            return;
        }
    }
    // A negative delay would never be reached and would hold the typing for good: it counts as one frame.
    if (++m_DelayCounter >= m_CurrentDelay) {
        m_DelayCounter = 0;
    }
}

// Stepping comes first, so a motion started in this frame also gets its first update in it.
void CStringTexture::Update() {
    if (m_State == 1 || m_State == 3) {
        _Step(m_State == 1);
    }
    // Looping over a copy keeps the iteration valid if m_Active changes while a motion updates.
    for (CMotionTextureBase* motion : std::vector<CMotionTextureBase*>(m_Active)) {
        motion->Update();
    }
}

void CStringTexture::Draw() {
    for (CMotionTextureBase* motion : m_Active) {
        motion->Draw();
    }
}

const STRING_CHAR_INFO* CStringTexture::_FindChar(int line, int index) const {
    int seen = 0;
    for (const STRING_CHAR_INFO& c : m_Chars) {
        // The count goes up for characters of this line alone, because the line test comes first.
        // A negative index matches nothing.
        if (c.line == line && seen++ == index) {
            return &c;
        }
    }
    return nullptr;
}

bool CStringTexture::GetCharPos(int line, int index, POINT* pos) const {
    const STRING_CHAR_INFO* c = _FindChar(line, index);
    *pos = c != nullptr ? POINT{c->x + m_Pos.x, c->y + m_Pos.y} : POINT{};
    return c != nullptr;
}

bool CStringTexture::GetCharSize(int line, int index, SIZE* size) const {
    const STRING_CHAR_INFO* c = _FindChar(line, index);
    *size = c != nullptr ? c->size : SIZE{};
    return c != nullptr;
}

bool CStringTexture::GetCharMargin(int line, int index, SIZE* margin) const {
    const STRING_CHAR_INFO* c = _FindChar(line, index);
    *margin = c != nullptr ? c->margin : SIZE{};
    return c != nullptr;
}

bool CStringTexture::GetChar(int line, int index, std::string* text) const {
    text->clear();
    const STRING_CHAR_INFO* c = _FindChar(line, index);
    if (c != nullptr) {
        *text = c->text;
    }
    return c != nullptr;
}

// Blank lines between characters count, so "a\n\nb" gives 3. Breaks after the last character do
// not; AddText adds those from m_PendingBreaks.
int CStringTexture::GetLineCount() const {
    int last = -1;
    for (const STRING_CHAR_INFO& c : m_Chars) {
        last = std::max(last, c.line);
    }
    return last + 1;
}

int CStringTexture::GetCharCount(int line) const {
    return static_cast<int>(std::count_if(m_Chars.begin(), m_Chars.end(),
                                          [&](const STRING_CHAR_INFO& c) { return c.line == line; }));
}

// Uses the same unit as m_MaxChars, so AddText can go on wrapping from it.
int CStringTexture::GetLineLength(int line) const {
    int bytes = 0;
    for (const STRING_CHAR_INFO& c : m_Chars) {
        bytes += c.line == line ? static_cast<int>(c.text.size()) : 0;
    }
    return bytes;
}

} // namespace QuonGameSDK4th::GameBase
