// The string library: format() and its C form.
#pragma once

#include "squirrel/include/squirrel.h"

// Formats the arguments from stack index nformatstringidx + 1 on by the format string at nformatstringidx.
// On a bad format or a missing argument it throws and returns SQ_ERROR.
SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger nformatstringidx, SQInteger* outlen, SQChar** output);
// Adds format() to the table on top of the stack.
SQRESULT sqstd_register_stringlib(HSQUIRRELVM v);
