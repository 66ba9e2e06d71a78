// The default delegates: the methods every value of a type answers to (len, tostring, append, call, ...).
#include "squirrel/src/SqArray.h"
#include "squirrel/src/SqClass.h"
#include "squirrel/src/SqNative.h"
#include "squirrel/src/SqTable.h"
#include "squirrel/src/SqVM.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace Squirrel {

namespace {

bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

SQObjectPtr& Arg(HSQUIRRELVM v, SQInteger idx) {
    return v->StackAt(idx);
}

// Reads a number from the start of the text, as far as it goes: a float when the text holds a '.', else a
// decimal integer (clamped to 32 bits). False when no digit comes first.
bool StringToNumber(const CSqString* s, SQObjectPtr& res) {
    const char* p = s->m_val;
    const char* end = p + s->m_len;
    bool isFloat = memchr(p, '.', s->m_len) != nullptr;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    const char* start = p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    const char* digits = p;
    while (p < end && IsDigitChar(*p))
        ++p;
    if (!isFloat) {
        if (p == digits)
            return false;
        long long n = 0;
        for (const char* q = digits; q < p && n <= 2147483648LL; ++q)
            n = n * 10 + (*q - '0');
        n = negative ? -n : n;
        res = static_cast<SQInteger>(n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : n);
        return true;
    }
    bool any = p > digits;
    if (p < end && *p == '.') {
        const char* frac = ++p;
        while (p < end && IsDigitChar(*p))
            ++p;
        any = any || p > frac;
    }
    if (!any)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        if (q < end && IsDigitChar(*q)) {
            while (q < end && IsDigitChar(*q))
                ++q;
            p = q;
        }
    }
    std::string text(start, p);
    res = static_cast<SQFloat>(strtod(text.c_str(), nullptr));
    return true;
}

// ---- shared by several types ----

SQInteger DelegateWeakRef(HSQUIRRELVM v) {
    sq_weakref(v, 1);
    return 1;
}

SQInteger DelegateToString(HSQUIRRELVM v) {
    sq_tostring(v, 1);
    return 1;
}

SQInteger DelegateLen(HSQUIRRELVM v) {
    v->Push(SQObjectPtr(sq_getsize(v, 1)));
    return 1;
}

SQInteger DelegateRawIn(HSQUIRRELVM v) {
    SQObjectPtr self = Arg(v, 1), key = Arg(v, 2), val;
    v->Push(SQObjectPtr(v->Get(self, key, val, CSqVM::GET_OWN, false)));
    return 1;
}

SQInteger DelegateRawGet(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_rawget(v, 1)) ? 1 : SQ_ERROR;
}

SQInteger DelegateRawSet(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_rawset(v, 1)) ? 0 : SQ_ERROR;
}

SQInteger DelegateClear(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_clear(v, 1)) ? 0 : SQ_ERROR;
}

// ---- numbers ----

SQInteger NumberToInteger(HSQUIRRELVM v) {
    SQObjectPtr& o = Arg(v, 1);
    v->Push(SQObjectPtr(o._type == OT_BOOL ? _integer(o) : ToInteger(o)));
    return 1;
}

SQInteger NumberToFloat(HSQUIRRELVM v) {
    SQObjectPtr& o = Arg(v, 1);
    v->Push(SQObjectPtr(o._type == OT_BOOL ? static_cast<SQFloat>(_integer(o)) : ToFloat(o)));
    return 1;
}

SQInteger NumberToChar(HSQUIRRELVM v) {
    SQObjectPtr& o = Arg(v, 1);
    char c = static_cast<char>(o._type == OT_BOOL ? _integer(o) : ToInteger(o));
    sq_pushstring(v, &c, 1);
    return 1;
}

// ---- strings ----

SQInteger StringToInteger(HSQUIRRELVM v) {
    SQObjectPtr res;
    if (!StringToNumber(_string(Arg(v, 1)), res))
        return sq_throwerror(v, "cannot convert the string");
    v->Push(SQObjectPtr(ToInteger(res)));
    return 1;
}

SQInteger StringToFloat(HSQUIRRELVM v) {
    SQObjectPtr res;
    if (!StringToNumber(_string(Arg(v, 1)), res))
        return sq_throwerror(v, "cannot convert the string");
    v->Push(SQObjectPtr(ToFloat(res)));
    return 1;
}

