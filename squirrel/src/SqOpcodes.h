// The instruction set of the register machine.
#pragma once

#include <cstdint>

namespace Squirrel {

// Registers a, b, c are relative to the frame base (0 is this); arg is a literal index, an immediate or a
// jump offset (relative to the next instruction).
// Every opcode once, in order: the enum and the loop's dispatch table are both made from this list.
#define SQ_OPCODES(X)                                                                                        \
    X(OP_LOADNULL)  /* a..a+b-1 = null */                                                                    \
    X(OP_LOADK)     /* a = literal[arg] */                                                                   \
    X(OP_LOADINT)   /* a = arg */                                                                            \
    X(OP_LOADFLOAT) /* a = float bits in arg */                                                              \
    X(OP_LOADBOOL)  /* a = b != 0 */                                                                         \
    X(OP_LOADROOT)  /* a = root table */                                                                     \
    X(OP_MOVE)      /* a = b */                                                                              \
    X(OP_IDENT)     /* a = this[literal[arg]], falling back on the root table */                             \
    X(OP_GETK)      /* a = b[literal[arg]] */                                                                \
    X(OP_GET)       /* a = b[c] */                                                                           \
    X(OP_SETK)      /* a[literal[arg]] = b */                                                                \
    X(OP_SET)       /* a[b] = c */                                                                           \
    X(OP_NEWSLOT)   /* a[b] <- c */                                                                          \
    X(OP_NEWSLOTK)  /* a[literal[arg]] <- b */                                                               \
    X(OP_CLASSSLOT) /* class a: member b <- c; arg bit 1 static, bit 2 attributes in c+1 */                  \
    X(OP_DELETE)    /* a = delete b[c] */                                                                    \
    X(OP_ADD)                                                                                                \
    X(OP_SUB)                                                                                                \
    X(OP_MUL)                                                                                                \
    X(OP_DIV)                                                                                                \
    X(OP_MOD)                                                                                                \
    X(OP_BAND)                                                                                               \
    X(OP_BOR)                                                                                                \
    X(OP_BXOR)                                                                                               \
    X(OP_SHL)                                                                                                \
    X(OP_SHR)                                                                                                \
    X(OP_USHR)                                                                                               \
    X(OP_INC) /* a = b + arg (c = 1: written as b - (-arg)) */                                               \
    X(OP_NEG)                                                                                                \
    X(OP_NOT)                                                                                                \
    X(OP_BNOT)                                                                                               \
    X(OP_EQ)                                                                                                 \
    X(OP_NE)                                                                                                 \
    X(OP_LT)                                                                                                 \
    X(OP_LE)                                                                                                 \
    X(OP_GT)                                                                                                 \
    X(OP_GE)                                                                                                 \
    X(OP_CMP3)                                                                                               \
    X(OP_JMP)         /* ip += arg */                                                                        \
    X(OP_JZ)          /* if !a: ip += arg */                                                                 \
    X(OP_JNZ)         /* if a: ip += arg */                                                                  \
    X(OP_JCMPK)       /* as OP_JCMP with literal[c] as the right operand */                                  \
    X(OP_CMPK)        /* a = b <op arg> literal[c] */                                                        \
    X(OP_JCMP)        /* if !(b <op a> c): ip += arg (a holds the comparison opcode) */                      \
    X(OP_PREPCALL)    /* a = b[c], a+1 = b */                                                                \
    X(OP_PREPCALLK)   /* a = b[literal[arg]] (c: fall back on the root table), a+1 = b */                    \
    X(OP_CALL)        /* a = a(a+1 .. a+b) */                                                                \
    X(OP_TAILCALL)    /* return a(a+1 .. a+b) from a frame reused by a script callee, else as OP_CALL */     \
    X(OP_RETURN)      /* return a (b = 0: null) */                                                           \
    X(OP_CLOSURE)     /* a = closure of function[arg] */                                                     \
    X(OP_NEWTABLE)    /* a = {} sized for arg */                                                             \
    X(OP_NEWARRAY)    /* a = [] with room for arg */                                                         \
    X(OP_APPEND)      /* a.append(b) */                                                                      \
    X(OP_NEWCLASS)    /* a = class extends b (255 none) with attributes c (255 none) */                      \
    X(OP_FOREACH)     /* a container, a+1 iterator, a+2 key, a+3 value; at the end ip += arg */              \
    X(OP_POSTFOREACH) /* after a generator step: if a finished, ip += arg */                                 \
    X(OP_PUSHTRAP)    /* catch at ip + arg, error into a */                                                  \
    X(OP_POPTRAP)     /* pop arg traps */                                                                    \
    X(OP_THROW)                                                                                              \
    X(OP_TYPEOF)                                                                                             \
    X(OP_CLONE)                                                                                              \
    X(OP_IN)         /* a = b in c */                                                                        \
    X(OP_INSTANCEOF) /* a = b instanceof c */                                                                \
    X(OP_YIELD)      /* yield a (b = 0: null) */                                                             \
    X(OP_RESUME)     /* a = resume b */                                                                      \
    X(OP_VARGC)                                                                                              \
    X(OP_GETVARGV) /* a = vargv[b] */                                                                        \
    X(OP_DELEGATE) /* a = c with its delegate set to b */

#define SQ_OPCODE_ENUM(op) op,
enum SqOpcode : uint8_t { SQ_OPCODES(SQ_OPCODE_ENUM) };
#undef SQ_OPCODE_ENUM

struct SqInstruction {
    uint8_t op;
    uint8_t a;
    uint8_t b;
    uint8_t c;
    int32_t arg;
};

} // namespace Squirrel
