// Tasks and a task factory that write every call they get, with the frame it came in, into one shared log,
// and run what a test asks inside any of those calls.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DBase.h"
#include "engine/gamebase/Task.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameBase {

// Lines read "<frame> <who>.<call>"; the test moves the frame on itself.
class CCallLog {
public:
    void Add(const std::string& who, const std::string& what) {
        m_Lines.push_back(std::to_string(frame) + " " + who + "." + what);
    }
    // What was written since the last Take.
    std::vector<std::string> Take() { return std::exchange(m_Lines, {}); }

    int frame = 0;

private:
    std::vector<std::string> m_Lines;
};

class CRecordingTask : public ITask {
public:
    CRecordingTask(CCallLog& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    ~CRecordingTask() override { _Record("~"); }

    void Init() override { _Record("Init"); }
    void Update() override { _Record("Update"); }
    void Draw() override { _Record("Draw"); }
    void Refresh() override { _Record("Refresh"); }
    void OnSuspend() override { _Record("OnSuspend"); }
    void OnResume() override { _Record("OnResume"); }
    void OnRemove() override { _Record("OnRemove"); }
    // Logged, then the interface's own Draw2, which draws.
    void Draw2() override {
        _Record("Draw2");
        ITask::Draw2();
    }

    // Runs action after the call is logged, every time.
    void On(const std::string& call, std::function<void()> action) { m_Actions[call] = std::move(action); }
    // Runs action after the call is logged, the first time only.
    void Once(const std::string& call, std::function<void()> action) {
        m_Actions[call] = [this, call, action = std::move(action)]() mutable {
            std::function<void()> run = std::move(action);
            m_Actions.erase(call);
            run();
        };
    }
    const std::string& Name() const { return m_Name; }

private:
    void _Record(const std::string& call) {
        m_Log.Add(m_Name, call);
        auto found = m_Actions.find(call);
        if (found != m_Actions.end()) {
            // A copy: the action may replace or erase itself.
            std::function<void()> action = found->second;
            action();
        }
    }

    CCallLog& m_Log;
    std::string m_Name;
    std::map<std::string, std::function<void()>> m_Actions;
};

// Makes a task named "k<kind>" for every kind it is not told to refuse, with a "'" for each other one of the
// kind that lives, and deletes what comes back.
class CRecordingFactory : public ITaskFactory {
public:
    explicit CRecordingFactory(CCallLog& log, std::string name = "factory")
        : m_Log(log), m_Name(std::move(name)) {}

    ITask* Create(int param) override {
        m_Log.Add(m_Name, "Create " + std::to_string(param));
        if (refused.count(param) != 0) {
            return nullptr;
        }
        const auto others = std::count_if(m_Kinds.begin(), m_Kinds.end(),
                                          [param](const auto& live) { return live.second == param; });
        auto* task = new CRecordingTask(m_Log, "k" + std::to_string(param) + std::string(others, '\''));
        m_Kinds[task] = param;
        made[param] = task;
        if (onCreate) {
            onCreate(param, task);
        }
        return task;
    }
    void Release(ITask* task) override {
        auto* recording = static_cast<CRecordingTask*>(task);
        m_Log.Add(m_Name, "Release " + recording->Name());
        m_Kinds.erase(recording);
        for (auto it = made.begin(); it != made.end(); ++it) {
            if (it->second == recording) {
                made.erase(it);
                break;
            }
        }
        delete recording;
    }

    std::set<int> refused;
    // The latest live task made for each kind.
    std::map<int, CRecordingTask*> made;
    // Runs on every task made, before it is handed out (to set its actions).
    std::function<void(int, CRecordingTask*)> onCreate;

private:
    CCallLog& m_Log;
    std::string m_Name;
    std::map<CRecordingTask*, int> m_Kinds;
};

// An effect of draw type 0 that writes the progress of every frame it draws.
class CRecordingEffect : public Base::Graphics::Graphics3D::ITrans3DBase {
public:
    explicit CRecordingEffect(CCallLog& log) : m_Log(log) {}
    int GetDrawType() override { return 0; }
    bool DrawNone(Base::Graphics::Graphics3D::CD3DDevice*, int32_t progress) override {
        m_Log.Add("effect", "DrawNone " + std::to_string(progress));
        return true;
    }

private:
    CCallLog& m_Log;
};

// Makes recording effects for every number it is not told to refuse.
class CRecordingEffectFactory : public Base::Graphics::Graphics3D::ITrans3DFactory {
public:
    explicit CRecordingEffectFactory(CCallLog& log) : m_Log(log) {}

    Base::Graphics::Graphics3D::ITrans3DBase* Create(int32_t number) override {
        m_Log.Add("effect", "Create " + std::to_string(number));
        return refused.count(number) != 0 ? nullptr : new CRecordingEffect(m_Log);
    }
    void Release(Base::Graphics::Graphics3D::ITrans3DBase* effect) override {
        if (effect != nullptr) {
            m_Log.Add("effect", "Release");
        }
        delete effect;
    }

    std::set<int32_t> refused;

private:
    CCallLog& m_Log;
};

} // namespace QuonGameSDK4th::GameBase