bool SliceRange(HSQUIRRELVM v, SQInteger len, SQInteger& start, SQInteger& end) {
    SQInteger nargs = sq_gettop(v);
    start = nargs > 1 ? ToInteger(Arg(v, 2)) : 0;
    end = nargs > 2 ? ToInteger(Arg(v, 3)) : len;
    if (start < 0)
        start += len;
    if (end < 0)
        end += len;
    if (start > end)
        return sq_throwerror(v, "wrong indexes") >= 0;
    if (start < 0 || end > len)
        return sq_throwerror(v, "slice out of range") >= 0;
    return true;
}

SQInteger StringSlice(HSQUIRRELVM v) {
    CSqString* s = _string(Arg(v, 1));
    SQInteger start, end;
    if (!SliceRange(v, s->m_len, start, end))
        return SQ_ERROR;
    sq_pushstring(v, s->m_val + start, end - start);
    return 1;
}

SQInteger StringFind(HSQUIRRELVM v) {
    CSqString* s = _string(Arg(v, 1));
    CSqString* what = _string(Arg(v, 2));
    SQInteger start = sq_gettop(v) > 2 ? ToInteger(Arg(v, 3)) : 0;
    if (start < 0 || start > s->m_len)
        return 0;
    std::string hay(s->m_val, s->m_len);
    size_t pos = hay.find(std::string(what->m_val, what->m_len), static_cast<size_t>(start));
    if (pos == std::string::npos)
        return 0;
    v->Push(SQObjectPtr(static_cast<SQInteger>(pos)));
    return 1;
}

SQInteger StringCase(HSQUIRRELVM v, bool upper) {
    CSqString* s = _string(Arg(v, 1));
    std::string out(s->m_val, s->m_len);
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80)
            c = static_cast<char>(upper ? toupper(u) : tolower(u));
    }
    sq_pushstring(v, out.data(), static_cast<SQInteger>(out.size()));
    return 1;
}

SQInteger StringToLower(HSQUIRRELVM v) {
    return StringCase(v, false);
}
SQInteger StringToUpper(HSQUIRRELVM v) {
    return StringCase(v, true);
}

// ---- tables ----

SQInteger TableSetDelegate(HSQUIRRELVM v) {
    if (SQ_FAILED(sq_setdelegate(v, 1)))
        return SQ_ERROR;
    sq_push(v, 1);
    return 1;
}

SQInteger TableGetDelegate(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_getdelegate(v, 1)) ? 1 : SQ_ERROR;
}

SQInteger TableRawDelete(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_rawdeleteslot(v, 1, SQTrue)) ? 1 : SQ_ERROR;
}

// ---- arrays ----

std::vector<SQObjectPtr>& Values(HSQUIRRELVM v) {
    return _array(Arg(v, 1))->m_values;
}

SQInteger ArrayAppend(HSQUIRRELVM v) {
    Values(v).push_back(Arg(v, 2));
    return 0;
}

SQInteger ArrayExtend(HSQUIRRELVM v) {
    std::vector<SQObjectPtr> other = _array(Arg(v, 2))->m_values;
    std::vector<SQObjectPtr>& a = Values(v);
    a.insert(a.end(), other.begin(), other.end());
    return 0;
}

SQInteger ArrayPop(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_arraypop(v, 1, SQTrue)) ? 1 : SQ_ERROR;
}

SQInteger ArrayTop(HSQUIRRELVM v) {
    std::vector<SQObjectPtr>& a = Values(v);
    if (a.empty())
        return sq_throwerror(v, "top() on a empty array");
    v->Push(a.back());
    return 1;
}

SQInteger ArrayInsert(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_arrayinsert(v, 1, ToInteger(Arg(v, 2)))) ? 0 : SQ_ERROR;
}

SQInteger ArrayRemove(HSQUIRRELVM v) {
    std::vector<SQObjectPtr>& a = Values(v);
    SQInteger idx = ToInteger(Arg(v, 2));
    if (idx < 0 || idx >= static_cast<SQInteger>(a.size()))
        return sq_throwerror(v, "idx out of range");
    SQObjectPtr val = a[idx];
    a.erase(a.begin() + idx);
    v->Push(val);
    return 1;
}

