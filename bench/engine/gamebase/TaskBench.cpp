// Update plus Draw of 1000 small tasks through the two task lists, against a plain loop over a vector that
// calls the same virtual functions (the yardstick).
#include "engine/gamebase/TaskControl.h"
#include "engine/gamebase/TaskControlWithTrans.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace QuonGameSDK4th::GameBase;

constexpr int kTaskCount = 1000;

// As small as a task gets: a counter the optimiser cannot drop.
class CSmallTask : public ITask {
public:
    void Init() override {}
    void Update() override { benchmark::DoNotOptimize(++m_Updates); }
    void Draw() override { benchmark::DoNotOptimize(++m_Draws); }
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

private:
    int m_Updates = 0;
    int m_Draws = 0;
};

void PlainVectorUpdateDraw(benchmark::State& state) {
    std::vector<std::unique_ptr<ITask>> tasks;
    for (int i = 0; i < kTaskCount; ++i) {
        tasks.push_back(std::make_unique<CSmallTask>());
    }
    for (auto _ : state) {
        for (const std::unique_ptr<ITask>& task : tasks) {
            task->Update();
        }
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) {
            (*it)->Draw();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTaskCount);
}
BENCHMARK(PlainVectorUpdateDraw);

void TaskControlUpdateDraw(benchmark::State& state) {
    CTaskControl list;
    for (int i = 0; i < kTaskCount; ++i) {
        list.AddTask(new CSmallTask, i, true);
    }
    for (auto _ : state) {
        list.Update();
        list.Draw();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTaskCount);
}
BENCHMARK(TaskControlUpdateDraw);

// Without a device: nothing is cleared, only the lists' own work is measured.
void TaskControlWithTransUpdateDraw(benchmark::State& state) {
    CTaskControlWithTrans list;
    for (int i = 0; i < kTaskCount; ++i) {
        list.AddTaskNow(new CSmallTask, i, true);
    }
    for (auto _ : state) {
        list.Update();
        list.Draw();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTaskCount);
}
BENCHMARK(TaskControlWithTransUpdateDraw);

} // namespace
