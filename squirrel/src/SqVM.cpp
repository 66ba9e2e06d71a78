// The register machine: calls, the instruction loop, traps, generators and suspension.
#include "squirrel/src/SqVM.h"

#include "squirrel/src/SqArray.h"
#include "squirrel/src/SqClass.h"
#include "squirrel/src/SqTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace Squirrel {

namespace {
// Script calls nest in the loop, not on the C stack; what bounds them is the memory their frames and values
// take.
const size_t kCallMemory = size_t(64) << 20;

// The type names a parameter check accepts, as "integer|float".
std::string MaskNames(SQInteger mask) {
    static const SQObjectType kTypes[] = {OT_NULL,    OT_INTEGER,       OT_FLOAT,     OT_BOOL,
                                          OT_STRING,  OT_TABLE,         OT_ARRAY,     OT_USERDATA,
                                          OT_CLOSURE, OT_NATIVECLOSURE, OT_GENERATOR, OT_USERPOINTER,
                                          OT_THREAD,  OT_CLASS,         OT_INSTANCE,  OT_WEAKREF};
    std::string names;
    for (SQObjectType t : kTypes) {
        if (!(mask & t & 0xFFFFFF))
            continue;
        if (!names.empty())
            names += "|";
        names += TypeName(t);
    }
    return names;
}

// Moves the arguments past the parameters to vargs, gives the parameters left out their default values and
// the free variables their values, and puts a bound environment (null once it died) in place of this.
void FillRegisters(CSqClosure* closure, SQInteger nargs, SQObjectPtr* regs, std::vector<SQObjectPtr>& vargs) {
    CSqFunctionProto* proto = _funcproto(closure->m_proto);
    SQInteger nparams = proto->m_nparams;
    for (SQInteger i = nparams; i < nargs; ++i) {
        vargs.push_back(std::move(regs[i]));
        regs[i].Null();
    }
    for (SQInteger i = nargs; i < nparams; ++i)
        regs[i] = closure->m_defaults[i - (nparams - proto->m_nDefaults)];
    // Free variables are locals of each call, filled from the closure: a change lasts until the call returns.
    SQInteger nouters = static_cast<SQInteger>(closure->m_outers.size());
    for (SQInteger i = 0; i < nouters; ++i)
        regs[nparams + i] = closure->m_outers[i];
    if (closure->m_env._type == OT_WEAKREF)
        regs[0] = _weakref(closure->m_env)->m_obj;
}

// The usual call: every parameter given, nothing captured, nothing bound; its registers need no filling.
inline bool IsPlainCall(const CSqClosure* closure, SQInteger nargs) {
    return nargs == _funcproto(closure->m_proto)->m_nparams && closure->m_outers.empty() &&
           closure->m_env._type != OT_WEAKREF;
}

inline void PrepareRegisters(CSqClosure* closure, SQInteger nargs, SQObjectPtr* regs,
                             std::vector<SQObjectPtr>& vargs) {
    if (!IsPlainCall(closure, nargs))
        FillRegisters(closure, nargs, regs, vargs);
}

// Calls that nest on the C stack (an Execute inside a native call, a native call): per machine, and for all
// machines on one thread, so that threads calling threads are bounded too. The error handler gets some room
// beyond, so that it can report the overflow itself.
const SQInteger kMaxNativeCalls = 100;
const SQInteger kMaxThreadNesting = 400;
const SQInteger kErrorHandlerRoom = 20;
const SQInteger kNativeStackReserve = 32;
} // namespace

CSqVM::CSqVM(CSqSharedState* ss, bool ownsState) : CSqCollectable(ss), m_ownsState(ownsState) {}

CSqVM::~CSqVM() {
    Clear();
}

