// The C API: every sq_ function over the machine's stack.
#include "squirrel/include/squirrel.h"

#include "squirrel/src/SqArray.h"
#include "squirrel/src/SqClass.h"
#include "squirrel/src/SqCompiler.h"
#include "squirrel/src/SqTable.h"
#include "squirrel/src/SqVM.h"

#include <cstdlib>
#include <cstring>

using namespace Squirrel;

namespace {

SQInteger BufferRead(SQUserPointer up) {
    struct Buffer {
        const SQChar* m_data;
        SQInteger m_size;
        SQInteger m_pos;
    };
    Buffer* b = static_cast<Buffer*>(up);
    if (b->m_pos >= b->m_size)
        return 0;
    // A zero byte ends the text, as the end of the buffer does.
    return static_cast<unsigned char>(b->m_data[b->m_pos++]);
}

SQRESULT ThrowTypeError(HSQUIRRELVM v, const char* expected) {
    return sq_throwerror(v, expected);
}

SQObjectPtr& Stk(HSQUIRRELVM v, SQInteger idx) {
    return v->StackAt(idx);
}

bool ValidIndex(HSQUIRRELVM v, SQInteger idx) {
    SQInteger abs = v->AbsIndex(idx);
    return abs >= 0 && abs < v->m_top;
}

} // namespace

HSQUIRRELVM sq_open(SQInteger initialstacksize) {
    CSqSharedState* ss = new CSqSharedState();
    CSqVM* v = new CSqVM(ss, true);
    v->m_refs = 1;
    v->GrowStack(initialstacksize > 0 ? initialstacksize : 1024);
    ss->Init(v);
    v->m_rootTable = ss->m_rootTable;
    RegisterBaseLib(v);
    return v;
}

HSQUIRRELVM sq_newthread(HSQUIRRELVM friendvm, SQInteger initialstacksize) {
    CSqSharedState* ss = friendvm->SharedState();
    CSqVM* v = new CSqVM(ss, false);
    v->m_rootTable = friendvm->m_rootTable;
    v->m_errorHandler = friendvm->m_errorHandler;
    v->GrowStack(initialstacksize > 0 ? initialstacksize : 1024);
    friendvm->Push(SQObjectPtr(OT_THREAD, v));
    return v;
}

void sq_seterrorhandler(HSQUIRRELVM v) {
    SQObjectPtr& o = Stk(v, -1);
    if (o._type == OT_CLOSURE || o._type == OT_NATIVECLOSURE || o._type == OT_NULL)
        v->m_errorHandler = o;
    v->Pop();
}

void sq_close(HSQUIRRELVM v) {
    CSqSharedState* ss = v->SharedState();
    if (!v->m_ownsState) {
        // A thread: only its own stack goes; the object dies with its last reference.
        v->Clear();
        return;
    }
    ss->ClearAll();
    ss->m_rootTable.Null();
    ss->m_constTable.Null();
    ss->m_registry.Null();
    ss->m_tableDelegate.Null();
    ss->m_arrayDelegate.Null();
    ss->m_stringDelegate.Null();
    ss->m_numberDelegate.Null();
    ss->m_closureDelegate.Null();
    ss->m_generatorDelegate.Null();
    ss->m_threadDelegate.Null();
    ss->m_classDelegate.Null();
    ss->m_instanceDelegate.Null();
    ss->m_weakRefDelegate.Null();
    for (SQObjectPtr& n : ss->m_metaNames)
        n.Null();
    ss->m_constructorName.Null();
    ss->m_parentName.Null();
    v->Clear();
    ss->ClearAll();
    delete v;
    while (ss->m_gcHead) {
        CSqCollectable* o = ss->m_gcHead;
        ss->Unlink(o);
        o->m_ss = nullptr;
    }
    delete ss;
}

void sq_setforeignptr(HSQUIRRELVM v, SQUserPointer p) {
    v->m_foreignPtr = p;
}
SQUserPointer sq_getforeignptr(HSQUIRRELVM v) {
    return v->m_foreignPtr;
}
void sq_setprintfunc(HSQUIRRELVM v, SQPRINTFUNCTION printfunc) {
    v->SharedState()->m_printFunc = printfunc;
}
SQPRINTFUNCTION sq_getprintfunc(HSQUIRRELVM v) {
    return v->SharedState()->m_printFunc;
}

SQRESULT sq_suspendvm(HSQUIRRELVM) {
    return SQ_SUSPEND_FLAG;
}

SQRESULT sq_wakeupvm(HSQUIRRELVM v, SQBool resumedret, SQBool retval, SQBool raiseerror) {
    if (!v->IsSuspended())
        return sq_throwerror(v, "cannot resume a vm that is not running any code");
    SQObjectPtr value;
    if (resumedret && v->m_top > 0) {
        value = Stk(v, -1);
        v->Pop();
    }
    SQObjectPtr ret;
    if (!v->Wakeup(value, ret, raiseerror != 0))
        return SQ_ERROR;
    if (retval)
        v->Push(ret);
    return SQ_OK;
}

SQInteger sq_getvmstate(HSQUIRRELVM v) {
    return v->State();
}

