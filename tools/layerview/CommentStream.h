// Comment lines streamed over the viewer's layers the way the talk engine's comment overlay streams them:
// each started at x 1290 on a free row, stepped, drawn at the window's scale and cleared when it has crossed.
#pragma once

#include "engine/base/math/Random.h"
#include "engine/gamelibrary/effects/CommentTexture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tools::LayerView {

class CCommentStream {
public:
    // Lines 40 pixels apart, 18 rows on a 4:3 window and 12 on a 16:9 one.
    static constexpr int kRowHeight = 40;
    // A new line every so many updates.
    static constexpr int kInterval = 20;

    // The texts in Shift-JIS, shown in turn and round again; the aspect class of the window (0 16:9, 1 4:3).
    CCommentStream(std::vector<std::string> texts, int aspectClass);

    // Clears the lines that have crossed, steps the others, and starts the next text when its turn comes.
    void Update();
    // Every line that holds a text, under the window's scale (window width / 1280).
    void Draw(float scale);

private:
    // The row a new line takes: one of the rows no line still covers right of x 949, at random, or any row
    // when every one is covered.
    int _PickRow();
    // False when the text cannot be rendered or every slot is taken.
    bool _Start(const std::string& text);

    std::vector<std::string> m_Texts;
    int m_Rows;
    std::array<QuonGameSDK4th::GameLibrary::CCommentTexture, 30> m_Lines;
    QuonGameSDK4th::Base::Math::CRandom m_Random;
    size_t m_Next = 0;
    int m_Wait = 0;
};

} // namespace Tools::LayerView