void CSqVM::_GrowStack(SQInteger needed) {
    SQInteger size = static_cast<SQInteger>(m_stack.size());
    if (size < 64)
        size = 64;
    while (size < needed)
        size *= 2;
    // Doubling stops at the call memory, so the last frames that fit do not ask for twice as much.
    SQInteger cap = static_cast<SQInteger>(kCallMemory / sizeof(SQObjectPtr));
    if (size > cap)
        size = needed > cap ? needed : cap;
    m_stack.resize(size);
}

void CSqVM::_TrimStack() {
    if (m_top > kKeptStack / 2 || State() != SQ_VMSTATE_IDLE)
        return;
    m_stack.resize(kKeptStack);
    m_stack.shrink_to_fit();
    m_frames.shrink_to_fit();
}

inline bool CSqVM::_RoomFor(SQInteger stackTop, SQInteger newFrames) {
    size_t bytes = (m_frames.size() + newFrames) * sizeof(CallInfo) +
                   static_cast<size_t>(stackTop + kNativeStackReserve) * sizeof(SQObjectPtr);
    if (bytes > kCallMemory)
        return RaiseError("stack overflow");
    GrowStack(stackTop + kNativeStackReserve);
    return true;
}

SQInteger CSqVM::State() const {
    if (m_suspended)
        return SQ_VMSTATE_SUSPENDED;
    return m_nestedExecs > 0 || m_nativeDepth > 0 ? SQ_VMSTATE_RUNNING : SQ_VMSTATE_IDLE;
}

inline bool CSqVM::_CanNest() {
    SQInteger room = m_inErrorHandler ? kErrorHandlerRoom : 0;
    if (m_nestedExecs + m_nativeDepth >= kMaxNativeCalls + room ||
        s_threadNesting >= kMaxThreadNesting + room)
        return RaiseError("Native stack overflow");
    return true;
}

bool CSqVM::RaiseError(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    m_lastError = m_ss->String(buf);
    ++m_errorSerial;
    return false;
}

bool CSqVM::RaiseErrorObject(const SQObject& err) {
    m_lastError = err;
    ++m_errorSerial;
    return false;
}

void CSqVM::CallErrorHandler(const SQObjectPtr& err) {
    if (m_inErrorHandler || m_errorHandler._type == OT_NULL)
        return;
    m_inErrorHandler = true;
    SQObjectPtr handler = m_errorHandler;
    SQObjectPtr savedError = m_lastError;
    SQInteger top = m_top;
    Push(m_rootTable);
    Push(err);
    SQObjectPtr ignored;
    Call(handler, 2, top, ignored, false);
    while (m_top > top)
        Pop();
    m_lastError = savedError;
    m_inErrorHandler = false;
}

inline bool CSqVM::_CheckArgCount(const CSqFunctionProto* proto, SQInteger nargs) {
    if (nargs < proto->m_nparams - proto->m_nDefaults || (!proto->m_varParams && nargs > proto->m_nparams))
        return RaiseError("wrong number of parameters");
    return true;
}

// Forced inline: every script call passes here, and the compiler would keep it apart for its three callers.
__attribute__((always_inline)) inline void CSqVM::_EnterFrame(CSqClosure* closure, SQInteger nargs,
                                                              SQInteger base, SQInteger target, bool root) {
    CSqFunctionProto* proto = _funcproto(closure->m_proto);
    SQInteger vargsBase = static_cast<SQInteger>(m_vargs.size());
    PrepareRegisters(closure, nargs, &m_stack[base], m_vargs);
    // Filled in place: a frame moved into the list would cost every call a copy of its handles.
    CallInfo& ci = m_frames.emplace_back();
    ci.m_vargsBase = vargsBase;
    ci.m_vargsCount = nargs > proto->m_nparams ? nargs - proto->m_nparams : 0;
    ci.m_closure = SQObjectPtr(OT_CLOSURE, closure);
    ci.m_ip = proto->m_code.data();
    ci.m_base = base;
    ci.m_target = target;
    ci.m_root = root;
    m_top = base + proto->m_stackSize;
}