SQRESULT sq_compile(HSQUIRRELVM v, SQLEXREADFUNC read, SQUserPointer p, const SQChar* sourcename,
                    SQBool raiseerror) {
    SQObjectPtr closure;
    if (!Compile(v, read, p, sourcename ? sourcename : "unnamedbuffer", raiseerror != 0, closure))
        return SQ_ERROR;
    v->Push(closure);
    return SQ_OK;
}

SQRESULT sq_compilebuffer(HSQUIRRELVM v, const SQChar* s, SQInteger size, const SQChar* sourcename,
                          SQBool raiseerror) {
    struct {
        const SQChar* m_data;
        SQInteger m_size;
        SQInteger m_pos;
    } buffer = {s, size, 0};
    return sq_compile(v, BufferRead, &buffer, sourcename, raiseerror);
}

// Line information is always kept, so the call stack printer can always name lines.
void sq_enabledebuginfo(HSQUIRRELVM, SQBool) {}
void sq_notifyallexceptions(HSQUIRRELVM v, SQBool enable) {
    v->SharedState()->m_notifyAllExceptions = enable != 0;
}
void sq_setcompilererrorhandler(HSQUIRRELVM v, SQCOMPILERERROR f) {
    v->SharedState()->m_compilerErrorHandler = f;
}

void sq_push(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr o = Stk(v, idx);
    v->Push(o);
}

void sq_pop(HSQUIRRELVM v, SQInteger nelemstopop) {
    if (nelemstopop > v->m_top - v->m_stackBase)
        nelemstopop = v->m_top - v->m_stackBase;
    v->Pop(nelemstopop);
}

void sq_poptop(HSQUIRRELVM v) {
    sq_pop(v, 1);
}

void sq_remove(HSQUIRRELVM v, SQInteger idx) {
    SQInteger abs = v->AbsIndex(idx);
    if (abs < v->m_stackBase || abs >= v->m_top)
        return;
    for (SQInteger i = abs; i < v->m_top - 1; ++i)
        v->m_stack[i] = std::move(v->m_stack[i + 1]);
    v->m_stack[--v->m_top].Null();
}

SQInteger sq_gettop(HSQUIRRELVM v) {
    return v->m_top - v->m_stackBase;
}

void sq_settop(HSQUIRRELVM v, SQInteger newtop) {
    SQInteger top = sq_gettop(v);
    if (newtop < 0)
        newtop = 0;
    if (top > newtop)
        sq_pop(v, top - newtop);
    else
        while (top++ < newtop)
            sq_pushnull(v);
}

void sq_reservestack(HSQUIRRELVM v, SQInteger nsize) {
    v->GrowStack(v->m_top + nsize);
}

SQInteger sq_cmp(HSQUIRRELVM v) {
    SQInteger res = 0;
    v->ObjCmp(Stk(v, -1), Stk(v, -2), res);
    return res;
}

void sq_move(HSQUIRRELVM dest, HSQUIRRELVM src, SQInteger idx) {
    dest->Push(Stk(src, idx));
}

SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size) {
    CSqUserData* ud = new CSqUserData(v->SharedState(), static_cast<SQInteger>(size));
    ud->m_size = static_cast<SQInteger>(size);
    v->Push(SQObjectPtr(OT_USERDATA, ud));
    return ud->m_data.data();
}

void sq_newtable(HSQUIRRELVM v) {
    v->Push(SQObjectPtr(OT_TABLE, CSqTable::Create(v->SharedState())));
}

void sq_newarray(HSQUIRRELVM v, SQInteger size) {
    if (size < 0 || size > CSqArray::kMaxSize)
        size = 0;
    v->Push(SQObjectPtr(OT_ARRAY, CSqArray::Create(v->SharedState(), size)));
}

void sq_newclosure(HSQUIRRELVM v, SQFUNCTION func, SQUnsignedInteger nfreevars) {
    CSqNativeClosure* nc = new CSqNativeClosure(v->SharedState(), func);
    SQObjectPtr obj(OT_NATIVECLOSURE, nc);
    SQInteger n = static_cast<SQInteger>(nfreevars);
    for (SQInteger i = 0; i < n; ++i)
        nc->m_outers.push_back(Stk(v, -n + i));
    v->Pop(n);
    v->Push(obj);
}

