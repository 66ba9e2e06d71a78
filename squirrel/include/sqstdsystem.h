// The system library: clock() and time().
#pragma once

#include "squirrel/include/squirrel.h"

// Adds clock() (processor seconds as a float) and time() (seconds since the epoch) to the table on top.
SQRESULT sqstd_register_systemlib(HSQUIRRELVM v);
