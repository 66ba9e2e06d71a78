// The instruction loop: script-to-script calls stay inside one loop; natives and meta methods are called out.
#include "squirrel/src/SqArray.h"
#include "squirrel/src/SqClass.h"
#include "squirrel/src/SqTable.h"
#include "squirrel/src/SqVM.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace Squirrel {

namespace {

// Runs compiled functions one instruction at a time, with an instruction pointer, a register
// window on the shared value stack and the running function's literals held in locals. Common
// cases on plain tables, arrays, instances and numbers are done inline; the rest goes to slower VM
// methods that can run other code and move the stack. So the instruction pointer is saved before
// such a call and the register pointer is fetched again after it. Script calls, returns and
// generator steps change the top frame and carry on in the same loop. Errors meet at one place at
// the bottom, which resumes at a trap or leaves.
inline SQInteger WrapAdd(SQInteger a, SQInteger b) {
    return static_cast<SQInteger>(static_cast<SQUnsignedInteger>(a) + static_cast<SQUnsignedInteger>(b));
}
// Goes through unsigned arithmetic because signed overflow is undefined in C++. The smallest
// integer minus 1 comes out as the largest.
inline SQInteger WrapSub(SQInteger a, SQInteger b) {
    return static_cast<SQInteger>(static_cast<SQUnsignedInteger>(a) - static_cast<SQUnsignedInteger>(b));
}
// The same unsigned detour as for addition and subtraction, so an overflowing product keeps its
// low bits.
inline SQInteger WrapMul(SQInteger a, SQInteger b) {
    return static_cast<SQInteger>(static_cast<SQUnsignedInteger>(a) * static_cast<SQUnsignedInteger>(b));
}

// One AND and one compare test both operands. This holds only while no two other type codes have
// exactly the bits of OT_INTEGER in common, so check it when adding a type.
inline bool BothInt(const SQObject& a, const SQObject& b) {
    return (a._type & b._type) == OT_INTEGER;
}
// True for a mix of integer and float as well, so callers test BothInt first to keep integer
// arithmetic out of floats.
inline bool BothNumeric(const SQObject& a, const SQObject& b) {
    return (a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC);
}

} // namespace