SQRESULT sq_setparamscheck(HSQUIRRELVM v, SQInteger nparamscheck, const SQChar* typemask) {
    SQObjectPtr& o = Stk(v, -1);
    if (o._type != OT_NATIVECLOSURE)
        return sq_throwerror(v, "native closure expected");
    CSqNativeClosure* nc = _nativeclosure(o);
    nc->m_nparamsCheck = nparamscheck;
    nc->m_typeCheck.clear();
    if (typemask) {
        SQInteger mask = 0;
        for (const char* p = typemask;; ++p) {
            switch (*p) {
            case 'o':
                mask |= _RT_NULL;
                break;
            case 'i':
                mask |= _RT_INTEGER;
                break;
            case 'f':
                mask |= _RT_FLOAT;
                break;
            case 'n':
                mask |= _RT_FLOAT | _RT_INTEGER;
                break;
            case 's':
                mask |= _RT_STRING;
                break;
            case 't':
                mask |= _RT_TABLE;
                break;
            case 'a':
                mask |= _RT_ARRAY;
                break;
            case 'u':
                mask |= _RT_USERDATA;
                break;
            case 'c':
                mask |= _RT_CLOSURE | _RT_NATIVECLOSURE;
                break;
            case 'b':
                mask |= _RT_BOOL;
                break;
            case 'g':
                mask |= _RT_GENERATOR;
                break;
            case 'p':
                mask |= _RT_USERPOINTER;
                break;
            case 'v':
                mask |= _RT_THREAD;
                break;
            case 'x':
                mask |= _RT_INSTANCE;
                break;
            case 'y':
                mask |= _RT_CLASS;
                break;
            case 'r':
                mask |= _RT_WEAKREF;
                break;
            case '.':
                mask = -1;
                break;
            case '|':
                continue;
            case ' ':
                continue;
            case 0:
                break;
            default:
                return sq_throwerror(v, "invalid typemask");
            }
            if (*p == 0)
                break;
            if (p[1] != '|') {
                nc->m_typeCheck.push_back(mask);
                mask = 0;
            }
        }
        if (nparamscheck == SQ_MATCHTYPEMASKSTRING)
            nc->m_nparamsCheck = static_cast<SQInteger>(nc->m_typeCheck.size());
    }
    return SQ_OK;
}

SQRESULT sq_bindenv(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr& o = Stk(v, idx);
    SQObjectPtr& env = Stk(v, -1);
    if (o._type != OT_CLOSURE && o._type != OT_NATIVECLOSURE)
        return sq_throwerror(v, "the target is not a closure");
    if (!(env._type & SQOBJECT_REF_COUNTED) || env._type == OT_STRING)
        return sq_throwerror(v, "invalid environment");
    SQObjectPtr weak(OT_WEAKREF, _refcounted(env)->GetWeakRef(env._type));
    SQObjectPtr result;
    if (o._type == OT_CLOSURE) {
        CSqClosure* c = _closure(o)->Clone();
        c->m_env = weak;
        result = SQObjectPtr(OT_CLOSURE, c);
    } else {
        CSqNativeClosure* c = _nativeclosure(o)->Clone();
        c->m_env = weak;
        result = SQObjectPtr(OT_NATIVECLOSURE, c);
    }
    v->Pop();
    v->Push(result);
    return SQ_OK;
}

void sq_pushstring(HSQUIRRELVM v, const SQChar* s, SQInteger len) {
    if (!s) {
        v->Push(SQObjectPtr());
        return;
    }
    v->Push(v->SharedState()->String(s, len));
}

void sq_pushfloat(HSQUIRRELVM v, SQFloat f) {
    v->Push(SQObjectPtr(f));
}
void sq_pushinteger(HSQUIRRELVM v, SQInteger n) {
    v->Push(SQObjectPtr(n));
}
void sq_pushbool(HSQUIRRELVM v, SQBool b) {
    v->Push(SQObjectPtr(b != 0));
}
void sq_pushuserpointer(HSQUIRRELVM v, SQUserPointer p) {
    v->Push(SQObjectPtr(p));
}
void sq_pushnull(HSQUIRRELVM v) {
    v->Push(SQObjectPtr());
}

SQObjectType sq_gettype(HSQUIRRELVM v, SQInteger idx) {
    if (!ValidIndex(v, idx))
        return OT_NULL;
    return Stk(v, idx)._type;
}

SQInteger sq_getsize(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr& o = Stk(v, idx);
    switch (o._type) {
    case OT_STRING:
        return _string(o)->m_len;
    case OT_TABLE:
        return _table(o)->CountUsed();
    case OT_ARRAY:
        return _array(o)->Size();
    case OT_USERDATA:
        return _userdata(o)->m_size;
    default:
        return sq_throwerror(v, "invalid type");
    }
}

SQRESULT sq_getbase(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, "invalid type");
    SQObjectPtr base = _class(o)->m_base;
    v->Push(base);
    return SQ_OK;
}

SQBool sq_instanceof(HSQUIRRELVM v) {
    SQObjectPtr& inst = Stk(v, -2);
    SQObjectPtr& cls = Stk(v, -1);
    if (inst._type != OT_INSTANCE || cls._type != OT_CLASS)
        return SQFalse;
    return _instance(inst)->InstanceOf(_class(cls)) ? SQTrue : SQFalse;
}

void sq_tostring(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr o = Stk(v, idx);
    SQObjectPtr res;
    if (!v->ToString(o, res))
        res = v->SharedState()->String("");
    v->Push(res);
}

void sq_tobool(HSQUIRRELVM v, SQInteger idx, SQBool* b) {
    *b = IsFalse(Stk(v, idx)) ? SQFalse : SQTrue;
}

SQRESULT sq_getstring(HSQUIRRELVM v, SQInteger idx, const SQChar** c) {
    if (!ValidIndex(v, idx) || Stk(v, idx)._type != OT_STRING)
        return SQ_ERROR;
    *c = _string(Stk(v, idx))->m_val;
    return SQ_OK;
}

