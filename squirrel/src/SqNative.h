// Tables of native functions: how the base library and the default delegates are declared.
#pragma once

#include "squirrel/include/squirrel.h"

namespace Squirrel {

struct SqNativeEntry {
    const char* m_name;
    SQFUNCTION m_function;
    SQInteger m_nparams;
    const char* m_typemask;
};

// Adds each entry (up to the one with a null name) as a native closure to the table on top of the stack.
void RegisterNatives(HSQUIRRELVM v, const SqNativeEntry* entries);

} // namespace Squirrel