bool CSqVM::_StartCall(CSqClosure* closure, SQInteger nargs, SQInteger base, SQInteger target, bool root) {
    CSqFunctionProto* proto = _funcproto(closure->m_proto);
    if (!_CheckArgCount(proto, nargs) || !_RoomFor(base + proto->m_stackSize, 1))
        return false;
    _EnterFrame(closure, nargs, base, target, root);
    return true;
}

bool CSqVM::_TailCall(SQInteger funcReg, SQInteger nargs) {
    CallInfo& frame = m_frames.back();
    SQInteger base = frame.m_base;
    SQObjectPtr fn = m_stack[base + funcReg]; // its register is cleared below
    CSqClosure* callee = _closure(fn);
    CSqFunctionProto* proto = _funcproto(callee->m_proto);
    if (!_CheckArgCount(proto, nargs) || !_RoomFor(base + proto->m_stackSize, 0))
        return false;
    SQInteger oldTop = base + _funcproto(_closure(frame.m_closure)->m_proto)->m_stackSize;
    for (SQInteger j = 0; j < nargs; ++j)
        m_stack[base + j] = std::move(m_stack[base + funcReg + 1 + j]);
    for (SQInteger j = base + nargs; j < oldTop; ++j)
        m_stack[j].Null();
    m_vargs.resize(frame.m_vargsBase);
    SQInteger target = frame.m_target;
    bool root = frame.m_root;
    m_frames.pop_back();
    _EnterFrame(callee, nargs, base, target, root);
    return true;
}

void CSqVM::_DropFrameExtras(CallInfo& ci) {
    m_traps.resize(m_traps.size() - ci.m_traps);
    if (static_cast<SQInteger>(m_vargs.size()) > ci.m_vargsBase)
        m_vargs.resize(ci.m_vargsBase);
    if (ci.m_generator._type == OT_GENERATOR)
        _generator(ci.m_generator)->m_state = CSqGenerator::Dead;
}

CSqVM::CallStatus CSqVM::_CallNative(CSqNativeClosure* nc, SQInteger nargs, SQInteger base,
                                     SQObjectPtr& ret) {
    if (nc->m_nparamsCheck != 0 &&
        (nc->m_nparamsCheck > 0 ? nargs != nc->m_nparamsCheck : nargs < -nc->m_nparamsCheck)) {
        RaiseError("wrong number of parameters");
        return CALL_ERROR;
    }
    SQInteger checks = static_cast<SQInteger>(nc->m_typeCheck.size());
    for (SQInteger i = 0; i < checks && i < nargs; ++i) {
        SQInteger mask = nc->m_typeCheck[i];
        if (mask != -1 && !(m_stack[base + i]._type & mask)) {
            RaiseError("parameter %d has an invalid type '%s' ; expected: '%s'", i,
                       TypeName(m_stack[base + i]._type), MaskNames(mask).c_str());
            return CALL_ERROR;
        }
    }
    if (!_CanNest())
        return CALL_ERROR;
    SQInteger nouters = static_cast<SQInteger>(nc->m_outers.size());
    if (!_RoomFor(base + nargs + nouters, 1))
        return CALL_ERROR;
    if (nc->m_env._type == OT_WEAKREF)
        m_stack[base] = _weakref(nc->m_env)->m_obj;
    for (SQInteger i = 0; i < nouters; ++i)
        m_stack[base + nargs + i] = nc->m_outers[i];
    SQInteger savedTop = m_top;
    SQInteger savedBase = m_stackBase;
    m_stackBase = base;
    m_top = base + nargs + nouters;
    CallInfo ci;
    ci.m_closure = SQObjectPtr(OT_NATIVECLOSURE, nc);
    ci.m_base = base;
    ci.m_native = true;
    ci.m_vargsBase = static_cast<SQInteger>(m_vargs.size());
    m_frames.push_back(std::move(ci));
    SQObjectPtr keepAlive(OT_NATIVECLOSURE, nc);
    SQInteger errors = m_errorSerial;
    SQInteger r;
    {
        CNesting nesting(m_nativeDepth);
        r = nc->m_function(this);
    }
    m_frames.pop_back();
    CallStatus status = CALL_OK;
    if (r == SQ_SUSPEND_FLAG) {
        // The value handed to the waker is whatever is on top: suspend() alone leaves its this there.
        if (m_top > base)
            ret = m_stack[m_top - 1];
        else
            ret.Null();
        status = CALL_SUSPEND;
    } else if (r < 0) {
        if (m_errorSerial == errors)
            RaiseError("unknown error");
        status = CALL_ERROR;
    } else if (r > 0 && m_top > base) {
        ret = m_stack[m_top - 1];
    } else {
        ret.Null();
    }
    while (m_top > base)
        m_stack[--m_top].Null();
    m_stackBase = savedBase;
    m_top = savedTop < base ? base : savedTop;
    return status;
}