SQRESULT sq_getinteger(HSQUIRRELVM v, SQInteger idx, SQInteger* i) {
    if (!ValidIndex(v, idx))
        return SQ_ERROR;
    SQObjectPtr& o = Stk(v, idx);
    if (!(o._type & SQOBJECT_NUMERIC))
        return SQ_ERROR;
    *i = ToInteger(o);
    return SQ_OK;
}

SQRESULT sq_getfloat(HSQUIRRELVM v, SQInteger idx, SQFloat* f) {
    if (!ValidIndex(v, idx))
        return SQ_ERROR;
    SQObjectPtr& o = Stk(v, idx);
    if (!(o._type & SQOBJECT_NUMERIC))
        return SQ_ERROR;
    *f = ToFloat(o);
    return SQ_OK;
}

SQRESULT sq_getbool(HSQUIRRELVM v, SQInteger idx, SQBool* b) {
    if (!ValidIndex(v, idx) || Stk(v, idx)._type != OT_BOOL)
        return SQ_ERROR;
    *b = _integer(Stk(v, idx)) ? SQTrue : SQFalse;
    return SQ_OK;
}

SQRESULT sq_getthread(HSQUIRRELVM v, SQInteger idx, HSQUIRRELVM* thread) {
    if (!ValidIndex(v, idx) || Stk(v, idx)._type != OT_THREAD)
        return ThrowTypeError(v, "thread expected");
    *thread = _thread(Stk(v, idx));
    return SQ_OK;
}

SQRESULT sq_getuserpointer(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p) {
    if (!ValidIndex(v, idx) || Stk(v, idx)._type != OT_USERPOINTER)
        return SQ_ERROR;
    *p = _userpointer(Stk(v, idx));
    return SQ_OK;
}

SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer* typetag) {
    if (!ValidIndex(v, idx) || Stk(v, idx)._type != OT_USERDATA)
        return ThrowTypeError(v, "userdata expected");
    CSqUserData* ud = _userdata(Stk(v, idx));
    *p = ud->m_data.data();
    if (typetag)
        *typetag = ud->m_typeTag;
    return SQ_OK;
}

SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type == OT_USERDATA)
        _userdata(o)->m_typeTag = typetag;
    else if (o._type == OT_CLASS)
        _class(o)->m_typeTag = typetag;
    else
        return sq_throwerror(v, "invalid object type");
    return SQ_OK;
}

SQRESULT sq_getobjtypetag(HSQOBJECT* o, SQUserPointer* typetag) {
    switch (o->_type) {
    case OT_INSTANCE:
        *typetag = _class(_instance(*o)->m_class)->m_typeTag;
        return SQ_OK;
    case OT_USERDATA:
        *typetag = _userdata(*o)->m_typeTag;
        return SQ_OK;
    case OT_CLASS:
        *typetag = _class(*o)->m_typeTag;
        return SQ_OK;
    default:
        return SQ_ERROR;
    }
}

SQRESULT sq_gettypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer* typetag) {
    if (SQ_FAILED(sq_getobjtypetag(&Stk(v, idx), typetag)))
        return sq_throwerror(v, "invalid object type");
    return SQ_OK;
}

void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type == OT_USERDATA)
        _userdata(o)->m_hook = hook;
    else if (o._type == OT_INSTANCE)
        _instance(o)->m_hook = hook;
    else if (o._type == OT_CLASS)
        _class(o)->m_hook = hook;
}

SQChar* sq_getscratchpad(HSQUIRRELVM v, SQInteger minsize) {
    std::vector<char>& s = v->SharedState()->m_scratch;
    if (static_cast<SQInteger>(s.size()) < minsize)
        s.resize(minsize);
    if (s.empty())
        s.resize(1);
    return s.data();
}

SQRESULT sq_getclosureinfo(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger* nparams,
                           SQUnsignedInteger* nfreevars) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type == OT_CLOSURE) {
        CSqClosure* c = _closure(o);
        *nparams = static_cast<SQUnsignedInteger>(_funcproto(c->m_proto)->m_nparams);
        *nfreevars = static_cast<SQUnsignedInteger>(c->m_outers.size());
        return SQ_OK;
    }
    return sq_throwerror(v, "the object is not a closure");
}

SQRESULT sq_setnativeclosurename(HSQUIRRELVM v, SQInteger idx, const SQChar* name) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type != OT_NATIVECLOSURE)
        return sq_throwerror(v, "the object is not a nativeclosure");
    _nativeclosure(o)->m_name = v->SharedState()->String(name);
    return SQ_OK;
}

SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type != OT_INSTANCE)
        return sq_throwerror(v, "the object is not a class instance");
    _instance(o)->m_userPointer = p;
    return SQ_OK;
}

SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer typetag) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type != OT_INSTANCE)
        return sq_throwerror(v, "the object is not a class instance");
    CSqInstance* inst = _instance(o);
    if (typetag) {
        bool found = false;
        for (CSqClass* c = _class(inst->m_class); c;
             c = c->m_base._type == OT_CLASS ? _class(c->m_base) : nullptr) {
            if (c->m_typeTag == typetag) {
                found = true;
                break;
            }
        }
        if (!found)
            return sq_throwerror(v, "invalid type tag");
    }
    *p = inst->m_userPointer;
    return SQ_OK;
}

