// The one-pass compiler: source text to register code.
#pragma once

#include "squirrel/src/SqObject.h"

namespace Squirrel {

class CSqVM;

// Compiles the text read by read into a closure (pushed on success). On failure the last error holds the
// message and, with raiseerror, the compiler error handler is called.
bool Compile(CSqVM* v, SQLEXREADFUNC read, SQUserPointer up, const char* sourceName, bool raiseerror,
             SQObjectPtr& outClosure);

} // namespace Squirrel
