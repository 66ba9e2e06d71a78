// The spark task.
#include "engine/gamebase/SparkTexture.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/math/Random.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Keeps a list of short flashes, each with two counters of its own that run on different clocks.
// AddSpark picks a picture, measures it and starts both counters; Draw steps the fade and draws,
// while Update steps the life and removes what has ended. The fade therefore advances with draws
// and the removal with updates, whatever the ratio between the two.
constexpr int32_t kFadeSteps = 30;
// The life counter's end value is never read: only its end is.
constexpr int32_t kLifeEnd = 30;
// Longer than the fade, so with one draw per update a spark has gone dark before it is removed.
constexpr int32_t kLifeSteps = 35;

// An additive draw ignores the alpha: the fade darkens the colour too, so the addition weakens with it.
uint32_t FadeColor(int32_t fade) {
    // The fade starts at 256, one more than a byte holds, hence the clamp. A fade of 128 gives
    // 0x80808080.
    const auto level = static_cast<uint32_t>(std::clamp(fade, 0, 255));
    return level << 24 | level << 16 | level << 8 | level;
}

} // namespace

CSparkTexture::CSparkTexture() {
    _LoadImages();
}

// Ended sparks are only marked in the loop and erased after it, because erasing inside would
// invalidate the iteration.
void CSparkTexture::Update() {
    for (Spark& spark : m_Sparks) {
        spark.life.Next();
        if (spark.life.IsEnd()) {
            spark.alive = false;
        }
    }
    std::erase_if(m_Sparks, [](const Spark& spark) { return !spark.alive; });
}

void CSparkTexture::Draw() {
    const auto x = static_cast<float>(m_OffsetX);
    const auto y = static_cast<float>(m_OffsetY);
    for (Spark& spark : m_Sparks) {
        spark.fade.Next();
        const G3D::D3DRectF dst{
            static_cast<float>(spark.dstRect.left) + x, static_cast<float>(spark.dstRect.top) + y,
            static_cast<float>(spark.dstRect.right) + x, static_cast<float>(spark.dstRect.bottom) + y};
        const G3D::D3DRectF src{static_cast<float>(spark.srcRect.left), static_cast<float>(spark.srcRect.top),
                                static_cast<float>(spark.srcRect.right),
                                static_cast<float>(spark.srcRect.bottom)};
        G3D::CD3DTexture& image = spark.firstImage ? m_FirstImage : m_SecondImage;
        image.DrawAddStretch(dst, src, FadeColor(spark.fade.GetValue()));
    }
}

void CSparkTexture::AddSpark(int x, int y) {
    Base::Math::CRandom random;
    Spark spark;
    spark.x = x;
    spark.y = y;
    // Chosen before the size is read and kept in the spark, so that Draw uses the picture its
    // rectangles were measured from.
    spark.firstImage = (random.GenRand() & 1) != 0;
    const Base::Graphics::Graphics2D::SIZE size = (spark.firstImage ? m_FirstImage : m_SecondImage).GetSize();
    // The halves are whole numbers: at x = 100 a width of 64 spans 68 to 132, and a width of 33
    // spans 84 to 116.
    spark.dstRect = {x - size.cx / 2, y - size.cy / 2, x + size.cx / 2, y + size.cy / 2};
    spark.srcRect = {0, 0, size.cx, size.cy};
    spark.fade.Set(256, 0, kFadeSteps);
    spark.life.Set(0, kLifeEnd, kLifeSteps);
    spark.alive = true;
    m_Sparks.push_back(spark);
}

void CSparkTexture::_LoadImages() {
    m_FirstImage.LoadFile("zanobj\\zan006-000.bmp", Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                          G3D::kPoolManaged, false);
    m_SecondImage.LoadFile("zanobj\\zan006-001.bmp", Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                           G3D::kPoolManaged, false);
}

} // namespace QuonGameSDK4th::GameLibrary
