// One post of the staff roll's forum thread: a header line of three text pieces and up to three body lines
// (text, or one picture among them) rendered to textures, with its appear fade and its upward scroll.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"

#include <cstdint>
#include <string>
#include <vector>

struct BBSPostLine {
    enum Kind : int32_t { kText = 0, kLink = 1, kPicture = 2 };
    // For a picture, its file name.
    std::string text;
    int32_t kind = kText;
};

struct BBSPost {
    static constexpr int kMaxLines = 3;
    std::string header1;
    std::string header2;
    std::string header3;
    std::vector<BBSPostLine> lines;
    // In rows of 27 pixels: the header, one a text line, seven a picture.
    int32_t rows = 0;
};

// The staff roll sets the position, posts above, appear state and rows, and starts a scroll through the
// scroll counter, amount and state. Game thread only.
class CBBSThreadTexture {
public:
    enum ScrollState : int32_t { kIdle = 0, kScrolling = 1, kScrolled = 2 };
    enum AppearState : int32_t { kAppearing = 1, kShown = 2 };
    static constexpr int kLines = BBSPost::kMaxLines;

    CBBSThreadTexture() = default;
    CBBSThreadTexture(const CBBSThreadTexture&) = delete;
    CBBSThreadTexture& operator=(const CBBSThreadTexture&) = delete;
    virtual ~CBBSThreadTexture() = default;

    // False at the first piece that cannot be made; the pieces made before it stay and are drawn. An empty
    // text makes an empty piece. Lines past the third are not shown.
    bool Create(BBSPost post);
    void Reset();
    void Update();
    // scale = window width / 1280.
    void Draw(float scale);
    void ShowNow();
    void EndScroll();

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Header[3];
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Line[kLines];
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Picture;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    int32_t m_LineCount = 0;
    int32_t m_PictureLine = -1;
    // -1 while the slot is empty.
    int32_t m_PostsAbove = -1;
    int32_t m_ScrollState = kIdle;
    uint8_t m_ScrollFinished = 0;
    int32_t m_ScrollAmount = 0;
    QuonGameSDK4th::Base::Math::CLinearCounter m_AlphaCounter;
    QuonGameSDK4th::Base::Math::CLinearCounter m_ScrollCounter;
    int32_t m_AppearState = kAppearing;
    int32_t m_Rows = 0;
};
