// A factory of recording effects for the driver tests: each effect notes the draw calls it gets.
#pragma once

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DBase.h"
#include "engine/base/graphics3d/transition/Transiter3D.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

struct TransCall {
    std::string slot;
    int32_t progress = 0;
    ITexture* goes = nullptr;
    ITexture* comes = nullptr;
    bool operator==(const TransCall&) const = default;
};

class CRecordingTrans : public ITrans3DBase {
public:
    CRecordingTrans(int type, std::vector<TransCall>* calls) : m_Type(type), m_pCalls(calls) {}
    int GetDrawType() override { return m_Type; }
    bool DrawNone(CD3DDevice*, int32_t progress) override {
        return _Note("None", progress, nullptr, nullptr);
    }
    bool DrawGoes(CD3DDevice*, ITexture* goes, int32_t progress) override {
        return _Note("Goes", progress, goes, nullptr);
    }
    bool DrawComes(CD3DDevice*, ITexture* comes, int32_t progress) override {
        return _Note("Comes", progress, nullptr, comes);
    }
    bool DrawGoesComes(CD3DDevice*, ITexture* goes, ITexture* comes, int32_t progress) override {
        return _Note("GoesComes", progress, goes, comes);
    }

private:
    bool _Note(const char* slot, int32_t progress, ITexture* goes, ITexture* comes) {
        m_pCalls->push_back({slot, progress, goes, comes});
        return true;
    }

    int m_Type;
    std::vector<TransCall>* m_pCalls;
};

// Makes recording effects of one draw type, or nothing; counts what it made and got back.
class CRecordingFactory : public ITrans3DFactory {
public:
    explicit CRecordingFactory(int type) : m_Type(type) {}
    ITrans3DBase* Create(int32_t number) override {
        m_Numbers.push_back(number);
        if (m_Refuse) {
            return nullptr;
        }
        ++m_Live;
        return new CRecordingTrans(m_Type, &m_Calls);
    }
    void Release(ITrans3DBase* effect) override {
        if (effect != nullptr) {
            --m_Live;
        }
        delete effect;
    }

    int m_Type;
    bool m_Refuse = false;
    int m_Live = 0;
    std::vector<int32_t> m_Numbers;
    std::vector<TransCall> m_Calls;
};

// One frame of a running transition as the task list draws it.
inline void DrawTransitionFrame(CD3DDevice* device, ITransiter3D& transiter,
                                const std::function<void()>& drawGoes, const std::function<void()>& drawComes,
                                int32_t progress) {
    device->ClearTarget(0xFF000000);
    transiter.BeginGoes();
    device->ClearTarget(0xFF000000);
    drawGoes();
    transiter.EndGoes();
    transiter.BeginComes();
    device->ClearTarget(0xFF000000);
    drawComes();
    transiter.EndComes();
    transiter.Draw(progress);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