SQInteger ArrayResize(HSQUIRRELVM v) {
    SQInteger size = ToInteger(Arg(v, 2));
    if (size < 0)
        return sq_throwerror(v, "negative size");
    if (size > CSqArray::kMaxSize)
        return sq_throwerror(v, "size too big");
    std::vector<SQObjectPtr>& a = Values(v);
    SQInteger old = static_cast<SQInteger>(a.size());
    a.resize(size);
    if (sq_gettop(v) > 2) {
        SQObjectPtr fill = Arg(v, 3);
        for (SQInteger i = old; i < size; ++i)
            Values(v)[i] = fill;
    }
    return 0;
}

SQInteger ArrayReverse(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_arrayreverse(v, 1)) ? 0 : SQ_ERROR;
}

SQInteger ArraySlice(HSQUIRRELVM v) {
    std::vector<SQObjectPtr>& a = Values(v);
    SQInteger start, end;
    if (!SliceRange(v, static_cast<SQInteger>(a.size()), start, end))
        return SQ_ERROR;
    CSqArray* res = CSqArray::Create(v->SharedState(), 0);
    SQObjectPtr obj(OT_ARRAY, res);
    res->m_values.assign(a.begin() + start, a.begin() + end);
    v->Push(obj);
    return 1;
}

// The language's own order, for sort without a compare function.
class CNaturalOrder {
public:
    explicit CNaturalOrder(HSQUIRRELVM v) : m_vm(v) {}
    bool operator()(const SQObjectPtr& a, const SQObjectPtr& b, SQInteger& res) {
        if (a._type == OT_INTEGER && b._type == OT_INTEGER) {
            res = _integer(a) < _integer(b) ? -1 : _integer(a) > _integer(b) ? 1 : 0;
            return true;
        }
        return m_vm->ObjCmp(a, b, res);
    }

private:
    HSQUIRRELVM m_vm;
};

// The script's compare function, called with the root table as this; its result is truncated to an integer.
class CScriptOrder {
public:
    CScriptOrder(HSQUIRRELVM v, const SQObjectPtr& func) : m_vm(v), m_call(v, func, 3) {}
    bool operator()(const SQObjectPtr& a, const SQObjectPtr& b, SQInteger& res) {
        m_call.Arg(0) = m_vm->RootTable();
        m_call.Arg(1) = a;
        m_call.Arg(2) = b;
        SQObjectPtr out;
        if (!m_call.Run(out, false))
            return false;
        if (!(out._type & SQOBJECT_NUMERIC))
            return m_vm->RaiseError("numeric value expected as return value of the compare function");
        res = ToInteger(out);
        return true;
    }

private:
    HSQUIRRELVM m_vm;
    CSqVM::CRepeatedCall m_call;
};

// Moves a[root] down the heap that ends at bottom. The children of node i are 2i and 2i + 1, so node 0 is its
// own first child: scripts depend on the order this gives equal elements.
template <class Order>
bool SiftDown(Order& order, std::vector<SQObjectPtr>& a, size_t root, size_t bottom) {
    while (root * 2 <= bottom) {
        size_t child = root * 2;
        SQInteger c = 0;
        if (child < bottom) {
            if (!order(a[child], a[child + 1], c))
                return false;
            if (c <= 0)
                ++child;
        }
        if (!order(a[root], a[child], c))
            return false;
        // A node that is its own child has nowhere to go, whatever the compare function said of it.
        if (c >= 0 || child == root)
            return true;
        a[root].Swap(a[child]);
        root = child;
    }
    return true;
}

template <class Order>
bool HeapSort(Order&& order, std::vector<SQObjectPtr>& a) {
    size_t n = a.size();
    if (n < 2)
        return true;
    for (size_t i = n / 2 + 1; i-- > 0;) {
        if (!SiftDown(order, a, i, n - 1))
            return false;
    }
    for (size_t i = n - 1; i >= 1; --i) {
        a[0].Swap(a[i]);
        if (!SiftDown(order, a, 0, i - 1))
            return false;
    }
    return true;
}

// Whether the values are all integers, all strings or all floats that are neither NaN nor -0: equal values
// then cannot be told apart, so any sort gives what the heap sort gives.
bool TiesAreInvisible(const std::vector<SQObjectPtr>& a) {
    SQObjectType t = a.empty() ? OT_NULL : a[0]._type;
    if (t != OT_INTEGER && t != OT_STRING && t != OT_FLOAT)
        return false;
    for (const SQObjectPtr& o : a) {
        if (o._type != t)
            return false;
        if (t == OT_FLOAT && (std::isnan(_float(o)) || (_float(o) == 0.0f && std::signbit(_float(o)))))
            return false;
    }
    return true;
}

