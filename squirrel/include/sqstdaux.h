// The standard error handlers: compile errors and run-time errors printed with the call stack and locals.
#pragma once

#include "squirrel/include/squirrel.h"

// Installs the run-time error handler and the compiler error handler; both print through the print function.
void sqstd_seterrorhandlers(HSQUIRRELVM v);
// Prints the call stack (from the caller of the running function) and the locals of its ten innermost frames.
void sqstd_printcallstack(HSQUIRRELVM v);
