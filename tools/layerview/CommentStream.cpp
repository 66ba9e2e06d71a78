// The viewer's comment stream.
#include "tools/layerview/CommentStream.h"

#include <utility>

namespace Tools::LayerView {

namespace {

// Moves comment lines across the screen from a fixed set of reusable slots. Each Update first
// frees the slots whose line has finished, then steps the slots, and at every kInterval updates
// tries to start the next text in a slot that is not created. No table of rows is kept: _PickRow
// works out the covered rows from the start height and right edge of the lines themselves.
constexpr int kStartX = 1290;
// A row stays busy while a line on it reaches right of this.
constexpr int kBusyRight = 949;
constexpr int kFontHeight = 40;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

} // namespace

CCommentStream::CCommentStream(std::vector<std::string> texts, int aspectClass)
    : m_Texts(std::move(texts)), m_Rows(aspectClass != 0 ? 18 : 12) {
    // The same stream on every run, so that shots can be compared.
    m_Random.SetSeed(38);
}

int CCommentStream::_PickRow() {
    std::vector<int> free;
    for (int row = 0; row < m_Rows; ++row) {
        bool busy = false;
        for (auto& line : m_Lines) {
            busy = busy ||
                   (line.IsCreated() && line.GetStartY() == row * kRowHeight && line.GetRight() > kBusyRight);
        }
        if (!busy) {
            free.push_back(row);
        }
    }
    if (free.empty()) {
        return static_cast<int>(m_Random.GetRand(static_cast<uint32_t>(m_Rows))) * kRowHeight;
    }
    return free[m_Random.GetRand(static_cast<uint32_t>(free.size()))] * kRowHeight;
}

bool CCommentStream::_Start(const std::string& text) {
    for (auto& line : m_Lines) {
        if (!line.IsCreated()) {
            const int y = _PickRow();
            if (!line.Create(text, kWhite, kBlack, 0, kFontHeight)) {
                return false;
            }
            line.SetPos(kStartX, y);
            return true;
        }
    }
    return false;
}

void CCommentStream::Update() {
    for (auto& line : m_Lines) {
        if (line.IsCreated() && line.IsFinished()) {
            line.Clear();
        }
    }
    for (auto& line : m_Lines) {
        line.Update();
    }
    // m_Wait starts at 0, so the first update starts a text and sets it to 19; the next start is
    // 20 updates later. The test for an empty list also guards the remainder below against a zero
    // divisor.
    if (!m_Texts.empty() && m_Wait-- <= 0) {
        _Start(m_Texts[m_Next]);
        // The turn passes on even when _Start returned false, so a text that found no slot is
        // skipped until the next round.
        m_Next = (m_Next + 1) % m_Texts.size();
        m_Wait = kInterval - 1;
    }
}

void CCommentStream::Draw(float scale) {
    for (auto& line : m_Lines) {
        if (line.IsCreated()) {
            line.Draw(scale);
        }
    }
}

} // namespace Tools::LayerView