bool PlainLess(const SQObjectPtr& x, const SQObjectPtr& y) {
    switch (x._type) {
    case OT_INTEGER:
        return _integer(x) < _integer(y);
    case OT_FLOAT:
        return _float(x) < _float(y);
    default:
        return CompareStrings(_string(x), _string(y)) < 0;
    }
}

SQInteger ArraySort(HSQUIRRELVM v) {
    SQObjectPtr arr = Arg(v, 1);
    SQObjectPtr func;
    if (sq_gettop(v) > 1)
        func = Arg(v, 2);
    // Sort a copy so that a compare function that changes the array cannot pull values from under us.
    std::vector<SQObjectPtr> values = _array(arr)->m_values;
    if (func._type != OT_NULL) {
        if (!HeapSort(CScriptOrder(v, func), values))
            return SQ_ERROR;
    } else if (TiesAreInvisible(values)) {
        std::sort(values.begin(), values.end(), PlainLess);
    } else if (!HeapSort(CNaturalOrder(v), values)) {
        return SQ_ERROR;
    }
    _array(arr)->m_values.swap(values);
    return 0;
}

// ---- closures ----

SQInteger ClosureCallWith(HSQUIRRELVM v, SQInteger base, SQInteger nargs, bool raise) {
    SQObjectPtr fn = Arg(v, 1);
    SQObjectPtr out;
    // A native function's failure is only passed on; a script function's is reported where it happens.
    if (!v->Call(fn, nargs, base, out, raise && fn._type == OT_CLOSURE))
        return SQ_ERROR;
    v->Push(out);
    return 1;
}

SQInteger ClosureCall(HSQUIRRELVM v) {
    return ClosureCallWith(v, v->AbsIndex(2), sq_gettop(v) - 1, true);
}

SQInteger ClosurePCall(HSQUIRRELVM v) {
    return ClosureCallWith(v, v->AbsIndex(2), sq_gettop(v) - 1, false);
}

SQInteger ClosureArrayCall(HSQUIRRELVM v, bool raise) {
    SQObjectPtr args = Arg(v, 2);
    std::vector<SQObjectPtr> values = _array(args)->m_values;
    if (values.empty())
        return sq_throwerror(v, "the array must contain at least the environment");
    SQInteger base = v->m_top;
    for (SQObjectPtr& o : values)
        v->Push(o);
    SQInteger r = ClosureCallWith(v, base, static_cast<SQInteger>(values.size()), raise);
    return r;
}

SQInteger ClosureACall(HSQUIRRELVM v) {
    return ClosureArrayCall(v, true);
}
SQInteger ClosurePACall(HSQUIRRELVM v) {
    return ClosureArrayCall(v, false);
}

SQInteger ClosureBindEnv(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_bindenv(v, 1)) ? 1 : SQ_ERROR;
}

SQInteger ClosureGetInfos(HSQUIRRELVM v) {
    CSqSharedState* ss = v->SharedState();
    SQObjectPtr fn = Arg(v, 1);
    SQObjectPtr res(OT_TABLE, CSqTable::Create(ss));
    CSqTable* t = _table(res);
    if (fn._type == OT_CLOSURE) {
        CSqFunctionProto* p = _funcproto(_closure(fn)->m_proto);
        t->NewSlot(ss->String("native"), SQObjectPtr(false));
        t->NewSlot(ss->String("name"), p->m_name);
        t->NewSlot(ss->String("src"), p->m_source);
        SQObjectPtr params(OT_ARRAY, CSqArray::Create(ss, 0));
        for (SQInteger i = 0; i < p->m_nparams; ++i)
            _array(params)->m_values.push_back(p->m_locals[i].m_name);
        if (p->m_varParams)
            _array(params)->m_values.push_back(ss->String("..."));
        t->NewSlot(ss->String("parameters"), params);
        t->NewSlot(ss->String("varargs"), SQObjectPtr(p->m_varParams));
    } else {
        CSqNativeClosure* nc = _nativeclosure(fn);
        t->NewSlot(ss->String("native"), SQObjectPtr(true));
        t->NewSlot(ss->String("name"), nc->m_name);
        t->NewSlot(ss->String("paramscheck"), SQObjectPtr(nc->m_nparamsCheck));
    }
    v->Push(res);
    return 1;
}

// ---- generators and threads ----

