// A shared counter hands out the indices, so that a few long jobs do not leave the other threads idle.
#include "tools/parallel/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Tools::Parallel {

void ForEachIndex(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    const auto take = [&]() {
        for (size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
    std::vector<std::jthread> helpers;
    for (size_t i = 1; i < threads; ++i) {
        helpers.emplace_back(take);
    }
    take();
}

} // namespace Tools::Parallel