bool CSqVM::_NewGenerator(CSqClosure* cl, SQInteger nargs, SQInteger base, SQObjectPtr& outres) {
    CSqFunctionProto* proto = _funcproto(cl->m_proto);
    if (!_CheckArgCount(proto, nargs))
        return false;
    CSqGenerator* gen = new CSqGenerator(m_ss, SQObjectPtr(OT_CLOSURE, cl));
    gen->m_stack.resize(nargs > proto->m_stackSize ? nargs : proto->m_stackSize);
    for (SQInteger i = 0; i < nargs; ++i)
        gen->m_stack[i] = m_stack[base + i];
    PrepareRegisters(cl, nargs, gen->m_stack.data(), gen->m_vargs);
    gen->m_stack.resize(proto->m_stackSize);
    gen->m_ip = proto->m_code.data();
    outres = SQObjectPtr(OT_GENERATOR, gen);
    return true;
}

bool CSqVM::Call(const SQObject& func, SQInteger nargs, SQInteger base, SQObjectPtr& outres, bool raiseerror,
                 bool allowSuspend) {
    if (func._type != OT_CLOSURE)
        return _CallObject(SQObjectPtr(func), nargs, base, outres, raiseerror);
    // No hold on the closure is taken here: its frame or its generator keeps it alive.
    CSqClosure* cl = _closure(func);
    SQInteger savedTop = m_top;
    if (_funcproto(cl->m_proto)->m_generator) {
        if (_NewGenerator(cl, nargs, base, outres))
            return true;
    } else if (_CanNest() && _StartCall(cl, nargs, base, -1, true)) {
        bool ok = _Execute(outres, raiseerror, allowSuspend, static_cast<SQInteger>(m_frames.size()) - 1);
        if (ok && !m_suspended)
            m_top = savedTop < base ? savedTop : base;
        if (static_cast<SQInteger>(m_stack.size()) > kKeptStack)
            _TrimStack();
        return ok;
    }
    if (raiseerror)
        CallErrorHandler(m_lastError);
    return false;
}

CSqVM::CRepeatedCall::CRepeatedCall(CSqVM* vm, const SQObjectPtr& func, SQInteger nargs)
    : m_vm(vm), m_func(func), m_base(vm->m_top), m_nargs(nargs) {
    vm->GrowStack(m_base + nargs);
}

bool CSqVM::CRepeatedCall::Run(SQObjectPtr& outres, bool raiseerror) {
    CSqVM* vm = m_vm;
    if (m_plain) {
        vm->_EnterFrame(m_plain, m_nargs, m_base, -1, true);
        return vm->_Execute(outres, raiseerror, false, static_cast<SQInteger>(vm->m_frames.size()) - 1);
    }
    vm->m_top = m_base + m_nargs;
    bool ok = vm->Call(m_func, m_nargs, m_base, outres, raiseerror);
    while (vm->m_top > m_base)
        vm->Pop();
    // A call that got through the checks proves them for the calls after it: they start at the same place, as
    // deeply nested, and the stack only grows while a native runs.
    if (ok && m_func._type == OT_CLOSURE && !_funcproto(_closure(m_func)->m_proto)->m_generator &&
        IsPlainCall(_closure(m_func), m_nargs))
        m_plain = _closure(m_func);
    return ok;
}

