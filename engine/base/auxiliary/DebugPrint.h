// The two diagnostic front ends of the whole program and their single writer.
#pragma once

#include <string>

namespace QuonGameSDK4th::Base::Auxiliary {

// Always writes. printf conventions of the system formatter: at most 1024 characters of output, and one
// trailing line feed is dropped.
void ErrorPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes only while the debug window is shown; otherwise returns without formatting.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The single writer every line goes through, the debug window's; the text is written as it stands (a '%'
// stays a '%').
void WriteLogLine(const std::string& text);

// Sees every line WriteLogLine writes, beside the log's own outputs (tests and tools watch the log here).
using LogObserver = void (*)(const std::string& line, void* context);
void SetLogObserver(LogObserver observer, void* context);

} // namespace QuonGameSDK4th::Base::Auxiliary
