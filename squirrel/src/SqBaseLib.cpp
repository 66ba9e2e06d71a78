// The base library: the global functions every machine starts with.
#include "squirrel/src/SqArray.h"
#include "squirrel/src/SqNative.h"
#include "squirrel/src/SqTable.h"
#include "squirrel/src/SqVM.h"

#include <cstring>

namespace Squirrel {

namespace {

SQInteger BaseSetErrorHandler(HSQUIRRELVM v) {
    sq_seterrorhandler(v);
    return 0;
}

// Line information is always kept and there are no debug hooks; both calls are accepted and change nothing.
SQInteger BaseSetDebugHook(HSQUIRRELVM) {
    return 0;
}

SQInteger BaseEnableDebugInfo(HSQUIRRELVM) {
    return 0;
}

SQInteger BaseGetRootTable(HSQUIRRELVM v) {
    sq_pushroottable(v);
    return 1;
}

SQInteger BaseSetRootTable(HSQUIRRELVM v) {
    SQObjectPtr old = v->m_rootTable;
    if (SQ_FAILED(sq_setroottable(v)))
        return SQ_ERROR;
    v->Push(old);
    return 1;
}

SQInteger BaseGetConstTable(HSQUIRRELVM v) {
    sq_pushconsttable(v);
    return 1;
}

SQInteger BaseSetConstTable(HSQUIRRELVM v) {
    SQObjectPtr old = v->SharedState()->m_constTable;
    if (SQ_FAILED(sq_setconsttable(v)))
        return SQ_ERROR;
    v->Push(old);
    return 1;
}

SQInteger BaseAssert(HSQUIRRELVM v) {
    if (IsFalse(v->StackAt(2)))
        return sq_throwerror(v, "assertion failed");
    return 0;
}

SQInteger BasePrint(HSQUIRRELVM v) {
    const SQChar* str;
    sq_tostring(v, 2);
    sq_getstring(v, -1, &str);
    SQPRINTFUNCTION pf = sq_getprintfunc(v);
    if (pf)
        pf(v, "%s", str);
    return 0;
}

SQInteger BaseCompileString(HSQUIRRELVM v) {
    SQInteger nargs = sq_gettop(v);
    const SQChar* src;
    const SQChar* name = "unnamedbuffer";
    sq_getstring(v, 2, &src);
    if (nargs > 2)
        sq_getstring(v, 3, &name);
    if (SQ_FAILED(sq_compilebuffer(v, src, sq_getsize(v, 2), name, SQFalse)))
        return SQ_ERROR;
    return 1;
}

SQInteger BaseCollectGarbage(HSQUIRRELVM v) {
    sq_pushinteger(v, sq_collectgarbage(v));
    return 1;
}

SQInteger BaseType(HSQUIRRELVM v) {
    v->Push(v->SharedState()->String(TypeName(v->StackAt(2)._type)));
    return 1;
}

SQInteger BaseNewThread(HSQUIRRELVM v) {
    HSQUIRRELVM thread = sq_newthread(v, 1024);
    sq_move(thread, v, 2);
    return 1;
}

SQInteger BaseSuspend(HSQUIRRELVM v) {
    return sq_suspendvm(v);
}

SQInteger BaseArray(HSQUIRRELVM v) {
    SQInteger size = ToInteger(v->StackAt(2));
    if (size < 0)
        return sq_throwerror(v, "negative size");
    if (size > CSqArray::kMaxSize)
        return sq_throwerror(v, "size too big");
    CSqArray* a = CSqArray::Create(v->SharedState(), size);
    SQObjectPtr arr(OT_ARRAY, a);
    if (sq_gettop(v) > 2) {
        SQObjectPtr fill = v->StackAt(3);
        for (SQObjectPtr& o : a->m_values)
            o = fill;
    }
    v->Push(arr);
    return 1;
}

SQInteger BaseGetStackInfos(HSQUIRRELVM v) {
    SQInteger level = ToInteger(v->StackAt(2));
    SQStackInfos si;
    if (SQ_FAILED(sq_stackinfos(v, level, &si))) {
        sq_pushnull(v);
        return 1;
    }
    CSqSharedState* ss = v->SharedState();
    SQObjectPtr res(OT_TABLE, CSqTable::Create(ss));
    CSqTable* t = _table(res);
    t->NewSlot(ss->String("func"), ss->String(si.funcname));
    t->NewSlot(ss->String("src"), ss->String(si.source));
    t->NewSlot(ss->String("line"), SQObjectPtr(si.line));
    SQObjectPtr locals(OT_TABLE, CSqTable::Create(ss));
    for (SQUnsignedInteger seq = 0;; ++seq) {
        const SQChar* name = sq_getlocal(v, level, seq);
        if (!name)
            break;
        _table(locals)->NewSlot(ss->String(name), v->StackAt(-1));
        v->Pop();
    }
    t->NewSlot(ss->String("locals"), locals);
    v->Push(res);
    return 1;
}

const SqNativeEntry kBaseFunctions[] = {
    {"seterrorhandler", BaseSetErrorHandler, 2, nullptr},
    {"setdebughook", BaseSetDebugHook, 2, nullptr},
    {"enabledebuginfo", BaseEnableDebugInfo, 2, nullptr},
    {"getroottable", BaseGetRootTable, 1, nullptr},
    {"setroottable", BaseSetRootTable, 2, nullptr},
    {"getconsttable", BaseGetConstTable, 1, nullptr},
    {"setconsttable", BaseSetConstTable, 2, nullptr},
    {"assert", BaseAssert, 2, nullptr},
    {"print", BasePrint, 2, nullptr},
    {"compilestring", BaseCompileString, -2, ".ss"},
    {"collectgarbage", BaseCollectGarbage, 1, nullptr},
    {"type", BaseType, 2, nullptr},
    {"newthread", BaseNewThread, 2, ".c"},
    {"suspend", BaseSuspend, -1, nullptr},
    {"array", BaseArray, -2, ".n"},
    {"getstackinfos", BaseGetStackInfos, 2, ".n"},
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

void RegisterNatives(HSQUIRRELVM v, const SqNativeEntry* entries) {
    for (const SqNativeEntry* e = entries; e->m_name; ++e) {
        sq_pushstring(v, e->m_name, -1);
        sq_newclosure(v, e->m_function, 0);
        sq_setparamscheck(v, e->m_nparams, e->m_typemask);
        sq_setnativeclosurename(v, -1, e->m_name);
        sq_newslot(v, -3, SQFalse);
    }
}

void RegisterBaseLib(CSqVM* v) {
    sq_pushroottable(v);
    RegisterNatives(v, kBaseFunctions);
    sq_pushstring(v, "_version_", -1);
    sq_pushstring(v, "Squirrel 2.2", -1);
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, "_charsize_", -1);
    sq_pushinteger(v, static_cast<SQInteger>(sizeof(SQChar)));
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, "_intsize_", -1);
    sq_pushinteger(v, static_cast<SQInteger>(sizeof(SQInteger)));
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, "_floatsize_", -1);
    sq_pushinteger(v, static_cast<SQInteger>(sizeof(SQFloat)));
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
}

} // namespace Squirrel