SQRESULT sq_setclassudsize(HSQUIRRELVM v, SQInteger idx, SQInteger udsize) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, "the object is not a class");
    if (_class(o)->m_locked)
        return sq_throwerror(v, "the class is locked");
    _class(o)->m_udSize = udsize;
    return SQ_OK;
}

SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase) {
    CSqClass* base = nullptr;
    if (hasbase) {
        SQObjectPtr& b = Stk(v, -1);
        if (b._type != OT_CLASS)
            return sq_throwerror(v, "invalid base type");
        base = _class(b);
    }
    SQObjectPtr cls(OT_CLASS, new CSqClass(v->SharedState(), base));
    if (hasbase)
        v->Pop();
    v->Push(cls);
    return SQ_OK;
}

SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, "the object is not a class");
    v->Push(SQObjectPtr(OT_INSTANCE, _class(o)->CreateInstance()));
    return SQ_OK;
}

SQRESULT sq_setattributes(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr o = Stk(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, "the object is not a class");
    SQObjectPtr key = Stk(v, -2);
    SQObjectPtr val = Stk(v, -1);
    SQObjectPtr old;
    if (key._type == OT_NULL) {
        old = _class(o)->m_attributes;
        _class(o)->m_attributes = val;
    } else if (_class(o)->GetAttributes(key, old)) {
        _class(o)->SetAttributes(key, val);
    } else {
        return sq_throwerror(v, "wrong index");
    }
    v->Pop(2);
    v->Push(old);
    return SQ_OK;
}

SQRESULT sq_getattributes(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr o = Stk(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, "the object is not a class");
    SQObjectPtr key = Stk(v, -1);
    SQObjectPtr attrs;
    if (key._type == OT_NULL)
        attrs = _class(o)->m_attributes;
    else if (!_class(o)->GetAttributes(key, attrs))
        return sq_throwerror(v, "wrong index");
    v->Pop();
    v->Push(attrs);
    return SQ_OK;
}

SQRESULT sq_getclass(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr& o = Stk(v, idx);
    if (o._type != OT_INSTANCE)
        return sq_throwerror(v, "the object is not a class instance");
    SQObjectPtr cls = _instance(o)->m_class;
    v->Push(cls);
    return SQ_OK;
}

void sq_weakref(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr o = Stk(v, idx);
    if (o._type & SQOBJECT_REF_COUNTED)
        v->Push(SQObjectPtr(OT_WEAKREF, _refcounted(o)->GetWeakRef(o._type)));
    else
        v->Push(o);
}

SQRESULT sq_getdefaultdelegate(HSQUIRRELVM v, SQObjectType t) {
    const SQObjectPtr& d = v->SharedState()->DefaultDelegate(t);
    if (d._type == OT_NULL)
        return sq_throwerror(v, "the type doesn't have a default delegate");
    v->Push(d);
    return SQ_OK;
}

void sq_pushroottable(HSQUIRRELVM v) {
    v->Push(v->m_rootTable);
}
void sq_pushregistrytable(HSQUIRRELVM v) {
    v->Push(v->SharedState()->m_registry);
}
void sq_pushconsttable(HSQUIRRELVM v) {
    v->Push(v->SharedState()->m_constTable);
}

SQRESULT sq_setroottable(HSQUIRRELVM v) {
    SQObjectPtr& o = Stk(v, -1);
    if (o._type != OT_TABLE && o._type != OT_NULL)
        return sq_throwerror(v, "ivalid type");
    v->m_rootTable = o;
    v->Pop();
    return SQ_OK;
}

SQRESULT sq_setconsttable(HSQUIRRELVM v) {
    SQObjectPtr& o = Stk(v, -1);
    if (o._type != OT_TABLE)
        return sq_throwerror(v, "ivalid type, expected table");
    v->SharedState()->m_constTable = o;
    v->Pop();
    return SQ_OK;
}

SQRESULT sq_newslot(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) {
    if (sq_gettop(v) < 3)
        return sq_throwerror(v, "not enough params in the stack");
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr key = Stk(v, -2);
    SQObjectPtr val = Stk(v, -1);
    v->Pop(2);
    if (self._type != OT_TABLE && self._type != OT_CLASS)
        return sq_throwerror(v, "invalid type");
    if (!v->NewSlot(self, key, val, bstatic != 0))
        return SQ_ERROR;
    return SQ_OK;
}

SQRESULT sq_deleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval) {
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr key = Stk(v, -1);
    v->Pop();
    if (self._type != OT_TABLE)
        return sq_throwerror(v, "delete slot expected a table");
    SQObjectPtr res;
    if (!v->DeleteSlot(self, key, res))
        return SQ_ERROR;
    if (pushval)
        v->Push(res);
    return SQ_OK;
}

SQRESULT sq_set(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr key = Stk(v, -2);
    SQObjectPtr val = Stk(v, -1);
    v->Pop(2);
    if (!v->Set(self, key, val, false))
        return SQ_ERROR;
    return SQ_OK;
}