// Returns true when the root frame returns, when a root generator frame yields, or when a called
// function suspends; outres then holds the value. Returns false when _Unwind finds nowhere to
// resume. The frame to run must already be on m_frames, because the first step loads the top one.
// rootFrame is handed to _Unwind and _Suspend to mark where this run began.
bool CSqVM::_Execute(SQObjectPtr& outres, bool raiseerror, bool allowSuspend, SQInteger rootFrame) {
    CNesting nesting(m_nestedExecs);
    CallInfo* ci;
    CSqClosure* cl;
    CSqFunctionProto* proto;
    const SQObjectPtr* K;
    SQObjectPtr* R;
    const SqInstruction* ip;
    // Shared scratch result for the slow paths. It is declared outside the loop, so a computed
    // jump never skips its destructor.
    SQObjectPtr tmp;
    const SqInstruction* i;
    // Each handler jumps straight to the next one, so every opcode has its own dispatch branch to predict.
#define SQ_DISPATCH_LABEL(op) &&L_##op,
    // Indexed directly by i->op, so labels must come in the order of the opcode numbers; both stem
    // from SQ_OPCODES. A new opcode needs a case and a matching L_ label here, or this table won't
    // compile.
    static void* const kDispatch[] = {SQ_OPCODES(SQ_DISPATCH_LABEL)};
#undef SQ_DISPATCH_LABEL
// A computed goto doesn't reliably run destructors for the scopes it leaves. Use this only where
// no local with a destructor is alive; otherwise go to next_after_cleanup.
#define NEXT()                                                                                               \
    do {                                                                                                     \
        i = ip++;                                                                                            \
        goto* kDispatch[i->op];                                                                              \
    } while (0)

// Needed whenever the top frame has become a different one: after a started call, a return, a
// yield or an unwind. It takes ip from the frame, so the frame left earlier must have had its ip
// saved.
#define LOAD_FRAME()                                                                                         \
    do {                                                                                                     \
        ci = &m_frames.back();                                                                               \
        cl = _closure(ci->m_closure);                                                                        \
        proto = _funcproto(cl->m_proto);                                                                     \
        K = proto->m_literals.data();                                                                        \
        R = &m_stack[ci->m_base];                                                                            \
        ip = ci->m_ip;                                                                                       \
    } while (0)
// For the case where the same frame is still on top but m_frames or m_stack may have been
// reallocated. It leaves ip, K and proto alone, since they belong to the function and not to the
// stack. References such as self or key taken before the call stay stale, which is why handlers
// copy them first.
#define RELOAD()                                                                                             \
    do {                                                                                                     \
        ci = &m_frames.back();                                                                               \
        R = &m_stack[ci->m_base];                                                                            \
    } while (0)
// By now ip is already past the current instruction, so a frame that is left and loaded again
// continues with the following one.
#define SAVE_IP() (ci->m_ip = ip)
// Offsets count from the instruction after the jump: 0 does nothing, 2 skips two instructions and
// -1 runs the jump itself again.
#define JUMP(off) (ip += (off))

    LOAD_FRAME();
    for (;;) {
        // The switch is entered only for the first instruction and after a caught error; the
        // handlers then chain through kDispatch without coming back here.
        i = ip++;
        switch (i->op) {
        case OP_LOADNULL:
        L_OP_LOADNULL:
            // Clears b registers starting at a. With a = 2 and b = 3 these are registers 2, 3 and
            // 4; with b = 0 none are touched.
            for (SQInteger n = 0; n < i->b; ++n)
                R[i->a + n].Null();
            NEXT();
        case OP_LOADK:
        L_OP_LOADK:
            R[i->a] = K[i->arg];
            NEXT();
        case OP_LOADINT:
        L_OP_LOADINT:
            R[i->a] = static_cast<SQInteger>(i->arg);
            NEXT();
        case OP_LOADFLOAT:
        L_OP_LOADFLOAT : {
            SQFloat f;
            // The argument field carries the raw bits of the float, so they are copied and not
            // converted. A cast would turn the bit pattern into a number of quite another size.
            memcpy(&f, &i->arg, sizeof(f));
            R[i->a] = f;
            NEXT();
        }
        case OP_LOADBOOL:
        L_OP_LOADBOOL:
            R[i->a] = i->b != 0;
            NEXT();
        case OP_LOADROOT:
        L_OP_LOADROOT:
            R[i->a] = m_rootTable;
            NEXT();
        case OP_MOVE:
        L_OP_MOVE:
            R[i->a] = R[i->b];
            NEXT();
        case OP_IDENT:
        L_OP_IDENT : {
            const SQObjectPtr& self = R[0];
            // Looks the name up on the function's own this, which is register 0. The inline
            // attempts below cover direct hits; a miss falls through to the general Get.
            if (self._type == OT_TABLE) {
                CSqTable* t = _table(self);
                if (SQObjectPtr* p = t->Find(K[i->arg])) {
                    R[i->a] = StoredValue(*p);
                    NEXT();
                }
                // The root table may be tried inline only when the table has no delegate. With
                // one, Get has to decide, or a root entry could hide a name the delegate provides.
                if (!t->m_delegate && m_rootTable._type == OT_TABLE) {
                    if (SQObjectPtr* p = _table(m_rootTable)->Find(K[i->arg])) {
                        R[i->a] = StoredValue(*p);
                        NEXT();
                    }
                }
            } else if (self._type == OT_INSTANCE) {
                if (_instance(self)->Get(K[i->arg], tmp)) {
                    R[i->a] = std::move(tmp);
                    NEXT();
                }
            }
            SAVE_IP();
            // A copy, because Get can run script code that moves the stack or overwrites register
            // 0. It also keeps the object alive meanwhile.
            SQObjectPtr selfCopy = R[0];
            if (!Get(selfCopy, K[i->arg], tmp, GET_ALL, true)) {
                RELOAD();
                RaiseIdxError(K[i->arg]);
                goto error;
            }
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_GETK:
        L_OP_GETK : {
            const SQObjectPtr& self = R[i->b];
            // Only a key found directly is answered here. A missing key is no error yet, since Get
            // may still find it by other means.
            if (self._type == OT_TABLE) {
                if (SQObjectPtr* p = _table(self)->Find(K[i->arg])) {
                    R[i->a] = StoredValue(*p);
                    NEXT();
                }
            } else if (self._type == OT_INSTANCE) {
                if (_instance(self)->Get(K[i->arg], tmp)) {
                    R[i->a] = std::move(tmp);
                    NEXT();
                }
            }
            SAVE_IP();
            SQObjectPtr selfCopy = self;
            if (!Get(selfCopy, K[i->arg], tmp, GET_ALL, false)) {
                RELOAD();
                RaiseIdxError(K[i->arg]);
                goto error;
            }
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_GET:
        L_OP_GET : {
            const SQObjectPtr& self = R[i->b];
            const SQObjectPtr& key = R[i->c];
            if (self._type == OT_ARRAY && key._type == OT_INTEGER) {
                CSqArray* a = _array(self);
                SQInteger idx = _integer(key);
                // Negative and too large indexes leave the fast path and are left to Get, so no
                // range error is raised here.
                if (idx >= 0 && idx < a->Size()) {
                    R[i->a] = StoredValue(a->m_values[idx]);
                    NEXT();
                }
            } else if (self._type == OT_TABLE) {
                if (SQObjectPtr* p = _table(self)->Find(key)) {
                    R[i->a] = StoredValue(*p);
                    NEXT();
                }
            }
            SAVE_IP();
            // Both operands are copied before the call, and the error message uses keyCopy,
            // because key may refer to stack memory that has since been moved.
            SQObjectPtr selfCopy = self, keyCopy = key;
            if (!Get(selfCopy, keyCopy, tmp, GET_ALL, false)) {
                RELOAD();
                RaiseIdxError(keyCopy);
                goto error;
            }
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_SETK:
        L_OP_SETK : {
            const SQObjectPtr& self = R[i->a];
            if (self._type == OT_TABLE) {
                // Overwrites a slot that already exists. A missing key goes on to Set, so this
                // instruction never creates a slot inline.
                if (SQObjectPtr* p = _table(self)->Find(K[i->arg])) {
                    *p = R[i->b];
                    NEXT();
                }
            } else if (self._type == OT_INSTANCE) {
                if (_instance(self)->Set(K[i->arg], R[i->b]))
                    NEXT();
            }
            SAVE_IP();
            // The value is copied along with the target, since any register may change or move
            // while Set runs.
            SQObjectPtr selfCopy = self, val = R[i->b];
            if (!Set(selfCopy, K[i->arg], val, i->c != 0))
                goto error_reload;
            RELOAD();
            goto next_after_cleanup;
        }
        case OP_SET:
        L_OP_SET : {
            const SQObjectPtr& self = R[i->a];
            const SQObjectPtr& key = R[i->b];
            if (self._type == OT_ARRAY && key._type == OT_INTEGER) {
                CSqArray* a = _array(self);
                SQInteger idx = _integer(key);
                // Assignment never grows an array here: for size 3, indexes 0 to 2 are stored
                // directly and 3 goes to Set.
                if (idx >= 0 && idx < a->Size()) {
                    a->m_values[idx] = R[i->c];
                    NEXT();
                }
            } else if (self._type == OT_TABLE) {
                if (SQObjectPtr* p = _table(self)->Find(key)) {
                    *p = R[i->c];
                    NEXT();
                }
            }
            SAVE_IP();
            SQObjectPtr selfCopy = self, keyCopy = key, val = R[i->c];
            if (!Set(selfCopy, keyCopy, val, false))
                goto error_reload;
            RELOAD();
            goto next_after_cleanup;
        }
        case OP_NEWSLOT:
        L_OP_NEWSLOT : {
            const SQObjectPtr& self = R[i->a];
            // Inline creation needs a table without a delegate, because a delegate may have a say
            // in new slots. A null key is also sent to NewSlot and never reaches the table
            // directly.
            if (self._type == OT_TABLE && !_table(self)->m_delegate && R[i->b]._type != OT_NULL) {
                _table(self)->NewSlot(R[i->b], R[i->c]);
                NEXT();
            }
            SAVE_IP();
            SQObjectPtr selfCopy = R[i->a], keyCopy = R[i->b], val = R[i->c];
            if (!NewSlot(selfCopy, keyCopy, val, false))
                goto error_reload;
            RELOAD();
            goto next_after_cleanup;
        }
        case OP_NEWSLOTK:
        L_OP_NEWSLOTK : {
            // Same delegate condition as for the register form, but the key comes from the
            // literals, which leaves b free to name the value.
            if (R[i->a]._type == OT_TABLE && !_table(R[i->a])->m_delegate) {
                _table(R[i->a])->NewSlot(K[i->arg], R[i->b]);
                NEXT();
            }
            SAVE_IP();
            SQObjectPtr selfCopy = R[i->a], val = R[i->b];
            if (!NewSlot(selfCopy, K[i->arg], val, false))
                goto error_reload;
            RELOAD();
            goto next_after_cleanup;
        }
        case OP_CLASSSLOT:
        L_OP_CLASSSLOT : {
            SAVE_IP();
            if (R[i->a]._type != OT_CLASS) {
                RaiseError("class expected");
                goto error;
            }
            SQObjectPtr cls = R[i->a], key = R[i->b], val = R[i->c];
            // The argument is a set of flags: bit 1 is passed on as NewSlot's last parameter and
            // bit 2 says attributes follow. An argument of 3 does both.
            if (!NewSlot(cls, key, val, (i->arg & 1) != 0))
                goto error_reload;
            RELOAD();
            // Attributes sit in the register right after the value. They are read only after
            // RELOAD, and set only once the slot itself was accepted.
            if (i->arg & 2)
                _class(cls)->SetAttributes(key, R[i->c + 1]);
            goto next_after_cleanup;
        }
        case OP_DELETE:
        L_OP_DELETE : {
            const SQObjectPtr& self = R[i->b];
            // The removed value becomes the result of the instruction. When the key is absent,
            // Remove fails and DeleteSlot deals with it.
            if (self._type == OT_TABLE && !_table(self)->m_delegate && _table(self)->Remove(R[i->c], &tmp)) {
                R[i->a] = std::move(tmp);
                NEXT();
            }
            SAVE_IP();
            SQObjectPtr selfCopy = R[i->b], keyCopy = R[i->c];
            if (!DeleteSlot(selfCopy, keyCopy, tmp))
                goto error_reload;
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_ADD:
        L_OP_ADD : {
            const SQObjectPtr& b = R[i->b];
            const SQObjectPtr& c = R[i->c];
            if (BothInt(b, c)) {
                R[i->a] = WrapAdd(_integer(b), _integer(c));
                NEXT();
            }
            // Reached when at least one operand is a float, so 1 + 2.5 is computed as 1.0 + 2.5
            // and gives 3.5. Non-numeric operands go to the shared slow path.
            if (BothNumeric(b, c)) {
                R[i->a] = ToFloat(b) + ToFloat(c);
                NEXT();
            }
            goto arith_slow;
        }
        case OP_SUB:
        L_OP_SUB : {
            const SQObjectPtr& b = R[i->b];
            const SQObjectPtr& c = R[i->c];
            if (BothInt(b, c)) {
                R[i->a] = WrapSub(_integer(b), _integer(c));
                NEXT();
            }
            if (BothNumeric(b, c)) {
                R[i->a] = ToFloat(b) - ToFloat(c);
                NEXT();
            }
            goto arith_slow;
        }
        case OP_MUL:
        L_OP_MUL : {
            const SQObjectPtr& b = R[i->b];
            const SQObjectPtr& c = R[i->c];
            if (BothInt(b, c)) {
                R[i->a] = WrapMul(_integer(b), _integer(c));
                NEXT();
            }
            if (BothNumeric(b, c)) {
                R[i->a] = ToFloat(b) * ToFloat(c);
                NEXT();
            }
            goto arith_slow;
        }
        case OP_DIV:
        L_OP_DIV:
        case OP_MOD:
        L_OP_MOD:
        // Division and modulo come straight here, even for two integers; the other three arrive
        // only with operands they couldn't handle inline.
        arith_slow : {
            SAVE_IP();
            // Indexed by distance from OP_ADD, so the five opcodes must stay consecutive in this
            // order. OP_DIV is 3 past OP_ADD and picks ARITH_DIV.
            static const SQInteger kArith[] = {ARITH_ADD, ARITH_SUB, ARITH_MUL, ARITH_DIV, ARITH_MOD};
            SQObjectPtr b = R[i->b], c = R[i->c];
            if (!Arith(kArith[i->op - OP_ADD], b, c, tmp))
                goto error_reload;
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_BAND:
        L_OP_BAND:
        case OP_BOR:
        L_OP_BOR:
        case OP_BXOR:
        L_OP_BXOR:
        case OP_SHL:
        L_OP_SHL:
        case OP_SHR:
        L_OP_SHR:
        case OP_USHR:
        L_OP_USHR : {
            const SQObjectPtr& b = R[i->b];
            const SQObjectPtr& c = R[i->c];
            // Floats are refused as well; there is no conversion and no meta method for these
            // operators.
            if (!BothInt(b, c)) {
                SAVE_IP();
                RaiseError("bitwise op between '%s' and '%s'", TypeName(b._type), TypeName(c._type));
                goto error;
            }
            SQInteger x = _integer(b), y = _integer(c);
            SQInteger r;
            switch (i->op) {
            case OP_BAND:
                r = x & y;
                break;
            case OP_BOR:
                r = x | y;
                break;
            case OP_BXOR:
                r = x ^ y;
                break;
            case OP_SHL:
                // Masking keeps the count within 0 to 31, so a shift by 33 acts as a shift by 1.
                // Shifting the unsigned form avoids undefined behaviour for negative values.
                r = static_cast<SQInteger>(static_cast<SQUnsignedInteger>(x) << (y & 31));
                break;
            case OP_SHR:
                // Keeps the sign, so -8 >> 1 gives -4. The unsigned variant below fills with zeros
                // instead.
                r = x >> (y & 31);
                break;
            default:
                r = static_cast<SQInteger>(static_cast<SQUnsignedInteger>(x) >> (y & 31));
                break;
            }
            R[i->a] = r;
            NEXT();
        }
        case OP_INC:
        L_OP_INC : {
            const SQObjectPtr& b = R[i->b];
            if (b._type == OT_INTEGER) {
                // The constant lives in the instruction, which saves a literal and a register.
                // Subtracting 3 arrives here as adding -3.
                R[i->a] = WrapAdd(_integer(b), i->arg);
                NEXT();
            }
            if (b._type == OT_FLOAT) {
                R[i->a] = _float(b) + static_cast<SQFloat>(i->arg);
                NEXT();
            }
            SAVE_IP();
            SQObjectPtr bc = b;
            // A subtraction of a constant is stored as adding its negation; other types must still see '-'.
            bool sub = i->c != 0;
            // Restores the constant as written: a stored -3 with the flag set becomes 3 and is
            // passed with ARITH_SUB, so a meta method sees the right operator and operand.
            SQObjectPtr k(sub ? WrapSub(0, i->arg) : static_cast<SQInteger>(i->arg));
            if (!Arith(sub ? ARITH_SUB : ARITH_ADD, bc, k, tmp))
                goto error_reload;
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_NEG:
        L_OP_NEG : {
            SAVE_IP();
            SQObjectPtr b = R[i->b];
            if (!Negate(b, tmp))
                goto error_reload;
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_NOT:
        L_OP_NOT:
            R[i->a] = IsFalse(R[i->b]);
            NEXT();
        case OP_BNOT:
        L_OP_BNOT:
            if (R[i->b]._type != OT_INTEGER) {
                SAVE_IP();
                RaiseError("attempt to perform a bitwise op on a %s", TypeName(R[i->b]._type));
                goto error;
            }
            R[i->a] = ~_integer(R[i->b]);
            NEXT();
        case OP_EQ:
        L_OP_EQ:
        case OP_NE:
        L_OP_NE : {
            // Not equal is the plain inverse of IsEqual, so both opcodes share one test.
            bool eq = IsEqual(R[i->b], R[i->c]);
            R[i->a] = i->op == OP_EQ ? eq : !eq;
            NEXT();
        }
        case OP_LT:
        L_OP_LT:
        case OP_LE:
        L_OP_LE:
        case OP_GT:
        L_OP_GT:
        case OP_GE:
        L_OP_GE : {
            const SQObjectPtr& b = R[i->b];
            const SQObjectPtr& c = R[i->c];
            bool res;
            if (BothInt(b, c)) {
                SQInteger x = _integer(b), y = _integer(c);
                res = i->op == OP_LT ? x < y : i->op == OP_LE ? x <= y : i->op == OP_GT ? x > y : x >= y;
            } else {
                SAVE_IP();
                SQObjectPtr bc = b, cc = c;
                // The operator is passed as a distance from OP_LT, which ties CmpOp to the order
                // LT, LE, GT, GE; OP_GT is passed as 2.
                if (!CmpOp(i->op - OP_LT, bc, cc, res))
                    goto error_reload;
                RELOAD();
            }
            R[i->a] = res;
            // Also used by the inline integer case, because the handler's scope is shared with the
            // slow path and its copies.
            goto next_after_cleanup;
        }
        case OP_CMP3:
        L_OP_CMP3 : {
            if (BothInt(R[i->b], R[i->c])) {
                SQInteger x = _integer(R[i->b]), y = _integer(R[i->c]);
                // Gives -1, 0 or 1. For 2 and 7 the result is -1; for 7 and 2 it is 1.
                R[i->a] = static_cast<SQInteger>(x < y ? -1 : x > y ? 1 : 0);
                NEXT();
            }
            SAVE_IP();
            SQObjectPtr b = R[i->b], c = R[i->c];
            SQInteger res;
            if (!ObjCmp(b, c, res))
                goto error_reload;
            RELOAD();
            R[i->a] = res;
            goto next_after_cleanup;
        }
        case OP_JMP:
        L_OP_JMP:
            JUMP(i->arg);
            NEXT();
        case OP_JZ:
        L_OP_JZ:
            // Tests truth and not type, so whatever IsFalse counts as false takes the jump.
            if (IsFalse(R[i->a]))
                JUMP(i->arg);
            NEXT();
        case OP_JNZ:
        L_OP_JNZ:
            if (!IsFalse(R[i->a]))
                JUMP(i->arg);
            NEXT();
        case OP_JCMP:
        L_OP_JCMP:
        case OP_JCMPK:
        L_OP_JCMPK : {
            const SQObjectPtr& b = R[i->b];
            // Comparison and branch are fused: a holds the comparison opcode, not a register, and
            // arg holds the jump. In the K form, c indexes the literals.
            const SQObjectPtr& c = i->op == OP_JCMPK ? K[i->c] : R[i->c];
            bool res;
            if (BothInt(b, c)) {
                SQInteger x = _integer(b), y = _integer(c);
                switch (i->a) {
                case OP_LT:
                    res = x < y;
                    break;
                case OP_LE:
                    res = x <= y;
                    break;
                case OP_GT:
                    res = x > y;
                    break;
                case OP_GE:
                    res = x >= y;
                    break;
                case OP_EQ:
                    res = x == y;
                    break;
                default:
                    res = x != y;
                    break;
                }
                // Jumps when the comparison fails. With OP_LT, 3 and 5 fall through to the next
                // instruction, while 5 and 3 take the jump.
                if (!res)
                    JUMP(i->arg);
                NEXT();
            }
            SAVE_IP();
            if (!CompareByOpcode(i->a, b, c, res))
                goto error_reload;
            RELOAD();
            if (!res)
                JUMP(i->arg);
            NEXT();
        }
        case OP_CMPK:
        L_OP_CMPK : {
            SAVE_IP();
            bool res;
            // Here the comparison opcode sits in arg, because a is needed for the result register
            // and c for the literal.
            if (!CompareByOpcode(i->arg, R[i->b], K[i->c], res))
                goto error_reload;
            RELOAD();
            R[i->a] = res;
            NEXT();
        }
        case OP_PREPCALL:
        L_OP_PREPCALL:
        case OP_PREPCALLK:
        L_OP_PREPCALLK : {
            SAVE_IP();
            SQObjectPtr obj = R[i->b];
            // Prepares a method call: the function ends up in register a and its this in a + 1,
            // where the call instructions expect them. The object was copied above, since a or a +
            // 1 may be the register it came from.
            const SQObjectPtr& key = i->op == OP_PREPCALLK ? K[i->arg] : R[i->c];
            bool found = false;
            bool classMember = false;
            if (obj._type == OT_INSTANCE) {
                found = _instance(obj)->Get(key, tmp);
            } else if (obj._type == OT_TABLE) {
                if (SQObjectPtr* p = _table(obj)->Find(key)) {
                    tmp = StoredValue(*p);
                    found = true;
                }
            } else if (obj._type == OT_CLASS) {
                // classMember stays true only for a hit in the class itself. A hit in the shared
                // class delegate sets found alone, and this difference picks the this value below.
                found = classMember = _class(obj)->Get(key, tmp);
                if (!found)
                    found = _table(m_ss->m_classDelegate)->Get(key, tmp);
            }
            if (!found) {
                // key may refer to a register, and Get can move the stack, so the copy serves both
                // the lookup and the error message.
                SQObjectPtr keyCopy = key;
                if (!Get(obj, keyCopy, tmp, GET_ALL, i->op == OP_PREPCALLK && i->c != 0)) {
                    RELOAD();
                    RaiseIdxError(keyCopy);
                    goto error;
                }
                RELOAD();
            }
            R[i->a] = std::move(tmp);
            // A member called through its class runs on the caller's this: how scripts reach base class code.
            // The class's own methods (getattributes, instance, ...) still take the class.
            if (classMember)
                R[i->a + 1] = R[0];
            else
                R[i->a + 1] = std::move(obj);
            goto next_after_cleanup;
        }
        case OP_TAILCALL:
        L_OP_TAILCALL : {
            SAVE_IP();
            const SQObjectPtr& fn = R[i->a];
            // A generator's frame is kept by its generator, so it is never handed over.
            if (fn._type == OT_CLOSURE && !_funcproto(_closure(fn)->m_proto)->m_generator &&
                ci->m_generator._type == OT_NULL) {
                // Reuses the current frame for the callee. The top frame then describes another
                // function, so everything is loaded anew.
                if (!_TailCall(i->a, i->b))
                    goto error_reload;
                LOAD_FRAME();
                NEXT();
            }
            // Natives, classes, generator functions and calls made from inside a generator take
            // the ordinary route.
            goto call;
        }
        case OP_CALL:
        L_OP_CALL:
        call : {
            SAVE_IP();
            const SQObjectPtr& fn = R[i->a];
            if (fn._type == OT_CLOSURE && !_funcproto(_closure(fn)->m_proto)->m_generator) {
                // Arguments start with this, one register above the function, and the result later
                // replaces the function. With base 10 and a = 3, the callee's registers begin at
                // 14 and the result goes to 13.
                if (!_StartCall(_closure(fn), i->b, ci->m_base + i->a + 1, ci->m_base + i->a, false))
                    goto error_reload;
                LOAD_FRAME();
                NEXT();
            }
            if (fn._type == OT_CLASS) {
                CSqClass* cls = _class(fn);
                const SQObjectPtr& ctor = cls->m_constructor;
                if (ctor._type == OT_CLOSURE && !_funcproto(_closure(ctor)->m_proto)->m_generator) {
                    // The instance goes to the result register now; the constructor's own result is dropped.
                    SQObjectPtr ctorRef = ctor;
                    SQObjectPtr inst(OT_INSTANCE, cls->CreateInstance());
                    R[i->a + 1] = inst;
                    R[i->a] = std::move(inst);
                    // A target of -1 tells OP_RETURN to store nothing, so the instance already in
                    // register a survives.
                    if (!_StartCall(_closure(ctorRef), i->b, ci->m_base + i->a + 1, -1, false))
                        goto error_reload;
                    LOAD_FRAME();
                    goto next_after_cleanup;
                }
            }
            bool suspended = false;
            // Handles what can't simply push a script frame: natives, generator functions, other
            // callable values, and classes without a plain script constructor.
            if (!_CallInExecute(ci->m_base + i->a, i->b, ci->m_base + i->a, suspended, allowSuspend))
                goto error_reload;
            RELOAD();
            if (suspended) {
                // The frame's ip was saved before the call, so it already names the instruction
                // after it. The suspended call's register is passed along.
                _Suspend(ci->m_base + i->a, rootFrame);
                // The value is handed to the caller and then cleared here, so that the VM doesn't
                // keep it alive.
                outres = m_suspendValue;
                m_suspendValue.Null();
                return true;
            }
            NEXT();
        }
        case OP_RETURN:
        L_OP_RETURN : {
            // The result is taken out of its register, which then holds what outres held: the frame's
            // registers are cleared next anyway.
            if (ci->m_root) {
                if (i->b)
                    outres.Swap(R[i->a]);
                else
                    outres.Null();
                _PopFrame();
                return true;
            }
            SQObjectPtr ret;
            if (i->b)
                ret = std::move(R[i->a]);
            // Result and target are both taken before _PopFrame, since neither the registers nor
            // ci may be used for this frame afterwards.
            SQInteger target = ci->m_target;
            _PopFrame();
            // The target is an absolute stack index, so it remains valid even if the stack was
            // moved during the call. It is negative when the caller wants no result, as with
            // constructors.
            if (target >= 0)
                m_stack[target] = std::move(ret);
            LOAD_FRAME();
            goto next_after_cleanup;
        }
        case OP_CLOSURE:
        L_OP_CLOSURE : {
            // Collection runs before the new object is created, so the collector never meets a
            // half-built closure.
            if (m_ss->m_gcCount > m_ss->m_gcThreshold)
                m_ss->CollectCycles();
            CSqFunctionProto* fp = _funcproto(proto->m_functions[i->arg]);
            CSqClosure* c = new CSqClosure(m_ss, fp);
            // Gives the closure an owner before the vectors below allocate anything.
            tmp = SQObjectPtr(OT_CLOSURE, c);
            // Default values were evaluated into consecutive registers. With b = 4 and two
            // defaults, registers 4 and 5 are copied.
            c->m_defaults.assign(R + i->b, R + i->b + fp->m_nDefaults);
            c->m_outers.reserve(fp->m_outers.size());
            // Outer variables are captured by value when the closure is made; assigning the
            // register later doesn't change what the closure holds.
            for (const SqOuterVar& ov : fp->m_outers)
                c->m_outers.push_back(R[ov.m_index]);
            R[i->a] = std::move(tmp);
            NEXT();
        }
        case OP_NEWTABLE:
        L_OP_NEWTABLE:
            if (m_ss->m_gcCount > m_ss->m_gcThreshold)
                m_ss->CollectCycles();
            R[i->a] = SQObjectPtr(OT_TABLE, CSqTable::Create(m_ss, i->arg));
            NEXT();
        case OP_NEWARRAY:
        L_OP_NEWARRAY : {
            if (m_ss->m_gcCount > m_ss->m_gcThreshold)
                m_ss->CollectCycles();
            CSqArray* a = CSqArray::Create(m_ss, 0);
            R[i->a] = SQObjectPtr(OT_ARRAY, a);
            // Only room is reserved, and the size stays 0. The elements come from later OP_APPEND
            // instructions.
            a->m_values.reserve(i->arg);
            NEXT();
        }
        case OP_APPEND:
        L_OP_APPEND:
            // No type check is made, so register a must already hold an array.
            _array(R[i->a])->m_values.push_back(R[i->b]);
            NEXT();
        case OP_NEWCLASS:
        L_OP_NEWCLASS : {
            SAVE_IP();
            CSqClass* base = nullptr;
            // 255 means no base class, and the same value in c means no attributes. Neither
            // register 255 can therefore be named by this instruction.
            if (i->b != 255) {
                if (R[i->b]._type != OT_CLASS) {
                    RaiseError("trying to inherit from a %s", TypeName(R[i->b]._type));
                    goto error;
                }
                base = _class(R[i->b]);
            }
            {
                // Scoped so that no computed jump leaves a live object behind.
                CSqClass* c = new CSqClass(m_ss, base);
                SQObjectPtr cls(OT_CLASS, c);
                if (i->c != 255)
                    c->m_attributes = R[i->c];
                if (base && base->m_metaMethods[MT_INHERITED]._type != OT_NULL) {
                    // Called on the new class with its attributes.
                    SQObjectPtr attrs;
                    if (i->c != 255)
                        attrs = R[i->c];
                    // A separate reference keeps the method alive for the length of the call.
                    // attrs stays null when the class has no attributes, so the method still gets
                    // one argument.
                    SQObjectPtr method = base->m_metaMethods[MT_INHERITED];
                    if (!CallMetaMethod(method, cls, 1, &attrs, tmp))
                        goto error_reload;
                    RELOAD();
                }
                // Stored only after the inherited hook has succeeded; if it fails, register a
                // keeps its old content.
                R[i->a] = std::move(cls);
            }
            NEXT();
        }
        case OP_FOREACH:
        L_OP_FOREACH : {
            SAVE_IP();
            bool done = false, genStep = false;
            // Takes an absolute index, as the stack may move during the step. done means there are
            // no more elements, and arg then leads out of the loop.
            if (!ForeachStep(ci->m_base + i->a, done, genStep))
                goto error_reload;
            // The step pushed a generator's frame, so its body runs in this same loop. The saved
            // ip brings the iterating function back to the instruction after this one.
            if (genStep) {
                LOAD_FRAME();
                NEXT();
            }
            RELOAD();
            if (done)
                JUMP(i->arg);
            NEXT();
        }
        case OP_POSTFOREACH:
        L_OP_POSTFOREACH:
            // A generator's end is known only after its body has run, so it is tested here and not
            // in OP_FOREACH. Other containers pass straight through.
            if (R[i->a]._type == OT_GENERATOR && _generator(R[i->a])->m_state == CSqGenerator::Dead)
                JUMP(i->arg);
            NEXT();
        case OP_PUSHTRAP:
        L_OP_PUSHTRAP : {
            SqTrap t;
            // Frame and target are kept as indexes and not pointers, so that they survive a
            // reallocation of m_frames or m_stack.
            t.m_frame = static_cast<SQInteger>(m_frames.size()) - 1;
            t.m_ip = ip + i->arg;
            t.m_target = ci->m_base + i->a;
            m_traps.push_back(t);
            // The frame counts its own traps in step with m_traps, so every push and pop must
            // change both.
            ci->m_traps++;
            NEXT();
        }
        case OP_POPTRAP:
        L_OP_POPTRAP:
            for (SQInteger n = 0; n < i->arg; ++n) {
                m_traps.pop_back();
                ci->m_traps--;
            }
            NEXT();
        case OP_THROW:
        L_OP_THROW:
            SAVE_IP();
            // Any value can be thrown; it is passed on as it is and not turned into a string.
            RaiseErrorObject(R[i->a]);
            goto error;
        case OP_TYPEOF:
        L_OP_TYPEOF : {
            SAVE_IP();
            SQObjectPtr b = R[i->b];
            if (!TypeOf(b, tmp))
                goto error_reload;
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_CLONE:
        L_OP_CLONE : {
            SAVE_IP();
            SQObjectPtr b = R[i->b];
            if (!Clone(b, tmp))
                goto error_reload;
            RELOAD();
            R[i->a] = std::move(tmp);
            goto next_after_cleanup;
        }
        case OP_IN:
        L_OP_IN : {
            SAVE_IP();
            SQObjectPtr key = R[i->b], obj = R[i->c];
            // Only the outcome of the lookup counts: the value left in tmp is ignored, and a
            // missing key gives false instead of an error.
            bool found = Get(obj, key, tmp, GET_DELEGATED, false);
            RELOAD();
            R[i->a] = found;
            goto next_after_cleanup;
        }
        case OP_INSTANCEOF:
        L_OP_INSTANCEOF : {
            // Both sides are checked before the casts below, which don't verify the type
            // themselves.
            if (R[i->c]._type != OT_CLASS || R[i->b]._type != OT_INSTANCE) {
                SAVE_IP();
                RaiseError("cannot apply instanceof between a %s and a %s", TypeName(R[i->c]._type),
                           TypeName(R[i->b]._type));
                goto error;
            }
            bool res = _instance(R[i->b])->InstanceOf(_class(R[i->c]));
            R[i->a] = res;
            NEXT();
        }
        case OP_YIELD:
        L_OP_YIELD : {
            SAVE_IP();
            if (ci->m_generator._type != OT_GENERATOR) {
                RaiseError("internal vm error, yield outside a generator");
                goto error;
            }
            SQObjectPtr value;
            if (i->b)
                value = R[i->a];
            // Read before _YieldGenerator, because ci may no longer describe this frame
            // afterwards.
            bool root = ci->m_root;
            _YieldGenerator(*ci, value);
            if (root) {
                // A generator resumed from outside this loop gives its value to the caller of
                // _Execute; otherwise the loop goes on with the frame now on top.
                outres = std::move(value);
                return true;
            }
            LOAD_FRAME();
            goto next_after_cleanup;
        }
        case OP_RESUME:
        L_OP_RESUME : {
            SAVE_IP();
            if (R[i->b]._type != OT_GENERATOR) {
                RaiseError("trying to resume a '%s',only genenerator can be resumed",
                           TypeName(R[i->b]._type));
                goto error;
            }
            CSqGenerator* gen = _generator(R[i->b]);
            // The generator's registers start just past the resuming function's whole window, so
            // they can't overlap it. With base 20 and a stack size of 8, they begin at 28.
            if (!_StartGenerator(gen, ci->m_base + proto->m_stackSize, ci->m_base + i->a))
                goto error_reload;
            LOAD_FRAME();
            NEXT();
        }
        case OP_VARGC:
        L_OP_VARGC:
            R[i->a] = ci->m_vargsCount;
            NEXT();
        case OP_GETVARGV:
        L_OP_GETVARGV : {
            const SQObjectPtr& idx = R[i->b];
            // A non-numeric index becomes -1, so it fails the same range test and raises the same
            // error.
            SQInteger n = (idx._type & SQOBJECT_NUMERIC) ? ToInteger(idx) : -1;
            if (n < 0 || n >= ci->m_vargsCount) {
                SAVE_IP();
                RaiseError("vargv index out of range");
                goto error;
            }
            R[i->a] = m_vargs[ci->m_vargsBase + n];
            NEXT();
        }
        case OP_DELEGATE:
        L_OP_DELEGATE : {
            SAVE_IP();
            if (R[i->c]._type != OT_TABLE) {
                RaiseError("delegating a '%s'", TypeName(R[i->c]._type));
                goto error;
            }
            // c is the table that receives the delegate and b is the delegate. The result is the
            // table itself, not the delegate.
            SQObjectPtr t = R[i->c], d = R[i->b];
            if (!SetDelegate(t, d))
                goto error_reload;
            RELOAD();
            R[i->a] = std::move(t);
            goto next_after_cleanup;
        }
        default:
            SAVE_IP();
            RaiseError("internal vm error, unknown opcode");
            goto error;
        }
    next_after_cleanup:
        // Reached by a plain goto, so the handler's locals are destroyed before the computed jump.
        NEXT();
    error_reload:
        // For failures inside calls that may have moved the stack or the frames. Handlers that
        // already reloaded, or made no such call, go to error directly.
        RELOAD();
    error:
        // Needs the error to have been raised already. On true, the top frame is the one with the
        // trap and its saved ip is where to continue, so the whole frame is loaded and the switch
        // picks up from there.
        if (_Unwind(rootFrame, raiseerror)) {
            LOAD_FRAME();
            continue;
        }
        return false;
    }
#undef LOAD_FRAME
#undef RELOAD
#undef SAVE_IP
#undef JUMP
#undef NEXT
}

} // namespace Squirrel
