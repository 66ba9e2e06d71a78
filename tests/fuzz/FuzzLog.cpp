// The fuzz targets' log: a line is formatted as the engine formats it, then dropped. The debug window and
// the log file, which the engine's writer feeds, are no part of what is fuzzed.
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"

#include <cstdarg>

namespace QuonGameSDK4th::Base::Auxiliary {

void ErrorPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatStringV(format, args);
    va_end(args);
}

void DebugTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatStringV(format, args);
    va_end(args);
}

} // namespace QuonGameSDK4th::Base::Auxiliary
