// A talk manager whose picture layers are recording layers: each records its creation into one shared log
// and its property calls into its own; its size comes from a table the test fills.
#pragma once

#include "tests/engine/gamelibrary/talk/TalkCgImageManagerFixture.h"
#include "tests/engine/gamelibrary/talk/TalkManagerFixture.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {

// The recording layer with its motions and matrix written down too.
class CCommandLayer : public CLoggedLayer {
public:
    using CLoggedLayer::CLoggedLayer;
    void SetShowMotion(int32_t kind, int32_t frames) override {
        m_Log.push_back("SetShowMotion(" + std::to_string(kind) + "," + std::to_string(frames) + ")");
    }
    void SetHideMotion(int32_t kind, int32_t frames) override {
        m_Log.push_back("SetHideMotion(" + std::to_string(kind) + "," + std::to_string(frames) + ")");
    }
    void StartShowMotion() override { m_Log.push_back("StartShowMotion"); }
    void StartHideMotion() override { m_Log.push_back("StartHideMotion"); }
    void ShowNow() override {
        CLoggedLayer::ShowNow();
        m_Log.push_back("ShowNow");
    }
    void ResetMotion() override { m_Log.push_back("ResetMotion"); }
    void SetMatrix(const Matrix& matrix) override {
        m_Matrix = matrix;
        m_Log.push_back("SetMatrix");
    }
    void SetBlendMode(int32_t mode) override {
        CLoggedLayer::SetBlendMode(mode);
        m_Log.push_back("SetBlendMode(" + std::to_string(mode) + ")");
    }
    using CLoggedLayer::LoadMotion2;
    void LoadMotion2(const std::string& text, POINT* pos, int32_t* depth, int32_t* alpha, int32_t* blur,
                     float* sx, float* sy, POINT* scaleCentre, int32_t* angle, POINT* rotateCentre) override {
        CLoggedLayer::LoadMotion2(text, pos, depth, alpha, blur, sx, sy, scaleCentre, angle, rotateCentre);
        m_Log.push_back("LoadMotion2(" + text + ")");
    }
    void StartMotion(bool loop) override { m_Log.push_back(loop ? "StartMotion(loop)" : "StartMotion"); }
    void StopMotion() override {}

    Matrix m_Matrix;
};

class TalkCommandsTest : public TalkManagerTest {
protected:
    // A manager whose every kind makes a recording layer; a name starting "bad" fails to load.
    CTalkManager& MakeRecording() {
        CTalkManager& manager = Make();
        CTalkCgImageManager& images = *manager.GetCgImageManager();
        for (int32_t code = 0; code < CTalkCgImageKinds::kCodeCount; ++code) {
            RecordKind(images, code, m_Log, Config());
            TalkCgImageKind kind = images.GetKinds().Find(code);
            if (code != 13) {
                kind.make = [this, code]() -> ITalkCgImageTaskBase* {
                    return new CCommandLayer(m_Log, code);
                };
            }
            auto create = kind.create;
            kind.create = [this, create](ITalkCgImageTaskBase& layer, const TalkCgImageArgs& args) {
                auto it = m_Sizes.find(args.name);
                if (it != m_Sizes.end()) {
                    dynamic_cast<CLoggedLayer&>(layer).m_Size = {it->second.first, it->second.second};
                }
                return create(layer, args);
            };
            images.GetKinds().Set(code, std::move(kind));
        }
        return manager;
    }
    CCommandLayer* Layer(int32_t layer) {
        return dynamic_cast<CCommandLayer*>(m_Manager->GetCgImageManager()->GetCg(layer));
    }
    // The property calls of a layer without their frame marks; empty when there is no layer.
    std::vector<std::string> Calls(int32_t layer) {
        std::vector<std::string> calls;
        if (CCommandLayer* logged = Layer(layer)) {
            for (const std::string& line : logged->m_Log) {
                calls.push_back(line.substr(0, line.find('@')));
            }
        }
        return calls;
    }
    // The creation lines of the shared log since the last call.
    std::vector<std::string> Created() {
        std::vector<std::string> created;
        for (const std::string& line : std::exchange(m_Log, {})) {
            if (line.rfind("create ", 0) == 0) {
                created.push_back(line);
            }
        }
        return created;
    }
    // Plays the script, with any wait of the one before over, and runs frames until the script ends or n
    // frames have passed.
    void Run(const std::string& text, int frames = 1) {
        if (m_Manager) {
            m_Manager->SetWait(true, 0, false, false, false, false);
        }
        m_Log.clear();
        ASSERT_TRUE(Play(text));
        for (int i = 0; i < frames && !m_Manager->m_ScriptEnded; ++i) {
            Frame();
        }
    }
    // Ends a pending screen update, as the next update command's cut would.
    void Cut() {
        m_Manager->GetCgImageManager()->StartTransition(0, 0);
        m_Manager->GetCgImageManager()->Update();
        m_Manager->GetCgImageManager()->Update();
    }

    std::vector<std::string> m_Log;
    std::map<std::string, std::pair<int32_t, int32_t>> m_Sizes;
};

} // namespace QuonGameSDK4th::GameLibrary::Test