SQRESULT sq_get(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr key = Stk(v, -1);
    v->Pop();
    SQObjectPtr val;
    if (!v->Get(self, key, val, CSqVM::GET_ALL, false)) {
        v->RaiseIdxError(key);
        return SQ_ERROR;
    }
    v->Push(val);
    return SQ_OK;
}

SQRESULT sq_rawget(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr key = Stk(v, -1);
    v->Pop();
    SQObjectPtr val;
    bool found = false;
    switch (self._type) {
    case OT_TABLE:
        found = _table(self)->Get(key, val);
        break;
    case OT_CLASS:
        found = _class(self)->Get(key, val);
        break;
    case OT_INSTANCE:
        found = _instance(self)->Get(key, val);
        break;
    case OT_ARRAY:
        found = v->Get(self, key, val, CSqVM::GET_OWN, false);
        break;
    default:
        return sq_throwerror(v, "rawget works only on array/table/instance and class");
    }
    if (!found)
        return sq_throwerror(v, "the index doesn't exist");
    v->Push(val);
    return SQ_OK;
}

SQRESULT sq_rawset(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr key = Stk(v, -2);
    SQObjectPtr val = Stk(v, -1);
    v->Pop(2);
    if (key._type == OT_NULL)
        return sq_throwerror(v, "null key");
    switch (self._type) {
    case OT_TABLE:
        _table(self)->NewSlot(key, val);
        return SQ_OK;
    case OT_CLASS:
        if (!_class(self)->SetExisting(key, val))
            return v->NewSlot(self, key, val, false) ? SQ_OK : SQ_ERROR;
        return SQ_OK;
    case OT_INSTANCE:
        return _instance(self)->Set(key, val) ? SQ_OK : sq_throwerror(v, "the index doesn't exist");
    case OT_ARRAY:
        return v->Set(self, key, val, false) ? SQ_OK : SQ_ERROR;
    default:
        return sq_throwerror(v, "rawset works only on array/table/class and instance");
    }
}

SQRESULT sq_rawdeleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval) {
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr key = Stk(v, -1);
    v->Pop();
    if (self._type != OT_TABLE)
        return sq_throwerror(v, "delete slot expected a table");
    SQObjectPtr res;
    _table(self)->Remove(key, &res);
    if (pushval)
        v->Push(res);
    return SQ_OK;
}

SQRESULT sq_arrayappend(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr arr = Stk(v, idx);
    if (arr._type != OT_ARRAY)
        return sq_throwerror(v, "array expected");
    _array(arr)->m_values.push_back(Stk(v, -1));
    v->Pop();
    return SQ_OK;
}

SQRESULT sq_arraypop(HSQUIRRELVM v, SQInteger idx, SQBool pushval) {
    SQObjectPtr arr = Stk(v, idx);
    if (arr._type != OT_ARRAY)
        return sq_throwerror(v, "array expected");
    std::vector<SQObjectPtr>& a = _array(arr)->m_values;
    if (a.empty())
        return sq_throwerror(v, "empty array");
    SQObjectPtr last = a.back();
    a.pop_back();
    if (pushval)
        v->Push(last);
    return SQ_OK;
}

SQRESULT sq_arrayresize(HSQUIRRELVM v, SQInteger idx, SQInteger newsize) {
    SQObjectPtr arr = Stk(v, idx);
    if (arr._type != OT_ARRAY)
        return sq_throwerror(v, "array expected");
    if (newsize < 0)
        return sq_throwerror(v, "negative size");
    if (newsize > CSqArray::kMaxSize)
        return sq_throwerror(v, "size too big");
    _array(arr)->m_values.resize(newsize);
    return SQ_OK;
}

SQRESULT sq_arrayreverse(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr arr = Stk(v, idx);
    if (arr._type != OT_ARRAY)
        return sq_throwerror(v, "array expected");
    std::vector<SQObjectPtr>& a = _array(arr)->m_values;
    for (size_t i = 0, j = a.size(); i + 1 < j; ++i, --j)
        std::swap(a[i], a[j - 1]);
    return SQ_OK;
}

SQRESULT sq_arrayremove(HSQUIRRELVM v, SQInteger idx, SQInteger itemidx) {
    SQObjectPtr arr = Stk(v, idx);
    if (arr._type != OT_ARRAY)
        return sq_throwerror(v, "array expected");
    std::vector<SQObjectPtr>& a = _array(arr)->m_values;
    if (itemidx < 0 || itemidx >= static_cast<SQInteger>(a.size()))
        return sq_throwerror(v, "index out of range");
    a.erase(a.begin() + itemidx);
    return SQ_OK;
}

SQRESULT sq_arrayinsert(HSQUIRRELVM v, SQInteger idx, SQInteger destpos) {
    SQObjectPtr arr = Stk(v, idx);
    if (arr._type != OT_ARRAY)
        return sq_throwerror(v, "array expected");
    std::vector<SQObjectPtr>& a = _array(arr)->m_values;
    if (destpos < 0 || destpos > static_cast<SQInteger>(a.size()))
        return sq_throwerror(v, "index out of range");
    a.insert(a.begin() + destpos, Stk(v, -1));
    v->Pop();
    return SQ_OK;
}