bool CSqVM::_CallObject(const SQObjectPtr& fn, SQInteger nargs, SQInteger base, SQObjectPtr& outres,
                        bool raiseerror) {
    switch (fn._type) {
    case OT_NATIVECLOSURE: {
        CallStatus st = _CallNative(_nativeclosure(fn), nargs, base, outres);
        if (st == CALL_SUSPEND) {
            RaiseError("cannot suspend through native calls/metamethods");
            break;
        }
        if (st == CALL_ERROR)
            break;
        return true;
    }
    case OT_CLASS: {
        SQObjectPtr inst, ctor;
        if (!CreateClassInstance(_class(fn), inst, ctor))
            break;
        if (ctor._type != OT_NULL) {
            m_stack[base] = inst;
            SQObjectPtr ignored;
            if (!Call(ctor, nargs, base, ignored, raiseerror))
                return false;
        }
        outres = inst;
        return true;
    }
    case OT_TABLE:
    case OT_INSTANCE:
    case OT_USERDATA: {
        SQObjectPtr method;
        if (!GetMetaMethod(fn, MT_CALL, method)) {
            RaiseError("attempt to call '%s'", TypeName(fn._type));
            break;
        }
        // _call receives the original this and the arguments, with the object itself as this.
        SQInteger newBase = m_top;
        GrowStack(newBase + nargs + 1 + kNativeStackReserve);
        m_stack[newBase] = fn;
        for (SQInteger i = 0; i < nargs; ++i)
            m_stack[newBase + 1 + i] = m_stack[base + i];
        m_top = newBase + nargs + 1;
        bool ok = Call(method, nargs + 1, newBase, outres, raiseerror);
        while (m_top > newBase)
            Pop();
        return ok;
    }
    default:
        RaiseError("attempt to call '%s'", TypeName(fn._type));
        break;
    }
    if (raiseerror)
        CallErrorHandler(m_lastError);
    return false;
}

bool CSqVM::_StartGenerator(CSqGenerator* gen, SQInteger base, SQInteger target, bool root) {
    if (gen->m_state == CSqGenerator::Dead)
        return RaiseError("resuming dead generator");
    if (gen->m_state == CSqGenerator::Running)
        return RaiseError("resuming active generator");
    SQInteger size = static_cast<SQInteger>(gen->m_stack.size());
    if (!_RoomFor(base + size, 1))
        return false;
    for (SQInteger i = 0; i < size; ++i)
        m_stack[base + i] = std::move(gen->m_stack[i]);
    gen->m_stack.assign(size, SQObjectPtr());
    CallInfo ci;
    ci.m_closure = gen->m_closure;
    ci.m_ip = gen->m_ip;
    ci.m_base = base;
    ci.m_target = target;
    ci.m_vargsBase = static_cast<SQInteger>(m_vargs.size());
    ci.m_vargsCount = static_cast<SQInteger>(gen->m_vargs.size());
    for (SQObjectPtr& o : gen->m_vargs)
        m_vargs.push_back(std::move(o));
    gen->m_vargs.clear();
    ci.m_generator = SQObjectPtr(OT_GENERATOR, gen);
    ci.m_root = root;
    SQInteger frameIdx = static_cast<SQInteger>(m_frames.size());
    for (SqTrap t : gen->m_traps) {
        t.m_frame = frameIdx;
        t.m_target += base;
        m_traps.push_back(t);
    }
    ci.m_traps = static_cast<SQInteger>(gen->m_traps.size());
    gen->m_traps.clear();
    gen->m_state = CSqGenerator::Running;
    m_frames.push_back(std::move(ci));
    m_top = base + size;
    return true;
}

