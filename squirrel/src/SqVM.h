// The register machine: value stack, call frames, traps, suspension and the object operations it runs.
#pragma once

#include "squirrel/src/SqFunction.h"
#include "squirrel/src/SqObject.h"
#include "squirrel/src/SqState.h"

#include <vector>

namespace Squirrel {

class CSqVM final : public CSqCollectable {
public:
    // Laid out in 64 bytes, so that the frame list is indexed and measured by shifts.
    struct CallInfo {
        SQObjectPtr m_closure;
        const SqInstruction* m_ip = nullptr;
        SQInteger m_base = 0; // absolute index of register 0 (this)
        // absolute index that receives the result; -1 when it goes to the caller of Execute (a root frame) or
        // nowhere (a constructor: the new instance is already in place)
        SQInteger m_target = -1;
        SQInteger m_vargsBase = 0;
        SQInteger m_vargsCount = 0;
        SQInteger m_traps = 0; // traps pushed by this frame
        bool m_root = false;   // returning from it leaves Execute
        bool m_native = false;
        SQObjectPtr m_generator;
    };
    static_assert(sizeof(CallInfo) == 64);

    enum CallStatus { CALL_OK, CALL_ERROR, CALL_SUSPEND };

    CSqVM(CSqSharedState* ss, bool ownsState);
    ~CSqVM() override;

    // Stack access for the C API: idx > 0 counts from the current frame's base (1 = this), idx < 0 from the
    // top.
    SQObjectPtr& StackAt(SQInteger idx) { return m_stack[idx > 0 ? m_stackBase + idx - 1 : m_top + idx]; }
    SQInteger AbsIndex(SQInteger idx) const { return idx > 0 ? m_stackBase + idx - 1 : m_top + idx; }
    void Push(const SQObject& o) {
        if (m_top >= static_cast<SQInteger>(m_stack.size()))
            GrowStack(m_top + 1);
        m_stack[m_top++] = o;
    }
    void Pop(SQInteger n = 1) {
        while (n-- > 0)
            m_stack[--m_top].Null();
    }
    // Makes room for at least needed values; the check is inline, as callers ask on every call.
    void GrowStack(SQInteger needed) {
        if (needed > static_cast<SQInteger>(m_stack.size()))
            _GrowStack(needed);
    }

    // Calls any callable with nargs values (this first) at stack[base..]; the result goes to outres.
    bool Call(const SQObject& func, SQInteger nargs, SQInteger base, SQObjectPtr& outres, bool raiseerror,
              bool allowSuspend = false);
    // Calls one function again and again from a native (a sort's compare function), each time with nargs
    // values (this first) that the caller puts in place with Arg. The first call goes through Call; when it
    // was a plain script function, the calls after it skip the checks the first one passed.
    class CRepeatedCall {
    public:
        CRepeatedCall(CSqVM* vm, const SQObjectPtr& func, SQInteger nargs);
        CRepeatedCall(const CRepeatedCall&) = delete;
        CRepeatedCall& operator=(const CRepeatedCall&) = delete;

        SQObjectPtr& Arg(SQInteger i) { return m_vm->m_stack[m_base + i]; }
        // Calls with the values in place; they are cleared by the time it returns.
        bool Run(SQObjectPtr& outres, bool raiseerror);

    private:
        CSqVM* m_vm;
        SQObjectPtr m_func;
        SQInteger m_base;
        SQInteger m_nargs;
        CSqClosure* m_plain = nullptr;
    };

    bool Wakeup(const SQObjectPtr& value, SQObjectPtr& outres, bool raiseerror);
    // Runs a generator from outside the loop until it yields or ends.
    bool ResumeGenerator(const SQObjectPtr& gen, SQObjectPtr& outres, bool raiseerror);
    bool IsSuspended() const { return m_suspended; }
    SQInteger State() const;