SQRESULT sq_setdelegate(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr d = Stk(v, -1);
    if (!v->SetDelegate(self, d))
        return SQ_ERROR;
    v->Pop();
    return SQ_OK;
}

SQRESULT sq_getdelegate(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr self = Stk(v, idx);
    CSqTable* d;
    if (self._type == OT_TABLE)
        d = _table(self)->m_delegate;
    else if (self._type == OT_USERDATA)
        d = _userdata(self)->m_delegate;
    else
        return sq_throwerror(v, "wrong type");
    if (d)
        v->Push(SQObjectPtr(OT_TABLE, d));
    else
        v->Push(SQObjectPtr());
    return SQ_OK;
}

SQRESULT sq_clone(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr o = Stk(v, idx);
    SQObjectPtr res;
    if (!v->Clone(o, res))
        return SQ_ERROR;
    v->Push(res);
    return SQ_OK;
}

SQRESULT sq_setfreevariable(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval) {
    SQObjectPtr self = Stk(v, idx);
    std::vector<SQObjectPtr>* outers = nullptr;
    if (self._type == OT_CLOSURE)
        outers = &_closure(self)->m_outers;
    else if (self._type == OT_NATIVECLOSURE)
        outers = &_nativeclosure(self)->m_outers;
    if (!outers || nval >= outers->size())
        return sq_throwerror(v, "invalid free var index");
    (*outers)[nval] = Stk(v, -1);
    v->Pop();
    return SQ_OK;
}

SQRESULT sq_next(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr self = Stk(v, idx);
    SQObjectPtr& iter = Stk(v, -1);
    SQInteger pos = iter._type == OT_INTEGER ? _integer(iter) : 0;
    SQObjectPtr key, val;
    SQInteger next = -1;
    switch (self._type) {
    case OT_TABLE:
        next = _table(self)->Next(pos, key, val);
        if (next >= 0)
            ++next;
        break;
    case OT_ARRAY:
        if (pos < _array(self)->Size()) {
            key = pos;
            val = _array(self)->m_values[pos];
            next = pos + 1;
        }
        break;
    case OT_CLASS:
        next = _class(self)->Next(pos, key, val);
        if (next >= 0)
            ++next;
        break;
    case OT_INSTANCE:
        next = _class(_instance(self)->m_class)->Next(pos, key, val);
        if (next >= 0) {
            _instance(self)->Get(key, val);
            ++next;
        }
        break;
    default:
        return sq_throwerror(v, "cannot iterate a generator");
    }
    if (next < 0)
        return SQ_ERROR;
    Stk(v, -1) = next;
    v->Push(key);
    v->Push(val);
    return SQ_OK;
}

SQRESULT sq_getweakrefval(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr o = Stk(v, idx);
    if (o._type != OT_WEAKREF)
        return sq_throwerror(v, "the object must be a weakref");
    v->Push(SQObjectPtr(_weakref(o)->m_obj));
    return SQ_OK;
}

SQRESULT sq_clear(HSQUIRRELVM v, SQInteger idx) {
    SQObjectPtr o = Stk(v, idx);
    if (o._type == OT_TABLE)
        _table(o)->Wipe();
    else if (o._type == OT_ARRAY)
        _array(o)->m_values.clear();
    else
        return sq_throwerror(v, "clear only works on table and array");
    return SQ_OK;
}

SQRESULT sq_call(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror) {
    if (params < 1 || params + 1 > v->m_top - v->m_stackBase)
        return sq_throwerror(v, "not enough params in the stack");
    SQInteger base = v->m_top - params;
    SQObjectPtr fn = v->m_stack[base - 1];
    SQObjectPtr res;
    bool ok = v->Call(fn, params, base, res, raiseerror != 0, true);
    while (v->m_top > base)
        v->Pop();
    if (!ok)
        return SQ_ERROR;
    if (retval)
        v->Push(res);
    return SQ_OK;
}

SQRESULT sq_resume(HSQUIRRELVM v, SQBool retval, SQBool raiseerror) {
    SQObjectPtr& o = Stk(v, -1);
    if (o._type != OT_GENERATOR)
        return sq_throwerror(v, "only generators can be resumed");
    SQObjectPtr gen = o;
    SQObjectPtr res;
    if (!v->ResumeGenerator(gen, res, raiseerror != 0))
        return SQ_ERROR;
    if (retval)
        v->Push(res);
    return SQ_OK;
}