SQInteger GeneratorGetStatus(HSQUIRRELVM v) {
    static const char* const kNames[] = {"running", "suspended", "dead"};
    sq_pushstring(v, kNames[_generator(Arg(v, 1))->m_state], -1);
    return 1;
}

SQInteger ThreadCall(HSQUIRRELVM v) {
    SQObjectPtr self = Arg(v, 1);
    HSQUIRRELVM thread = _thread(self);
    // A suspended thread refuses with a null error, as old scripts expect.
    if (thread->State() == SQ_VMSTATE_SUSPENDED) {
        v->RaiseErrorObject(SQObjectPtr());
        return SQ_ERROR;
    }
    if (thread->State() != SQ_VMSTATE_IDLE)
        return sq_throwerror(v, "wrong status");
    SQInteger nargs = sq_gettop(v);
    SQInteger top = sq_gettop(thread);
    sq_push(thread, 1);
    sq_pushroottable(thread);
    for (SQInteger i = 2; i <= nargs; ++i)
        sq_move(thread, v, i);
    // An error is only passed on to the caller here; wakeup() is the one that reports.
    if (SQ_FAILED(sq_call(thread, nargs, SQTrue, SQFalse))) {
        v->RaiseErrorObject(thread->m_lastError);
        sq_settop(thread, top);
        return SQ_ERROR;
    }
    sq_move(v, thread, -1);
    sq_pop(thread, 1);
    if (thread->State() == SQ_VMSTATE_IDLE)
        sq_settop(thread, top);
    return 1;
}

SQInteger ThreadWakeup(HSQUIRRELVM v) {
    SQObjectPtr self = Arg(v, 1);
    HSQUIRRELVM thread = _thread(self);
    if (thread->State() != SQ_VMSTATE_SUSPENDED)
        return sq_throwerror(v, thread->State() == SQ_VMSTATE_IDLE ? "cannot wakeup a idle thread"
                                                                   : "cannot wakeup a running thread");
    if (sq_gettop(v) > 1)
        sq_move(thread, v, 2);
    else
        sq_pushnull(thread);
    if (SQ_FAILED(sq_wakeupvm(thread, SQTrue, SQTrue, SQTrue))) {
        v->RaiseErrorObject(thread->m_lastError);
        return SQ_ERROR;
    }
    sq_move(v, thread, -1);
    sq_pop(thread, 1);
    if (thread->State() == SQ_VMSTATE_IDLE)
        sq_settop(thread, 1);
    return 1;
}

SQInteger ThreadGetStatus(HSQUIRRELVM v) {
    static const char* const kNames[] = {"idle", "running", "suspended"};
    sq_pushstring(v, kNames[_thread(Arg(v, 1))->State()], -1);
    return 1;
}

// ---- classes and instances ----

SQInteger ClassGetAttributes(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_getattributes(v, 1)) ? 1 : SQ_ERROR;
}
SQInteger ClassSetAttributes(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_setattributes(v, 1)) ? 1 : SQ_ERROR;
}
SQInteger ClassInstance(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_createinstance(v, 1)) ? 1 : SQ_ERROR;
}
SQInteger InstanceGetClass(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_getclass(v, 1)) ? 1 : SQ_ERROR;
}

SQInteger WeakRefRef(HSQUIRRELVM v) {
    return SQ_SUCCEEDED(sq_getweakrefval(v, 1)) ? 1 : SQ_ERROR;
}

