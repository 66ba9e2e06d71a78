// The flame columns' side file, warm-up and draw.
#include "engine/gamelibrary/effects/Aura.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/gamelibrary/effects/AuraFlame.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Auxiliary::StringToInt;

namespace {

// The warm-up stops at this lower limit; Draw then raises the intensity by 1 per update up to
// kIntensity.
constexpr int32_t kWarmUpIntensity = 40;
constexpr int32_t kIntensity = 128;

// One flag for all auras, so every aura's first draw after an update changes what the next aura
// finds.
bool g_SharedToggle = false;

} // namespace

void CAura::ResetSharedToggle() {
    g_SharedToggle = false;
}

bool CAura::GetSharedToggle() {
    return g_SharedToggle;
}

bool CAura::Load(const std::string& sideFileName, int32_t kind) {
    Clear();
    m_Kind = kind;
    if (sideFileName.empty()) {
        return false;
    }
    // The name is kept before the file is opened, so Reload can try again after a failed read. It
    // has to follow Clear, which empties it.
    m_SideFileName = sideFileName;
    Base::File::CScriptReader reader;
    if (!reader.Load(sideFileName)) {
        return false;
    }
    std::string fields[3];
    bool inBlock = false;
    while (reader.ReadLine(fields, 3)) {
        if (!inBlock) {
            // Lines before the tag are skipped, and the tag line itself is consumed here too.
            inBlock = fields[0] == "#aura_pos";
            continue;
        }
        if (fields[0] == "##") {
            break;
        }
        Column column;
        const int32_t height = StringToInt(fields[0]);
        const int32_t left = StringToInt(fields[1]);
        const int32_t right = StringToInt(fields[2]);
        // The difference is taken in 64 bits because two extreme 32-bit edges could overflow.
        const int64_t width = static_cast<int64_t>(right) - left;
        // Without two rows there is no seed row, and without a column no texture.
        if (height < 2 || width <= 0) {
            continue;
        }
        auto texture = std::make_unique<G3D::CD3DTexture>();
        auto sum = std::make_unique<G3D::CD3DTexture>();
        // The flame starts as opaque black because each generation averages pixels already there.
        // The sum texture needs no fill: SumAuraFlameAdditions writes all of it.
        if (!texture->Create(static_cast<int>(width), height, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                             G3D::kPoolManaged, false) ||
            !texture->Fill(0xFF000000u) ||
            !sum->Create(static_cast<int>(width), height, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                         G3D::kPoolManaged, false)) {
            continue;
        }
        column.dstRect = {left, 0, right, height};
        column.srcRect = {0, 0, static_cast<int32_t>(width), height};
        // Each generation lifts the fire by one row, so the column starts about half grown. A
        // height of 64 runs 32 generations and ends at phase 32 and intensity 33; a height of 100
        // runs 50 and stops at intensity 40.
        for (int32_t i = 0; i < height / 2; ++i) {
            // Phase wraps at 1024. The flame uses it modulo 512, so going from 1023 to 0 makes no
            // jump.
            column.phase = (column.phase + column.speed) & 1023;
            column.intensity = std::min(column.intensity + 1, kWarmUpIntensity);
            GenerateAuraFlame(texture.get(), column.phase, column.intensity, 0);
        }
        if (!SumAuraFlameAdditions(texture.get(), sum.get())) {
            continue;
        }
        // The index is taken before the push and serves both texture lists, so the two must grow
        // together. Every failure above skips the line before either is touched.
        column.texture = static_cast<int32_t>(m_Textures.size());
        m_Textures.push_back(std::move(texture));
        m_Sums.push_back(std::move(sum));
        m_Columns.push_back(column);
    }
    // True means that the file was read, even if no column came out of it.
    return true;
}

void CAura::Clear() {
    m_Textures.clear();
    m_Sums.clear();
    m_Columns.clear();
    m_OffsetX = m_OffsetY = 0;
    m_bGenerated = false;
    m_SideFileName.clear();
}

void CAura::Reload() {
    // A copy is needed: Load takes the name by reference and clears the member before using it.
    const std::string name = m_SideFileName;
    const int32_t kind = m_Kind;
    Load(name, kind);
}

void CAura::SetOffset(int32_t x, int32_t y) {
    m_OffsetX = x;
    m_OffsetY = y;
}

void CAura::Draw() {
    const bool advance = !m_bGenerated;
    if (advance) {
        // The flip happens once per update for each aura, however often it is drawn. An aura alone
        // therefore generates at every second update.
        g_SharedToggle = !g_SharedToggle;
        m_bGenerated = true;
    }
    for (Column& column : m_Columns) {
        G3D::CD3DTexture* texture = m_Textures[static_cast<size_t>(column.texture)].get();
        G3D::CD3DTexture* sum = m_Sums[static_cast<size_t>(column.texture)].get();
        if (advance) {
            // Phase and intensity move on at each advance, also when the toggle holds back the
            // generation, so the next generation may see a phase 2 further on.
            column.phase = (column.phase + column.speed) & 1023;
            column.intensity = std::min(column.intensity + 1, kIntensity);
            if (g_SharedToggle) {
                GenerateAuraFlame(texture, column.phase, column.intensity, m_Kind);
                SumAuraFlameAdditions(texture, sum);
            }
        }
        const int32_t width = column.srcRect.right;
        // The seed row and the row under it are cut off: a height of 64 shows 62 rows, and the
        // smallest height, 2, shows none.
        const int32_t shown = column.srcRect.bottom - 2;
        const float left = static_cast<float>(m_OffsetX + column.dstRect.left);
        const float top = static_cast<float>(m_OffsetY);
        const G3D::D3DRectF dst{left, top, left + static_cast<float>(width), top + static_cast<float>(shown)};
        const G3D::D3DRectF src{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(shown)};
        sum->DrawSumStretch(dst, src, 0xFFFFFFFFu);
    }
}

} // namespace QuonGameSDK4th::GameLibrary