const SQChar* sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx) {
    SQInteger n = static_cast<SQInteger>(v->m_frames.size());
    SQInteger f = n - 1 - static_cast<SQInteger>(level);
    if (f < 0)
        return nullptr;
    CSqVM::CallInfo& ci = v->m_frames[f];
    if (ci.m_native)
        return nullptr;
    CSqFunctionProto* proto = _funcproto(_closure(ci.m_closure)->m_proto);
    SQInteger pc = static_cast<SQInteger>(ci.m_ip - proto->m_code.data()) - 1;
    SQInteger firstOuter = proto->m_nparams;
    SQInteger endOuter = firstOuter + static_cast<SQInteger>(proto->m_outers.size());
    auto live = [pc](const SqLocalVarInfo& lv) {
        return lv.m_startPc <= pc && (lv.m_endPc < 0 || pc < lv.m_endPc);
    };
    auto outer = [=](const SqLocalVarInfo& lv) { return lv.m_reg >= firstOuter && lv.m_reg < endOuter; };
    // The free variables first, as declared; then the other locals newest first, so the parameters and this
    // come last.
    std::vector<const SqLocalVarInfo*> order;
    for (const SqLocalVarInfo& lv : proto->m_locals) {
        if (outer(lv) && live(lv))
            order.push_back(&lv);
    }
    for (auto it = proto->m_locals.rbegin(); it != proto->m_locals.rend(); ++it) {
        if (!outer(*it) && live(*it))
            order.push_back(&*it);
    }
    if (idx >= order.size())
        return nullptr;
    v->Push(v->m_stack[ci.m_base + order[idx]->m_reg]);
    return _string(order[idx]->m_name)->m_val;
}

const SQChar* sq_getfreevariable(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval) {
    SQObjectPtr self = Stk(v, idx);
    if (self._type == OT_CLOSURE) {
        CSqClosure* c = _closure(self);
        CSqFunctionProto* p = _funcproto(c->m_proto);
        if (nval < c->m_outers.size()) {
            v->Push(c->m_outers[nval]);
            return _string(p->m_outers[nval].m_name)->m_val;
        }
    } else if (self._type == OT_NATIVECLOSURE) {
        CSqNativeClosure* c = _nativeclosure(self);
        if (nval < c->m_outers.size()) {
            v->Push(c->m_outers[nval]);
            return "@NATIVE";
        }
    }
    return nullptr;
}

SQRESULT sq_throwerror(HSQUIRRELVM v, const SQChar* err) {
    v->RaiseErrorObject(v->SharedState()->String(err));
    return SQ_ERROR;
}

void sq_reseterror(HSQUIRRELVM v) {
    v->m_lastError.Null();
}

void sq_getlasterror(HSQUIRRELVM v) {
    v->Push(v->m_lastError);
}

SQRESULT sq_getstackobj(HSQUIRRELVM v, SQInteger idx, HSQOBJECT* po) {
    *po = Stk(v, idx);
    return SQ_OK;
}

void sq_pushobject(HSQUIRRELVM v, HSQOBJECT obj) {
    v->Push(obj);
}

void sq_addref(HSQUIRRELVM, HSQOBJECT* po) {
    AddRefObject(*po);
}

SQBool sq_release(HSQUIRRELVM, HSQOBJECT* po) {
    if (!ISREFCOUNTED(po->_type))
        return SQTrue;
    bool last = po->_unVal.pRefCounted->m_refs == 1;
    ReleaseObject(*po);
    return last ? SQTrue : SQFalse;
}

void sq_resetobject(HSQOBJECT* po) {
    po->_type = OT_NULL;
    po->_unVal.pUserPointer = nullptr;
}

const SQChar* sq_objtostring(HSQOBJECT* o) {
    return o->_type == OT_STRING ? _string(*o)->m_val : nullptr;
}
SQBool sq_objtobool(HSQOBJECT* o) {
    return IsFalse(*o) ? SQFalse : SQTrue;
}
SQInteger sq_objtointeger(HSQOBJECT* o) {
    return (o->_type & SQOBJECT_NUMERIC) ? ToInteger(*o) : 0;
}
SQFloat sq_objtofloat(HSQOBJECT* o) {
    return (o->_type & SQOBJECT_NUMERIC) ? ToFloat(*o) : 0.0f;
}

SQInteger sq_collectgarbage(HSQUIRRELVM v) {
    return v->SharedState()->CollectCycles();
}

void* sq_malloc(SQUnsignedInteger size) {
    return malloc(size);
}
void* sq_realloc(void* p, SQUnsignedInteger, SQUnsignedInteger newsize) {
    return realloc(p, newsize);
}
void sq_free(void* p, SQUnsignedInteger) {
    free(p);
}

SQRESULT sq_stackinfos(HSQUIRRELVM v, SQInteger level, SQStackInfos* si) {
    SQInteger n = static_cast<SQInteger>(v->m_frames.size());
    SQInteger f = n - 1 - level;
    if (level < 0 || f < 0)
        return SQ_ERROR;
    CSqVM::CallInfo& ci = v->m_frames[f];
    if (ci.m_native) {
        CSqNativeClosure* nc = _nativeclosure(ci.m_closure);
        si->funcname = nc->m_name._type == OT_STRING ? _string(nc->m_name)->m_val : "unknown";
        si->source = "NATIVE";
        si->line = -1;
        return SQ_OK;
    }
    CSqFunctionProto* proto = _funcproto(_closure(ci.m_closure)->m_proto);
    si->funcname = proto->m_name._type == OT_STRING ? _string(proto->m_name)->m_val : "unknown";
    si->source = proto->m_source._type == OT_STRING ? _string(proto->m_source)->m_val : "unknown";
    si->line = proto->LineAt(static_cast<SQInteger>(ci.m_ip - proto->m_code.data()) - 1);
    return SQ_OK;
}