const SqNativeEntry kNumberDelegate[] = {
    {"tointeger", NumberToInteger, 1, "n|b"}, {"tofloat", NumberToFloat, 1, "n|b"},
    {"tostring", DelegateToString, 1, "."},   {"tochar", NumberToChar, 1, "n|b"},
    {"weakref", DelegateWeakRef, 1, nullptr}, {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kStringDelegate[] = {
    {"len", DelegateLen, 1, "s"},
    {"tointeger", StringToInteger, 1, "s"},
    {"tofloat", StringToFloat, 1, "s"},
    {"tostring", DelegateToString, 1, "."},
    {"slice", StringSlice, -1, "s n n"},
    {"find", StringFind, -2, "s s n "},
    {"tolower", StringToLower, 1, "s"},
    {"toupper", StringToUpper, 1, "s"},
    {"weakref", DelegateWeakRef, 1, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kTableDelegate[] = {
    {"len", DelegateLen, 1, "t"},
    {"rawget", DelegateRawGet, 2, "t"},
    {"rawset", DelegateRawSet, 3, "t"},
    {"rawdelete", TableRawDelete, 2, "t"},
    {"rawin", DelegateRawIn, 2, "t"},
    {"weakref", DelegateWeakRef, 1, nullptr},
    {"tostring", DelegateToString, 1, "."},
    {"clear", DelegateClear, 1, "."},
    {"setdelegate", TableSetDelegate, 2, ".t|o"},
    {"getdelegate", TableGetDelegate, 1, "."},
    {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kArrayDelegate[] = {
    {"len", DelegateLen, 1, "a"},
    {"append", ArrayAppend, 2, "a"},
    {"push", ArrayAppend, 2, "a"},
    {"extend", ArrayExtend, 2, "aa"},
    {"pop", ArrayPop, 1, "a"},
    {"top", ArrayTop, 1, "a"},
    {"insert", ArrayInsert, 3, "an"},
    {"remove", ArrayRemove, 2, "an"},
    {"resize", ArrayResize, -2, "an"},
    {"sort", ArraySort, -1, "ac"},
    {"reverse", ArrayReverse, 1, "a"},
    {"slice", ArraySlice, -1, "ann"},
    {"weakref", DelegateWeakRef, 1, nullptr},
    {"tostring", DelegateToString, 1, "."},
    {"clear", DelegateClear, 1, "."},
    {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kClosureDelegate[] = {
    {"call", ClosureCall, -1, "c"},
    {"pcall", ClosurePCall, -1, "c"},
    {"acall", ClosureACall, 2, "ca"},
    {"pacall", ClosurePACall, 2, "ca"},
    {"weakref", DelegateWeakRef, 1, nullptr},
    {"tostring", DelegateToString, 1, "."},
    {"bindenv", ClosureBindEnv, 2, "c x|y|t"},
    {"getinfos", ClosureGetInfos, 1, "c"},
    {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kGeneratorDelegate[] = {
    {"getstatus", GeneratorGetStatus, 1, "g"},
    {"weakref", DelegateWeakRef, 1, nullptr},
    {"tostring", DelegateToString, 1, "."},
    {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kThreadDelegate[] = {
    {"call", ThreadCall, -1, "v"},          {"wakeup", ThreadWakeup, -1, "v"},
    {"getstatus", ThreadGetStatus, 1, "v"}, {"weakref", DelegateWeakRef, 1, nullptr},
    {"tostring", DelegateToString, 1, "."}, {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kClassDelegate[] = {
    {"getattributes", ClassGetAttributes, 2, "y."},
    {"setattributes", ClassSetAttributes, 3, "y.."},
    {"rawin", DelegateRawIn, 2, "y"},
    {"weakref", DelegateWeakRef, 1, nullptr},
    {"tostring", DelegateToString, 1, "."},
    {"instance", ClassInstance, 1, "y"},
    {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kInstanceDelegate[] = {
    {"getclass", InstanceGetClass, 1, "x"},   {"rawin", DelegateRawIn, 2, "x"},
    {"weakref", DelegateWeakRef, 1, nullptr}, {"tostring", DelegateToString, 1, "."},
    {nullptr, nullptr, 0, nullptr},
};

const SqNativeEntry kWeakRefDelegate[] = {
    {"ref", WeakRefRef, 1, "r"},
    {"weakref", DelegateWeakRef, 1, nullptr},
    {"tostring", DelegateToString, 1, "."},
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

SQObjectPtr CreateDefaultDelegates(CSqVM* v, SQObjectType t) {
    const SqNativeEntry* entries = nullptr;
    switch (t) {
    case OT_TABLE:
        entries = kTableDelegate;
        break;
    case OT_ARRAY:
        entries = kArrayDelegate;
        break;
    case OT_STRING:
        entries = kStringDelegate;
        break;
    case OT_INTEGER:
        entries = kNumberDelegate;
        break;
    case OT_CLOSURE:
        entries = kClosureDelegate;
        break;
    case OT_GENERATOR:
        entries = kGeneratorDelegate;
        break;
    case OT_THREAD:
        entries = kThreadDelegate;
        break;
    case OT_CLASS:
        entries = kClassDelegate;
        break;
    case OT_INSTANCE:
        entries = kInstanceDelegate;
        break;
    default:
        entries = kWeakRefDelegate;
        break;
    }
    sq_newtable(v);
    RegisterNatives(v, entries);
    SQObjectPtr table = v->StackAt(-1);
    v->Pop();
    return table;
}

} // namespace Squirrel
