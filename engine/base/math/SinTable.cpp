// The fixed-point sine table.
#include "engine/base/math/SinTable.h"

#include <array>
#include <cmath>
#include <numbers>

namespace QuonGameSDK4th::Base::Math {
namespace {

std::array<int32_t, CSinTable::kSteps> BuildTable() {
    std::array<int32_t, CSinTable::kSteps> table{};
    for (int i = 0; i < CSinTable::kSteps; ++i) {
        table[i] = static_cast<int32_t>(std::sin(i * 2.0 * std::numbers::pi / CSinTable::kSteps) * 65536.0);
    }
    return table;
}

} // namespace

int32_t CSinTable::Get(uint32_t angle) {
    // Built on first use, so static initialisers of other files may read it too.
    static const std::array<int32_t, kSteps> table = BuildTable();
    return table[angle & (kSteps - 1)];
}

float FixedCos(uint32_t angle) {
    return static_cast<float>(CSinTable::Get(angle + 128)) * (1.0f / 65536.0f);
}

float SinF(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

float CosF(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

float Atan2F(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float SqrtF(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

} // namespace QuonGameSDK4th::Base::Math
