// The instruction set of the register machine.
#pragma once

#include <cstdint>

namespace Squirrel {

// Registers a, b, c are relative to the frame base (0 is this); arg is a literal index, an immediate or a
// jump offset (relative to the next instruction).
enum SqOpcode : uint8_t {
    OP_LOADNULL,  // a..a+b-1 = null
    OP_LOADK,     // a = literal[arg]
    OP_LOADINT,   // a = arg
    OP_LOADFLOAT, // a = float bits in arg
    OP_LOADBOOL,  // a = b != 0
    OP_LOADROOT,  // a = root table
    OP_MOVE,      // a = b
    OP_GETOUTER,  // a = captured[arg]
    OP_SETOUTER,  // captured[arg] = a
    OP_IDENT,     // a = this[literal[arg]], falling back on the root table
    OP_GETK,      // a = b[literal[arg]]
    OP_GET,       // a = b[c]
    OP_SETK,      // a[literal[arg]] = b
    OP_SET,       // a[b] = c
    OP_NEWSLOT,   // a[b] <- c
    OP_NEWSLOTK,  // a[literal[arg]] <- b
    OP_CLASSSLOT, // class a: member b <- c; arg bit 1 static, bit 2 attributes in c+1
    OP_DELETE,    // a = delete b[c]
    OP_ADD,
    OP_SUB,
    OP_MUL,
    OP_DIV,
    OP_MOD,
    OP_BAND,
    OP_BOR,
    OP_BXOR,
    OP_SHL,
    OP_SHR,
    OP_USHR,
    OP_INC, // a = b + arg
    OP_NEG,
    OP_NOT,
    OP_BNOT,
    OP_EQ,
    OP_NE,
    OP_LT,
    OP_LE,
    OP_GT,
    OP_GE,
    OP_CMP3,
    OP_JMP,         // ip += arg
    OP_JZ,          // if !a: ip += arg
    OP_JNZ,         // if a: ip += arg
    OP_JCMP,        // if !(b <op a> c): ip += arg (a holds the comparison opcode)
    OP_PREPCALL,    // a = b[c], a+1 = b
    OP_PREPCALLK,   // a = b[literal[arg]] (c: fall back on the root table), a+1 = b
    OP_CALL,        // a = a(a+1 .. a+b)
    OP_RETURN,      // return a (b = 0: null)
    OP_CLOSURE,     // a = closure of function[arg]
    OP_NEWTABLE,    // a = {} sized for arg
    OP_NEWARRAY,    // a = [] with room for arg
    OP_APPEND,      // a.append(b)
    OP_NEWCLASS,    // a = class extends b (255 none) with attributes c (255 none)
    OP_FOREACH,     // a container, a+1 iterator, a+2 key, a+3 value; at the end ip += arg
    OP_POSTFOREACH, // after a generator step: if a finished, ip += arg
    OP_PUSHTRAP,    // catch at ip + arg, error into a
    OP_POPTRAP,     // pop arg traps
    OP_THROW,
    OP_TYPEOF,
    OP_CLONE,
    OP_IN,         // a = b in c
    OP_INSTANCEOF, // a = b instanceof c
    OP_YIELD,      // yield a (b = 0: null)
    OP_RESUME,     // a = resume b
    OP_VARGC,
    OP_GETVARGV, // a = vargv[b]
    OP_GETBASE,
    OP_DELEGATE, // a = c with its delegate set to b
};

struct SqInstruction {
    uint8_t op;
    uint8_t a;
    uint8_t b;
    uint8_t c;
    int32_t arg;
};

} // namespace Squirrel
