// Work spread over the machine's cores, for the tools that make many files at once.
#pragma once

#include <cstddef>
#include <functional>

namespace Tools::Parallel {

// Calls work(i) for every i below count, on as many threads as the machine has cores (the calling thread
// is one of them), and returns when every call has returned. The calls must not depend on each other's
// order.
void ForEachIndex(size_t count, const std::function<void(size_t)>& work);

} // namespace Tools::Parallel