    // Errors: the message becomes the last error; always returns false.
    bool RaiseError(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    bool RaiseErrorObject(const SQObject& err);
    bool RaiseIdxError(const SQObject& key);
    bool RaiseCompareError(const SQObject& a, const SQObject& b);
    void CallErrorHandler(const SQObjectPtr& err);

    // Object operations with delegation and meta methods. A lookup may stop at the object's own slots
    // (rawget), go on through its delegates but call nothing (in), or go all the way.
    enum SqGetMode { GET_OWN, GET_DELEGATED, GET_ALL };
    bool Get(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& dest, SqGetMode mode,
             bool fetchRoot);
    bool Set(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val, bool fetchRoot);
    bool NewSlot(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val, bool isStatic);
    bool DeleteSlot(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& res);
    bool Arith(SQInteger op, const SQObjectPtr& a, const SQObjectPtr& b, SQObjectPtr& dest);
    bool BitOp(SQInteger op, const SQObjectPtr& a, const SQObjectPtr& b, SQObjectPtr& dest);
    bool Negate(const SQObjectPtr& a, SQObjectPtr& dest);
    bool ObjCmp(const SQObjectPtr& a, const SQObjectPtr& b, SQInteger& res);
    bool CmpOp(SQInteger op, const SQObjectPtr& a, const SQObjectPtr& b, bool& res);
    // Any comparison opcode (OP_EQ .. OP_GE) between two values; copies them first, so they may live
    // anywhere.
    bool CompareByOpcode(SQInteger opcode, const SQObjectPtr& a, const SQObjectPtr& b, bool& res);
    bool ToString(const SQObjectPtr& o, SQObjectPtr& dest);
    bool TypeOf(const SQObjectPtr& o, SQObjectPtr& dest);
    bool Clone(const SQObjectPtr& self, SQObjectPtr& dest);
    bool StringCat(const SQObjectPtr& a, const SQObjectPtr& b, SQObjectPtr& dest);
    // Calls a meta method with this = self and the given arguments.
    bool CallMetaMethod(const SQObjectPtr& method, const SQObjectPtr& self, SQInteger nargs,
                        const SQObjectPtr* args, SQObjectPtr& outres);
    // Finds a meta method of an instance's class, or of a table's or user data's own delegate.
    bool GetMetaMethod(const SQObjectPtr& self, SqMetaMethod mm, SQObjectPtr& method);
    // Sets the delegate of a table or user data; refuses a delegate whose chain leads back to the object.
    bool SetDelegate(const SQObjectPtr& self, const SQObjectPtr& delegate);
    bool CreateClassInstance(CSqClass* cls, SQObjectPtr& inst, SQObjectPtr& constructor);
    // One step of foreach; returns false on error. done is set when the iteration ended.
    bool ForeachStep(SQInteger containerIdx, bool& done, bool& generatorStep);

    CSqSharedState* SharedState() const { return m_ss; }
    const SQObjectPtr& RootTable() const { return m_rootTable; }

    void Traverse(Visitor visitor, void* ctx) override;
    void Clear() override;

    std::vector<SQObjectPtr> m_stack;
    SQInteger m_top = 0;
    SQInteger m_stackBase = 0;
    std::vector<CallInfo> m_frames;
    std::vector<SqTrap> m_traps;
    std::vector<SQObjectPtr> m_vargs;
    SQObjectPtr m_lastError;
    SQObjectPtr m_errorHandler;
    SQObjectPtr m_rootTable;
    SQUserPointer m_foreignPtr = nullptr;
    bool m_ownsState;

private:
    struct SuspendedRun {
        std::vector<SQObjectPtr> m_stack;
        std::vector<CallInfo> m_frames;
        std::vector<SqTrap> m_traps;
        std::vector<SQObjectPtr> m_vargs;
        SQInteger m_regionBase = 0;
        SQInteger m_rootFrame = 0;
        SQInteger m_vargsBase = 0;
        SQInteger m_target = -1;
    };

    bool _Execute(SQObjectPtr& outres, bool raiseerror, bool allowSuspend, SQInteger rootFrame);
    bool _CheckArgCount(const CSqFunctionProto* proto, SQInteger nargs);
    void _GrowStack(SQInteger needed);
    // Raises "stack overflow" when frames and values up to stackTop would take more than the call memory.
    bool _RoomFor(SQInteger stackTop, SQInteger newFrames);
    // A run that went very deep gives its memory back, down to this many values, once the machine is idle.
    static const SQInteger kKeptStack = 1 << 16;
    void _TrimStack();
    bool _StartCall(CSqClosure* closure, SQInteger nargs, SQInteger base, SQInteger target, bool root);
    void _EnterFrame(CSqClosure* closure, SQInteger nargs, SQInteger base, SQInteger target, bool root);
    // Replaces the current frame with a call of the closure in register funcReg, its arguments after it.
    bool _TailCall(SQInteger funcReg, SQInteger nargs);
    // A call of a generator function makes the generator.
    bool _NewGenerator(CSqClosure* cl, SQInteger nargs, SQInteger base, SQObjectPtr& outres);
    // Calls what is not a script function: a native, a class, an object with _call. The caller holds fn.
    bool _CallObject(const SQObjectPtr& fn, SQInteger nargs, SQInteger base, SQObjectPtr& outres,
                     bool raiseerror);
    CallStatus _CallNative(CSqNativeClosure* nc, SQInteger nargs, SQInteger base, SQObjectPtr& ret);
    bool _StartGenerator(CSqGenerator* gen, SQInteger base, SQInteger target, bool root = false);
    void _YieldGenerator(CallInfo& ci, const SQObjectPtr& value);
    // Leaves the current frame: its registers, traps and extra arguments go, the top is its caller's again.
    inline void _PopFrame();
    // Traps, extra arguments and a generator of a frame that is left: rare, so kept out of line.
    void _DropFrameExtras(CallInfo& ci);
    bool _Suspend(SQInteger target, SQInteger rootFrame);
    bool _CallInExecute(SQInteger funcIdx, SQInteger nargs, SQInteger target, bool& suspended,
                        bool allowSuspend);
    bool _Unwind(SQInteger rootFrame, bool raiseerror);
    enum SetResult { SET_DONE, SET_MISSING, SET_FAILED };
    // Sets an existing slot of a table or of its delegates, or calls the nearest _set on the way back.
    SetResult _TableSet(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val);
    // ".parent": a class's base, a table's delegate.
    bool _IsParentName(const SQObject& key) const;

    // Counts an Execute or a native call for as long as it runs, in this machine and on this C thread.
    class CNesting {
    public:
        explicit CNesting(SQInteger& count) : m_count(count) {
            ++m_count;
            ++s_threadNesting;
        }
        ~CNesting() {
            --m_count;
            --s_threadNesting;
        }
        CNesting(const CNesting&) = delete;
        CNesting& operator=(const CNesting&) = delete;

    private:
        SQInteger& m_count;
    };
    // Raises "Native stack overflow" when one more nested Execute or native call would pass the limit.
    bool _CanNest();

    // Defined here with a constant, so that reading it needs no call to a thread-local initialiser.
    static inline thread_local SQInteger s_threadNesting = 0;
    SQInteger m_nestedExecs = 0;
    SQInteger m_nativeDepth = 0;
    SQInteger m_errorSerial = 0; // counts raised errors, so a native's failure without one can be told
    bool m_inErrorHandler = false;
    bool m_suspended = false;
    SQObjectPtr m_suspendValue;
    SuspendedRun m_saved;
};

// Forced inline: the loop's return is its hottest caller, and the loop is too large for the compiler to take
// it in by itself.
__attribute__((always_inline)) inline void CSqVM::_PopFrame() {
    CallInfo& ci = m_frames.back();
    if (ci.m_traps > 0 || ci.m_vargsCount > 0 || ci.m_generator._type != OT_NULL ||
        static_cast<SQInteger>(m_vargs.size()) > ci.m_vargsBase)
        _DropFrameExtras(ci);
    SQInteger base = ci.m_base;
    if (!ci.m_native) {
        SQInteger top = base + _funcproto(_closure(ci.m_closure)->m_proto)->m_stackSize;
        for (SQInteger i = base; i < top; ++i)
            m_stack[i].Null();
    }
    bool root = ci.m_root;
    m_frames.pop_back();
    if (root || m_frames.empty() || m_frames.back().m_native) {
        m_top = base;
    } else {
        CallInfo& caller = m_frames.back();
        m_top = caller.m_base + _funcproto(_closure(caller.m_closure)->m_proto)->m_stackSize;
    }
}

bool IsEqual(const SQObject& a, const SQObject& b);

enum SqArithOp { ARITH_ADD, ARITH_SUB, ARITH_MUL, ARITH_DIV, ARITH_MOD };
enum SqBitOp { BIT_AND, BIT_OR, BIT_XOR, BIT_SHL, BIT_SHR, BIT_USHR };
enum SqCmpOp { CMP_LT, CMP_LE, CMP_GT, CMP_GE };

} // namespace Squirrel
