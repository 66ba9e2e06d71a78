// What the sand, rain and deep rain layers share: a list of grains or drops in 1/16-pixel fixed point,
// spawned each update by one rule from the layer's own generator, stepped along table sines, and removed
// once they have left the field on a side they head for.
#pragma once

#include "engine/base/math/Random.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"

#include <cstdint>
#include <list>

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageWeather : public ITalkCgImageTaskBase {
public:
    // One grain or drop.
    struct Record {
        bool alive = true;
        int32_t kind = 0;
        // Pixels x 16.
        int32_t x = 0;
        int32_t y = 0;
        // 512ths of a turn, 0..511.
        int32_t direction = 0;
        // 1/16 pixels a step.
        int32_t speed = 0;
        // Deep rain only.
        int32_t tailAlpha = 0;
        int32_t headAlpha = 0;
        // Pixels; 9999 until the first step.
        int32_t screenX = 9999;
        int32_t screenY = 9999;
        // Sand only.
        float scale = 0.0f;
    };

    // Spawns, steps every record and removes the dead; nothing before the load.
    void Update() override;
    void Draw2() override { Draw(); }
    bool DrawSmall() override;

    // Kept and returned; the field is drawn without them.
    void SetPos(int32_t x, int32_t y) override;
    POINT GetPos(POINT* pos) override;
    void SetShakeOffset(int32_t x, int32_t y) override;
    POINT GetShakeOffset(POINT* offset) override;
    void SetAlpha(int32_t alpha) override { m_Alpha = alpha; }
    int32_t GetAlpha() override { return m_Alpha; }

protected:
    // Updates of a load, so that the field is full when first drawn.
    static constexpr int kWarmUpUpdates = 1000;

    // A new record with its kind, direction, place and speed.
    virtual Record _Spawn() = 0;
    // One fixed-point step; the layer's own additions and its field decide the rest.
    virtual void _Step(Record* record) = 0;

    // The speed of a kind from the speed base.
    int32_t _Speed(int32_t kind);
    // Moves by the speed along the direction and sets the drawn position.
    static void _Move(Record* record);
    // Dead when of speed 0 or out of the margin-widened field on a side it heads for.
    static void _Judge(Record* record, int32_t margin, int32_t width, int32_t height);
    // Marks the layer loaded and fills the field.
    void _WarmUp();

    Base::Math::CRandom m_Random;
    std::list<Record> m_Records;
    int32_t m_SpeedBase = 0;
    // Sand and rain: the drawn field turns by twice this many steps.
    int32_t m_FieldAngle = 0;
    int32_t m_MaxCount = 0;
    bool m_bLoaded = false;

private:
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_ShakeX = 0;
    int32_t m_ShakeY = 0;
    int32_t m_Alpha = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