void CSqVM::_YieldGenerator(CallInfo& ci, const SQObjectPtr& value) {
    CSqGenerator* gen = _generator(ci.m_generator);
    SQInteger size = _funcproto(_closure(ci.m_closure)->m_proto)->m_stackSize;
    gen->m_stack.resize(size);
    for (SQInteger i = 0; i < size; ++i) {
        gen->m_stack[i] = std::move(m_stack[ci.m_base + i]);
        m_stack[ci.m_base + i].Null();
    }
    gen->m_vargs.clear();
    for (SQInteger i = 0; i < ci.m_vargsCount; ++i)
        gen->m_vargs.push_back(std::move(m_vargs[ci.m_vargsBase + i]));
    gen->m_traps.clear();
    SQInteger ntraps = ci.m_traps;
    for (SQInteger i = static_cast<SQInteger>(m_traps.size()) - ntraps;
         i < static_cast<SQInteger>(m_traps.size()); ++i) {
        SqTrap t = m_traps[i];
        t.m_target -= ci.m_base;
        gen->m_traps.push_back(t);
    }
    gen->m_ip = ci.m_ip;
    SQInteger target = ci.m_target;
    SQObjectPtr keep = ci.m_generator;
    // The registers were moved out; the frame goes without marking the generator finished.
    ci.m_generator.Null();
    _PopFrame();
    gen->m_state = CSqGenerator::Suspended;
    if (target >= 0)
        m_stack[target] = value;
}

bool CSqVM::ResumeGenerator(const SQObjectPtr& gen, SQObjectPtr& outres, bool raiseerror) {
    SQInteger base = m_top;
    if (!_CanNest() || !_StartGenerator(_generator(gen), base, -1, true))
        return false;
    bool ok = _Execute(outres, raiseerror, false, static_cast<SQInteger>(m_frames.size()) - 1);
    m_top = base;
    return ok;
}

bool CSqVM::_Suspend(SQInteger target, SQInteger rootFrame) {
    CallInfo& root = m_frames[rootFrame];
    SQInteger regionBase = root.m_base;
    SQInteger regionTop = m_top;
    m_saved.m_stack.clear();
    for (SQInteger i = regionBase; i < regionTop; ++i) {
        m_saved.m_stack.push_back(std::move(m_stack[i]));
        m_stack[i].Null();
    }
    m_saved.m_vargsBase = root.m_vargsBase;
    m_saved.m_vargs.clear();
    for (SQInteger i = root.m_vargsBase; i < static_cast<SQInteger>(m_vargs.size()); ++i)
        m_saved.m_vargs.push_back(std::move(m_vargs[i]));
    m_vargs.resize(root.m_vargsBase);
    m_saved.m_frames.clear();
    for (SQInteger i = rootFrame; i < static_cast<SQInteger>(m_frames.size()); ++i)
        m_saved.m_frames.push_back(std::move(m_frames[i]));
    m_frames.resize(rootFrame);
    m_saved.m_traps.clear();
    SQInteger firstTrap = static_cast<SQInteger>(m_traps.size());
    while (firstTrap > 0 && m_traps[firstTrap - 1].m_frame >= rootFrame)
        --firstTrap;
    m_saved.m_traps.assign(m_traps.begin() + firstTrap, m_traps.end());
    m_traps.resize(firstTrap);
    m_saved.m_regionBase = regionBase;
    m_saved.m_rootFrame = rootFrame;
    m_saved.m_target = target;
    m_top = regionBase;
    m_suspended = true;
    return true;
}

