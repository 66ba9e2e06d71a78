// A picture-layer manager whose kinds make recording layers: each layer writes its creation, draws and end
// into one shared log under the name it was created with.
#pragma once

#include "engine/gamelibrary/talk/TalkCgImageManager.h"
#include "platform/system/Clock.h"
#include "tests/engine/gamelibrary/effects/RecordingLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CLoggedLayer : public CRecordingLayer {
public:
    CLoggedLayer(std::vector<std::string>& log, int32_t code) : m_Shared(log), m_Code(code) {}
    ~CLoggedLayer() override { m_Shared.push_back("~" + m_Name); }

    void Draw() override { m_Shared.push_back("draw " + m_Name); }
    void Refresh() override { m_Shared.push_back("refresh " + m_Name); }
    bool DrawSmall() override {
        m_Shared.push_back("small " + m_Name);
        return true;
    }
    void Update() override {
        CRecordingLayer::Update();
        m_Shared.push_back("update " + m_Name);
    }
    int32_t GetType() override { return m_Code; }
    void SetShakeOffset(int32_t x, int32_t y) override { m_Shake = {x, y}; }
    void SetBlendMode(int32_t mode) override { m_Blend = mode; }
    int32_t GetBlendMode() override { return m_Blend; }
    void ShowNow() override { m_Shared.push_back("show " + m_Name); }
    void SetWave(bool on) override { m_Wave = on; }
    bool IsWave() override { return m_Wave; }

    POINT m_Shake;
    int32_t m_Blend = 0;
    bool m_Wave = false;

    std::string m_Name;

private:
    std::vector<std::string>& m_Shared;
    int32_t m_Code;
};

// The movie kind listens to the settings once made, as the movie layer does.
class CLoggedListenerLayer : public CLoggedLayer, public INotifyUpdateConfig {
public:
    using CLoggedLayer::CLoggedLayer;
    void OnUpdateConfig(const CConfigData&) override {}
};

// "create <code> <name> v0..v5 color speed flag"; a name starting "bad" fails.
inline std::string DescribeCreation(int32_t code, const TalkCgImageArgs& args) {
    char text[256];
    std::snprintf(text, sizeof(text), "create %d %s %d,%d,%d,%d,%d,%d %08X %g %d", code, args.name.c_str(),
                  args.values[0], args.values[1], args.values[2], args.values[3], args.values[4],
                  args.values[5], args.color, static_cast<double>(args.speed), args.flag ? 1 : 0);
    return text;
}

// Puts the recording layer in place of the kind, keeping the kind's record writes and key.
inline void RecordKind(CTalkCgImageManager& manager, int32_t code, std::vector<std::string>& log,
                       CConfigData& config) {
    TalkCgImageKind kind = manager.GetKinds().Find(code);
    kind.make = [&log, code]() -> ITalkCgImageTaskBase* {
        if (code == 13) {
            return new CLoggedListenerLayer(log, code);
        }
        return new CLoggedLayer(log, code);
    };
    kind.create = [&log, &config, code](ITalkCgImageTaskBase& layer, const TalkCgImageArgs& args) {
        auto& logged = dynamic_cast<CLoggedLayer&>(layer);
        logged.m_Name = args.name;
        log.push_back(DescribeCreation(code, args));
        if (code == 13) {
            config.AddNotifyUpdateConfig(dynamic_cast<CLoggedListenerLayer*>(&layer));
        }
        return args.name.rfind("bad", 0) != 0;
    };
    manager.GetKinds().Set(code, std::move(kind));
}

class TalkCgImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::Platform::System::SetClockSeedOverride(4711u);
        m_Config.Initialize();
        m_Config.SetConfigData(1, 1);
        m_Manager = std::make_unique<CTalkCgImageManager>(&m_Config, nullptr);
        for (int32_t code = 0; code < CTalkCgImageKinds::kCodeCount; ++code) {
            Record(code);
        }
    }
    void TearDown() override {
        m_Manager.reset();
        ::Platform::System::SetClockSeedOverride(std::nullopt);
    }
    CLoggedLayer* Layer(int32_t layer) { return dynamic_cast<CLoggedLayer*>(m_Manager->GetCg(layer)); }

    void Record(int32_t code) { RecordKind(*m_Manager, code, m_Log, m_Config); }

    std::vector<std::string> Take() { return std::exchange(m_Log, {}); }
    // The drawn names of one Draw.
    std::vector<std::string> Drawn() {
        Take();
        m_Manager->Draw();
        return Take();
    }
    // A transition of type 0 over 0 frames run to its end, and one Draw: what went and what was drawn.
    std::vector<std::string> Cut() {
        Take();
        EXPECT_TRUE(m_Manager->StartTransition(0, 0));
        m_Manager->Update();
        m_Manager->Update();
        EXPECT_FALSE(m_Manager->IsTransition());
        m_Manager->Draw();
        std::vector<std::string> seen;
        for (std::string& line : Take()) {
            if (line.rfind("update ", 0) != 0) {
                seen.push_back(std::move(line));
            }
        }
        return seen;
    }
    std::vector<int32_t> RecordedLayers() {
        std::vector<int32_t> layers;
        for (const auto& record : m_Manager->CaptureData().m_GraphicsDataList) {
            layers.push_back(record.m_LayerNo);
        }
        return layers;
    }

    CConfigData m_Config;
    std::vector<std::string> m_Log;
    std::unique_ptr<CTalkCgImageManager> m_Manager;
};

} // namespace QuonGameSDK4th::GameLibrary