bool CSqVM::Wakeup(const SQObjectPtr& value, SQObjectPtr& outres, bool raiseerror) {
    if (!m_suspended)
        return RaiseError("cannot resume a vm that is not running any code");
    SQInteger newBase = m_top;
    SQInteger delta = newBase - m_saved.m_regionBase;
    SQInteger size = static_cast<SQInteger>(m_saved.m_stack.size());
    GrowStack(newBase + size + kNativeStackReserve);
    for (SQInteger i = 0; i < size; ++i)
        m_stack[newBase + i] = std::move(m_saved.m_stack[i]);
    m_saved.m_stack.clear();
    SQInteger vdelta = static_cast<SQInteger>(m_vargs.size()) - m_saved.m_vargsBase;
    for (SQObjectPtr& o : m_saved.m_vargs)
        m_vargs.push_back(std::move(o));
    m_saved.m_vargs.clear();
    SQInteger rootFrame = static_cast<SQInteger>(m_frames.size());
    SQInteger fdelta = rootFrame - m_saved.m_rootFrame;
    for (CallInfo& ci : m_saved.m_frames) {
        ci.m_base += delta;
        if (ci.m_target >= 0)
            ci.m_target += delta;
        ci.m_vargsBase += vdelta;
        m_frames.push_back(std::move(ci));
    }
    m_saved.m_frames.clear();
    for (SqTrap t : m_saved.m_traps) {
        t.m_frame += fdelta;
        t.m_target += delta;
        m_traps.push_back(t);
    }
    m_saved.m_traps.clear();
    if (m_saved.m_target >= 0)
        m_stack[m_saved.m_target + delta] = value;
    m_top = newBase + size;
    m_suspended = false;
    bool ok = _Execute(outres, raiseerror, true, rootFrame);
    if (ok && !m_suspended)
        m_top = newBase;
    return ok;
}

bool CSqVM::_CallInExecute(SQInteger funcIdx, SQInteger nargs, SQInteger target, bool& suspended,
                           bool allowSuspend) {
    SQObjectPtr fn = m_stack[funcIdx];
    SQInteger base = funcIdx + 1;
    SQObjectPtr ret;
    if (fn._type == OT_NATIVECLOSURE) {
        SQInteger savedTop = m_top;
        m_top = base + nargs;
        CallStatus st = _CallNative(_nativeclosure(fn), nargs, base, ret);
        m_top = savedTop;
        if (st == CALL_ERROR)
            return false;
        if (st == CALL_SUSPEND) {
            if (!allowSuspend || m_nestedExecs != 1)
                return RaiseError("cannot suspend through native calls/metamethods");
            if (m_suspended)
                return RaiseError("the machine is already suspended");
            suspended = true;
            m_stack[target] = ret;
            m_suspendValue = ret;
            return true;
        }
        m_stack[target] = std::move(ret);
        return true;
    }
    // Classes and objects with _call: their errors are the calling script's, reported where it ends.
    SQInteger savedTop = m_top;
    m_top = base + nargs;
    bool ok = Call(fn, nargs, base, ret, false);
    m_top = savedTop;
    for (SQInteger i = base; i < base + nargs; ++i)
        m_stack[i].Null();
    if (!ok)
        return false;
    m_stack[target] = std::move(ret);
    return true;
}

bool CSqVM::_Unwind(SQInteger rootFrame, bool raiseerror) {
    if (m_ss->m_notifyAllExceptions)
        CallErrorHandler(m_lastError);
    if (!m_traps.empty() && m_traps.back().m_frame >= rootFrame) {
        SqTrap trap = m_traps.back();
        m_traps.pop_back();
        m_frames[trap.m_frame].m_traps--;
        while (static_cast<SQInteger>(m_frames.size()) - 1 > trap.m_frame)
            _PopFrame();
        CallInfo& ci = m_frames.back();
        ci.m_ip = trap.m_ip;
        m_top = ci.m_base + _funcproto(_closure(ci.m_closure)->m_proto)->m_stackSize;
        m_stack[trap.m_target] = m_lastError;
        return true;
    }
    // The handler hears of every error that leaves an Execute (each call() or acall() it crosses), whether or
    // not a try further out catches it.
    if (raiseerror && !m_ss->m_notifyAllExceptions)
        CallErrorHandler(m_lastError);
    while (static_cast<SQInteger>(m_frames.size()) > rootFrame)
        _PopFrame();
    return false;
}

} // namespace Squirrel
