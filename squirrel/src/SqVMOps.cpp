// Operations on values that the loop and the API share: slots with delegation, arithmetic, comparison,
// conversion to text, cloning, meta methods and foreach steps.
#include "squirrel/src/SqArray.h"
#include "squirrel/src/SqClass.h"
#include "squirrel/src/SqTable.h"
#include "squirrel/src/SqVM.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace Squirrel {

// Carries out what scripts do to values: reading, writing and deleting slots, arithmetic,
// ordering, conversion to text, cloning and foreach. An operation switches on the operand's type
// and handles built-in types directly. For the rest it asks GetMetaMethod for a script function,
// which CallMetaMethod runs with its arguments laid out above m_top. A false result normally comes
// with a raised error, but Get also returns false silently for a missing key, and its caller
// decides what that means. Meta methods run script code that can grow m_stack, so whatever is
// needed after such a call is held in local copies, not in references to registers.
const char* TypeName(SQObjectType t) {
    switch (t) {
    case OT_NULL:
        return "null";
    case OT_INTEGER:
        return "integer";
    case OT_FLOAT:
        return "float";
    case OT_BOOL:
        return "bool";
    case OT_STRING:
        return "string";
    case OT_TABLE:
        return "table";
    case OT_ARRAY:
        return "array";
    case OT_USERDATA:
        return "userdata";
    case OT_CLOSURE:
    case OT_NATIVECLOSURE:
    case OT_FUNCPROTO:
        return "function";
    case OT_GENERATOR:
        return "generator";
    case OT_USERPOINTER:
        return "userpointer";
    case OT_THREAD:
        return "thread";
    case OT_CLASS:
        return "class";
    case OT_INSTANCE:
        return "instance";
    case OT_WEAKREF:
        return "weakref";
    }
    return "unknown";
}

// No meta method is called here, so two instances are equal only when they are the same object,
// whatever their _cmp says. Strings are compared by pointer too, which relies on equal texts
// sharing one object from the string table. An integer and a float meet as floats, so 1 equals
// 1.0, and a NaN is not equal even to itself.
bool IsEqual(const SQObject& a, const SQObject& b) {
    if (a._type == b._type) {
        switch (a._type) {
        case OT_FLOAT:
            return a._unVal.fFloat == b._unVal.fFloat;
        case OT_INTEGER:
        case OT_BOOL:
            return a._unVal.nInteger == b._unVal.nInteger;
        case OT_NULL:
            return true;
        default:
            return a._unVal.pUserPointer == b._unVal.pUserPointer;
        }
    }
    if ((a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC))
        return ToFloat(a) == ToFloat(b);
    return false;
}

bool CSqVM::RaiseIdxError(const SQObject& key) {
    // The precision caps how much of a long key goes into the message. Keys that are neither
    // strings nor numbers are named by their type alone.
    if (key._type == OT_STRING)
        return RaiseError("the index '%.400s' does not exist", _string(key)->m_val);
    if (key._type == OT_INTEGER)
        return RaiseError("the index '%d' does not exist", _integer(key));
    if (key._type == OT_FLOAT)
        return RaiseError("the index '%g' does not exist", static_cast<double>(_float(key)));
    return RaiseError("the index '%s' does not exist", TypeName(key._type));
}

namespace {
// A value as comparison errors name it: numbers and strings by their value, the rest by their type.
std::string ValueText(const SQObject& o) {
    char buf[64];
    switch (o._type) {
    case OT_STRING:
        // Takes at most 50 characters, so a 60-character string shows its first 50. The length is
        // passed explicitly, so the copy does not depend on finding a terminator.
        return std::string(_string(o)->m_val, _string(o)->m_len < 50 ? _string(o)->m_len : 50);
    case OT_INTEGER:
        snprintf(buf, sizeof(buf), "%d", _integer(o));
        return buf;
    case OT_FLOAT:
        snprintf(buf, sizeof(buf), "%.14g", static_cast<double>(_float(o)));
        return buf;
    default:
        return TypeName(o._type);
    }
}
} // namespace

bool CSqVM::RaiseCompareError(const SQObject& a, const SQObject& b) {
    // The two temporary strings live until the whole return expression is done, so their c_str()
    // pointers stay valid while RaiseError formats the message.
    return RaiseError("comparsion between '%s' and '%s'", ValueText(a).c_str(), ValueText(b).c_str());
}

// Gives the table of built-in functions for a type. Integers, floats and bools share one. User
// data, null and other types without built-ins get a static null object, so callers must check for
// OT_TABLE before using the result as a table.
const SQObjectPtr& CSqSharedState::DefaultDelegate(SQObjectType t) const {
    static const SQObjectPtr none;
    switch (t) {
    case OT_TABLE:
        return m_tableDelegate;
    case OT_ARRAY:
        return m_arrayDelegate;
    case OT_STRING:
        return m_stringDelegate;
    case OT_INTEGER:
    case OT_FLOAT:
    case OT_BOOL:
        return m_numberDelegate;
    case OT_CLOSURE:
    case OT_NATIVECLOSURE:
        return m_closureDelegate;
    case OT_GENERATOR:
        return m_generatorDelegate;
    case OT_THREAD:
        return m_threadDelegate;
    case OT_CLASS:
        return m_classDelegate;
    case OT_INSTANCE:
        return m_instanceDelegate;
    case OT_WEAKREF:
        return m_weakRefDelegate;
    default:
        return none;
    }
}

// An instance asks its class. A table or user data looks only in the delegate directly attached to
// it: a _get stored in the table itself is an ordinary slot and has no effect on that table. Meta
// methods further up a chain are reached because Get and _TableSet recurse, repeating this lookup
// for each delegate.
bool CSqVM::GetMetaMethod(const SQObjectPtr& self, SqMetaMethod mm, SQObjectPtr& method) {
    switch (self._type) {
    case OT_INSTANCE: {
        const SQObjectPtr* m = _instance(self)->MetaMethod(mm);
        if (!m)
            return false;
        method = *m;
        return true;
    }
    case OT_TABLE:
    case OT_USERDATA: {
        CSqTable* d = self._type == OT_TABLE ? _table(self)->m_delegate : _userdata(self)->m_delegate;
        // m_metaNames is indexed by the enum value, so its order has to match SqMetaMethod.
        return d && d->Get(m_ss->m_metaNames[mm], method);
    }
    default:
        return false;
    }
}

bool CSqVM::SetDelegate(const SQObjectPtr& self, const SQObjectPtr& delegate) {
    if (delegate._type != OT_TABLE && delegate._type != OT_NULL)
        return RaiseError("using '%s' as delegate", TypeName(delegate._type));
    CSqTable** slot;
    if (self._type == OT_TABLE)
        slot = &_table(self)->m_delegate;
    else if (self._type == OT_USERDATA)
        slot = &_userdata(self)->m_delegate;
    else
        return RaiseError("delegate cannot be set on %s", TypeName(self._type));
    CSqTable* d = delegate._type == OT_TABLE ? _table(delegate) : nullptr;
    // The walk starts at the new delegate itself, so a table cannot become its own delegate
    // either. With A delegating to B, giving B the delegate A visits A, then B, and is refused.
    // Lookups recurse along this chain without a depth check and would not end on a cycle. User
    // data cannot be part of a chain, as delegates are tables.
    for (CSqTable* p = d; p; p = p->m_delegate) {
        if (self._type == OT_TABLE && p == _table(self))
            return RaiseError("delegate cycle detected");
    }
    // m_delegate is a plain pointer whose reference is counted by hand. The new table is counted
    // before the old one is released: setting the same table again takes its count from 1 to 2 and
    // back to 1, while the reverse order would drop it to 0 and free it. The slot already holds
    // the new value when the release runs.
    CSqTable* old = *slot;
    *slot = d;
    if (d)
        ++d->m_refs;
    if (old)
        ReleaseCounted(old);
    return true;
}

// Lays out a call frame above the current top. With m_top at 10 and two arguments, self goes to
// 10, the arguments to 11 and 12, m_top becomes 13 and Call is told of 3 values. self and args are
// read after GrowStack, which may move the stack, so they must not refer to elements of m_stack.
bool CSqVM::CallMetaMethod(const SQObjectPtr& method, const SQObjectPtr& self, SQInteger nargs,
                           const SQObjectPtr* args, SQObjectPtr& outres) {
    SQInteger base = m_top;
    GrowStack(base + nargs + 1 + 32);
    m_stack[base] = self;
    for (SQInteger i = 0; i < nargs; ++i)
        m_stack[base + 1 + i] = args[i];
    m_top = base + nargs + 1;
    // Errors of meta methods are reported where they surface in the script, not inside the meta method.
    bool ok = Call(method, nargs + 1, base, outres, false);
    // Clears whatever is left above base, so that no argument stays referenced and the caller
    // finds the top where it was, on success and on failure alike.
    while (m_top > base)
        Pop();
    return ok;
}

// Tries the object's own slots, then what the mode allows (delegates, built-in functions, _get),
// and last the root table when fetchRoot is set. A failure raises no index error here, which lets
// callers use it as a test.
bool CSqVM::Get(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& dest, SqGetMode mode,
                bool fetchRoot) {
    bool all = mode == GET_ALL;
    switch (self._type) {
    case OT_TABLE: {
        CSqTable* t = _table(self);
        if (t->Get(key, dest))
            return true;
        if (mode == GET_OWN)
            break;
        // ".parent" counts as found even when the table has no delegate, and then gives null. A
        // real slot of that name was already tried and wins.
        if (all && _IsParentName(key)) {
            if (t->m_delegate)
                dest = SQObjectPtr(OT_TABLE, t->m_delegate);
            else
                dest.Null();
            return true;
        }
        // For t with delegate A, whose delegate is B, the recursion reaches B first. B has no
        // delegate, so the built-in table functions are tried there, before any _get. On the way
        // back B's _get is called with this = A, and then A's _get with this = t. A _get that
        // fails counts as a missing key, so the search goes on.
        if (t->m_delegate) {
            // Holds a reference for the length of the recursion, since a _get called inside may
            // replace the delegate. fetchRoot is false below, so the root table is tried once, by
            // the outermost call.
            SQObjectPtr d(OT_TABLE, t->m_delegate);
            if (Get(d, key, dest, mode, false))
                return true;
            SQObjectPtr mm;
            if (all && GetMetaMethod(self, MT_GET, mm) && CallMetaMethod(mm, self, 1, &key, dest))
                return true;
        } else if (all && _table(m_ss->m_tableDelegate)->Get(key, dest)) {
            return true;
        }
        break;
    }
    case OT_ARRAY:
        // A numeric key is an index and nothing else: out of range it fails at once, without
        // trying built-in functions or the root table.
        if (key._type & SQOBJECT_NUMERIC) {
            SQInteger idx = ToInteger(key);
            CSqArray* a = _array(self);
            if (idx >= 0 && idx < a->Size()) {
                dest = StoredValue(a->m_values[idx]);
                return true;
            }
            return false;
        }
        if (all && _table(m_ss->m_arrayDelegate)->Get(key, dest))
            return true;
        break;
    case OT_STRING:
        if (key._type & SQOBJECT_NUMERIC) {
            SQInteger idx = ToInteger(key);
            CSqString* s = _string(self);
            if (idx >= 0 && idx < s->m_len) {
                // Indexing gives the character's code, not a string of one character: "abc"[1] is
                // 98.
                dest = static_cast<SQInteger>(s->m_val[idx]);
                return true;
            }
            return false;
        }
        if (all && _table(m_ss->m_stringDelegate)->Get(key, dest))
            return true;
        break;
    case OT_INSTANCE: {
        if (_instance(self)->Get(key, dest))
            return true;
        if (!all)
            break;
        // Built-in instance functions come before _get, so a _get is never asked for their names.
        if (_table(m_ss->m_instanceDelegate)->Get(key, dest))
            return true;
        SQObjectPtr mm;
        if (GetMetaMethod(self, MT_GET, mm) && CallMetaMethod(mm, self, 1, &key, dest))
            return true;
        break;
    }
    case OT_CLASS:
        if (_class(self)->Get(key, dest))
            return true;
        if (all && _IsParentName(key)) {
            dest = _class(self)->m_base;
            return true;
        }
        // The class's own functions (instance, rawin, ...) are reached by calls alone.
        break;
    case OT_USERDATA: {
        CSqUserData* ud = _userdata(self);
        if (mode == GET_OWN || !ud->m_delegate)
            break;
        SQObjectPtr d(OT_TABLE, ud->m_delegate);
        if (Get(d, key, dest, mode, false))
            return true;
        SQObjectPtr mm;
        // Unlike for tables and instances, the outcome of _get is final here: if it fails, the
        // root table is not tried.
        if (all && GetMetaMethod(self, MT_GET, mm))
            return CallMetaMethod(mm, self, 1, &key, dest);
        break;
    }
    default: {
        if (!all)
            break;
        const SQObjectPtr& dd = m_ss->DefaultDelegate(self._type);
        if (dd._type == OT_TABLE && _table(dd)->Get(key, dest))
            return true;
        break;
    }
    }
    // The fallback looks only at the root table's own slots, not at its delegates. It is skipped
    // when self is the root table, which has been searched already.
    if (fetchRoot && m_rootTable._type == OT_TABLE &&
        !(self._type == OT_TABLE && _table(self) == _table(m_rootTable)))
        return _table(m_rootTable)->Get(key, dest);
    return false;
}

bool CSqVM::_IsParentName(const SQObject& key) const {
    // Comparing pointers is enough because the key and m_parentName come from the same string
    // table.
    return key._type == OT_STRING && _string(key) == _string(m_ss->m_parentName);
}

// Changes a slot that exists or hands the write to _set; adding a slot is the work of NewSlot.
// When neither applies, the root table may take the write if fetchRoot is set, and otherwise an
// index error is raised.
bool CSqVM::Set(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val, bool fetchRoot) {
    switch (self._type) {
    case OT_TABLE: {
        SetResult r = _TableSet(self, key, val);
        // A _set that failed ends the operation here. Only SET_MISSING goes on to the root table,
        // so a failed write cannot land in a global of the same name.
        if (r != SET_MISSING)
            return r == SET_DONE;
        break;
    }
    case OT_ARRAY:
        if (!(key._type & SQOBJECT_NUMERIC))
            return RaiseIdxError(key);
        {
            SQInteger idx = ToInteger(key);
            CSqArray* a = _array(self);
            if (idx >= 0 && idx < a->Size()) {
                a->m_values[idx] = val;
                return true;
            }
        }
        return RaiseIdxError(key);
    case OT_INSTANCE: {
        if (_instance(self)->Set(key, val))
            return true;
        SQObjectPtr mm;
        if (GetMetaMethod(self, MT_SET, mm)) {
            SQObjectPtr args[2] = {key, val};
            SQObjectPtr ignored;
            return CallMetaMethod(mm, self, 2, args, ignored);
        }
        break;
    }
    case OT_CLASS:
        // Members of a class are written with '<-' alone.
        break;
    case OT_USERDATA: {
        SQObjectPtr mm;
        // Slots of the delegate are not written through user data; only a _set can take the write.
        if (GetMetaMethod(self, MT_SET, mm)) {
            SQObjectPtr args[2] = {key, val};
            SQObjectPtr ignored;
            return CallMetaMethod(mm, self, 2, args, ignored);
        }
        break;
    }
    default:
        return RaiseIdxError(key);
    }
    if (fetchRoot && m_rootTable._type == OT_TABLE && _table(m_rootTable)->Set(key, val))
        return true;
    return RaiseIdxError(key);
}

CSqVM::SetResult CSqVM::_TableSet(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val) {
    CSqTable* t = _table(self);
    if (t->Set(key, val))
        return SET_DONE;
    if (!t->m_delegate)
        return SET_MISSING;
    // A slot that a delegate holds is changed where it is; a _set further up is called with its own table.
    SetResult r = _TableSet(SQObjectPtr(OT_TABLE, t->m_delegate), key, val);
    if (r != SET_MISSING)
        return r;
    // Reached after the delegates further up have reported SET_MISSING, so the _set farthest from
    // the original table is the first to be called.
    SQObjectPtr mm;
    if (!GetMetaMethod(self, MT_SET, mm))
        return SET_MISSING;
    SQObjectPtr args[2] = {key, val};
    SQObjectPtr ignored;
    // SET_FAILED is kept apart from SET_MISSING so that the outer levels of the recursion stop
    // instead of trying their own _set.
    return CallMetaMethod(mm, self, 2, args, ignored) ? SET_DONE : SET_FAILED;
}

bool CSqVM::NewSlot(const SQObjectPtr& self, const SQObjectPtr& key, const SQObjectPtr& val, bool isStatic) {
    if (key._type == OT_NULL)
        return RaiseError("null cannot be used as index");
    switch (self._type) {
    case OT_TABLE: {
        CSqTable* t = _table(self);
        // _newslot is asked only about keys the table does not hold itself. An existing key is
        // overwritten directly, even when a delegate defines _newslot.
        if (t->m_delegate && !t->Exists(key)) {
            SQObjectPtr mm;
            if (GetMetaMethod(self, MT_NEWSLOT, mm)) {
                SQObjectPtr args[2] = {key, val};
                SQObjectPtr ignored;
                return CallMetaMethod(mm, self, 2, args, ignored);
            }
        }
        t->NewSlot(key, val);
        return true;
    }
    case OT_CLASS:
        if (_class(self)->m_locked)
            return RaiseError("trying to modify a class that has already been instantiated");
        if (!_class(self)->NewSlot(key, val, isStatic))
            return RaiseError("cannot add this member to the class");
        return true;
    case OT_INSTANCE:
        return RaiseError("class instances do not support the new slot operator");
    default:
        return RaiseError("indexing %s with %s", TypeName(self._type), TypeName(key._type));
    }
}

bool CSqVM::DeleteSlot(const SQObjectPtr& self, const SQObjectPtr& key, SQObjectPtr& res) {
    if (self._type != OT_TABLE && self._type != OT_INSTANCE && self._type != OT_USERDATA)
        return RaiseError("attempt to delete a slot from a %s", TypeName(self._type));
    // _delslot decides first, even for a slot that exists.
    SQObjectPtr mm;
    // res receives whatever _delslot returns, while the plain path below puts the removed value
    // there.
    if (GetMetaMethod(self, MT_DELSLOT, mm))
        return CallMetaMethod(mm, self, 1, &key, res);
    // Instances and user data pass the first type check only so that a _delslot can serve them;
    // without one there is nothing to delete.
    if (self._type != OT_TABLE)
        return RaiseError("cannot delete a slot from %s", TypeName(self._type));
    CSqTable* t = _table(self);
    if (!t->Remove(key, &res))
        return RaiseIdxError(key);
    return true;
}

bool CSqVM::Arith(SQInteger op, const SQObjectPtr& a, const SQObjectPtr& b, SQObjectPtr& dest) {
    if (a._type == OT_INTEGER && b._type == OT_INTEGER) {
        // Adding, subtracting and multiplying is done unsigned because signed overflow is
        // undefined in C++. The result wraps: 2147483647 + 1 gives -2147483648.
        SQUnsignedInteger x = static_cast<SQUnsignedInteger>(_integer(a));
        SQUnsignedInteger y = static_cast<SQUnsignedInteger>(_integer(b));
        switch (op) {
        case ARITH_ADD:
            dest = static_cast<SQInteger>(x + y);
            return true;
        case ARITH_SUB:
            dest = static_cast<SQInteger>(x - y);
            return true;
        case ARITH_MUL:
            dest = static_cast<SQInteger>(x * y);
            return true;
        case ARITH_DIV:
            if (_integer(b) == 0)
                return RaiseError("division by zero");
            // INT_MIN / -1 would be 2147483648, which does not fit and can stop the process with a
            // hardware trap, so the result wraps to INT_MIN. Other quotients round toward zero: -7
            // / 2 is -3.
            if (_integer(a) == INT_MIN && _integer(b) == -1)
                dest = INT_MIN;
            else
                dest = _integer(a) / _integer(b);
            return true;
        default:
            if (_integer(b) == 0)
                return RaiseError("modulo by zero");
            // INT_MIN % -1 runs into the same overflow as the division, and the remainder by -1 is
            // 0 for any value. Otherwise the sign follows the left operand: -7 % 2 is -1.
            if (_integer(b) == -1)
                dest = 0;
            else
                dest = _integer(a) % _integer(b);
            return true;
        }
    }
    // One float operand makes the whole operation float: 7 / 2.0 is 3.5. A zero divisor is no
    // error here and gives infinity or NaN.
    if ((a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC)) {
        SQFloat x = ToFloat(a), y = ToFloat(b);
        switch (op) {
        case ARITH_ADD:
            dest = x + y;
            return true;
        case ARITH_SUB:
            dest = x - y;
            return true;
        case ARITH_MUL:
            dest = x * y;
            return true;
        case ARITH_DIV:
            dest = x / y;
            return true;
        default:
            dest = std::fmod(x, y);
            return true;
        }
    }
    // Tested before the meta methods, so adding a string to an object with _add joins the texts
    // and leaves _add uncalled.
    if (op == ARITH_ADD && (a._type == OT_STRING || b._type == OT_STRING))
        return StringCat(a, b, dest);
    // Indexed by op, as is kOpChar below, so both follow the order of SqArithOp. Only the left
    // operand's meta method is looked for: an object with _add handles object + 2 but not 2 +
    // object.
    static const SqMetaMethod kMeta[] = {MT_ADD, MT_SUB, MT_MUL, MT_DIV, MT_MODULO};
    SQObjectPtr mm;
    // An error inside the meta method is reported as the operation that failed.
    if (GetMetaMethod(a, kMeta[op], mm) && CallMetaMethod(mm, a, 1, &b, dest))
        return true;
    static const char kOpChar[] = {'+', '-', '*', '/', '%'};
    return RaiseError("arith op %c on between '%s' and '%s'", kOpChar[op], TypeName(a._type),
                      TypeName(b._type));
}

bool CSqVM::Negate(const SQObjectPtr& a, SQObjectPtr& dest) {
    if (a._type == OT_INTEGER) {
        // Negating as unsigned keeps INT_MIN defined: it stays INT_MIN, as its positive
        // counterpart does not fit.
        dest = static_cast<SQInteger>(0u - static_cast<SQUnsignedInteger>(_integer(a)));
        return true;
    }
    if (a._type == OT_FLOAT) {
        dest = -_float(a);
        return true;
    }
    SQObjectPtr mm;
    if (GetMetaMethod(a, MT_UNM, mm))
        return CallMetaMethod(mm, a, 0, nullptr, dest);
    return RaiseError("attempt to negate a %s", TypeName(a._type));
}

// Three-way comparison: res is negative, zero or positive, and callers may rely on the sign alone.
// _cmp is called only when both values have the same type, so an instance compared with a table is
// an error even if it defines _cmp.
bool CSqVM::ObjCmp(const SQObjectPtr& a, const SQObjectPtr& b, SQInteger& res) {
    if (a._type == b._type) {
        switch (a._type) {
        case OT_INTEGER:
            // Compares instead of subtracting, because a difference such as INT_MIN - 1 would
            // overflow.
            res = _integer(a) < _integer(b) ? -1 : _integer(a) > _integer(b) ? 1 : 0;
            return true;
        case OT_FLOAT:
            res = _float(a) < _float(b) ? -1 : _float(a) > _float(b) ? 1 : 0;
            return true;
        case OT_STRING:
            res = CompareStrings(_string(a), _string(b));
            return true;
        case OT_NULL:
            res = 0;
            return true;
        case OT_BOOL:
            res = _integer(a) - _integer(b);
            return true;
        case OT_TABLE:
        case OT_INSTANCE:
        case OT_USERDATA: {
            SQObjectPtr mm;
            if (GetMetaMethod(a, MT_CMP, mm)) {
                SQObjectPtr r;
                // A _cmp that fails or returns anything but an integer, even a float, turns into a
                // comparison error naming both operands.
                if (!CallMetaMethod(mm, a, 1, &b, r) || r._type != OT_INTEGER)
                    return RaiseCompareError(a, b);
                res = _integer(r);
                return true;
            }
            // Without a _cmp the object falls through to the address order below, where two
            // different objects are never equal.
            break;
        }
        default:
            break;
        }
        // Other values of one type are ordered by where they live.
        uintptr_t x = reinterpret_cast<uintptr_t>(a._unVal.pUserPointer);
        uintptr_t y = reinterpret_cast<uintptr_t>(b._unVal.pUserPointer);
        res = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    if ((a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC)) {
        SQFloat x = ToFloat(a), y = ToFloat(b);
        res = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    // null comes before everything.
    if (a._type == OT_NULL) {
        res = -1;
        return true;
    }
    if (b._type == OT_NULL) {
        res = 1;
        return true;
    }
    return RaiseCompareError(a, b);
}

bool CSqVM::CmpOp(SQInteger op, const SQObjectPtr& a, const SQObjectPtr& b, bool& res) {
    // Numbers are handled before ObjCmp because of NaN: all four operators must be false for it,
    // whereas ObjCmp would report 0 and make <= and >= true.
    if ((a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC)) {
        SQFloat x = ToFloat(a), y = ToFloat(b);
        switch (op) {
        case CMP_LT:
            res = x < y;
            break;
        case CMP_LE:
            res = x <= y;
            break;
        case CMP_GT:
            res = x > y;
            break;
        default:
            res = x >= y;
            break;
        }
        return true;
    }
    SQInteger c;
    if (!ObjCmp(a, b, c))
        return false;
    switch (op) {
    case CMP_LT:
        res = c < 0;
        break;
    case CMP_LE:
        res = c <= 0;
        break;
    case CMP_GT:
        res = c > 0;
        break;
    default:
        res = c >= 0;
        break;
    }
    return true;
}

bool CSqVM::CompareByOpcode(SQInteger opcode, const SQObjectPtr& a, const SQObjectPtr& b, bool& res) {
    if (opcode == OP_EQ || opcode == OP_NE) {
        // For OP_NE the right-hand side is false, so two equal values give true == false, which is
        // false. IsEqual calls no script, so this path needs no copies.
        res = IsEqual(a, b) == (opcode == OP_EQ);
        return true;
    }
    SQObjectPtr x = a, y = b;
    // The subtraction relies on OP_LT to OP_GE standing in the same order as CMP_LT to CMP_GE:
    // OP_LT gives 0, which is CMP_LT. The copies above matter because a _cmp can grow the stack
    // and move the registers.
    return CmpOp(opcode - OP_LT, x, y, res);
}

bool CSqVM::ToString(const SQObjectPtr& o, SQObjectPtr& dest) {
    if (o._type & SQOBJECT_DELEGABLE) {
        // A _tostring that fails or gives no string leaves the default text.
        SQObjectPtr mm, r;
        // The result goes to r, not dest, so a failed or unsuitable _tostring does not disturb the
        // caller's value.
        if (GetMetaMethod(o, MT_TOSTRING, mm) && CallMetaMethod(mm, o, 0, nullptr, r) &&
            r._type == OT_STRING) {
            dest = r;
            return true;
        }
    }
    char buf[64];
    switch (o._type) {
    case OT_STRING:
        dest = o;
        return true;
    case OT_INTEGER:
        snprintf(buf, sizeof(buf), "%d", _integer(o));
        break;
    case OT_FLOAT:
        // %g keeps six significant digits and drops trailing zeros: 1.0 becomes "1" and 1234567.0
        // becomes "1.23457e+06".
        snprintf(buf, sizeof(buf), "%g", static_cast<double>(_float(o)));
        break;
    case OT_BOOL:
        dest = m_ss->String(_integer(o) ? "true" : "false");
        return true;
    case OT_NULL:
        // The address form of every other reference, as the games' own system printed a null pointer.
        dest = m_ss->String("(null : 0x00000000)");
        return true;
    default:
        // The address is padded to eight digits but not cut, so a longer one is printed whole.
        // Even the longest type name, "userpointer", with 16 digits takes 34 characters of the 64.
        snprintf(buf, sizeof(buf), "(%s : 0x%08" PRIxPTR ")", TypeName(o._type),
                 reinterpret_cast<uintptr_t>(o._unVal.pUserPointer));
        break;
    }
    dest = m_ss->String(buf);
    return true;
}

bool CSqVM::StringCat(const SQObjectPtr& a, const SQObjectPtr& b, SQObjectPtr& dest) {
    SQObjectPtr sa, sb;
    if (!ToString(a, sa) || !ToString(b, sb))
        return false;
    // x and y are borrowed from sa and sb, which have to outlive the join. dest is written only
    // after both operands are converted, so it may be the same object as a or b.
    CSqString* x = _string(sa);
    CSqString* y = _string(sb);
    dest = SQObjectPtr(OT_STRING, m_ss->m_strings.AddJoined(x->m_val, x->m_len, y->m_val, y->m_len));
    return true;
}

bool CSqVM::TypeOf(const SQObjectPtr& o, SQObjectPtr& dest) {
    if (o._type == OT_INSTANCE || o._type == OT_TABLE || o._type == OT_USERDATA) {
        SQObjectPtr mm;
        // The result of _typeof is passed on unchecked, so it need not be a string. A _typeof that
        // fails makes the whole operation fail instead of giving the built-in name.
        if (GetMetaMethod(o, MT_TYPEOF, mm))
            return CallMetaMethod(mm, o, 0, nullptr, dest);
    }
    dest = m_ss->String(TypeName(o._type));
    return true;
}

bool CSqVM::Clone(const SQObjectPtr& self, SQObjectPtr& dest) {
    switch (self._type) {
    case OT_TABLE:
    case OT_INSTANCE: {
        SQObjectPtr copy = self._type == OT_TABLE ? SQObjectPtr(OT_TABLE, _table(self)->Clone())
                                                  : SQObjectPtr(OT_INSTANCE, _instance(self)->Clone());
        // The copy stands even when _cloned fails: what it did before failing is kept, the error is dropped.
        SQObjectPtr mm;
        // _cloned is looked up on the copy and runs with this = copy and the original as its
        // argument. dest is assigned only afterwards, so self is still intact here even if both
        // are the same variable.
        if (GetMetaMethod(copy, MT_CLONED, mm)) {
            SQObjectPtr ignored;
            CallMetaMethod(mm, copy, 1, &self, ignored);
        }
        dest = copy;
        return true;
    }
    case OT_ARRAY: {
        CSqArray* a = CSqArray::Create(m_ss, 0);
        // A shallow copy: the new array has its own list of values, but tables and other objects
        // in it are shared with the original.
        a->m_values = _array(self)->m_values;
        dest = SQObjectPtr(OT_ARRAY, a);
        return true;
    }
    default:
        return RaiseError("cloning a %s", TypeName(self._type));
    }
}

// Only makes the instance. The constructor is handed back uncalled, so that the caller can run it
// with inst as this.
bool CSqVM::CreateClassInstance(CSqClass* cls, SQObjectPtr& inst, SQObjectPtr& constructor) {
    inst = SQObjectPtr(OT_INSTANCE, cls->CreateInstance());
    constructor = cls->m_constructor;
    return true;
}

bool CSqVM::ForeachStep(SQInteger idx, bool& done, bool& generatorStep) {
    // idx: container, idx+1: iterator state, idx+2: key, idx+3: value.
    SQObjectPtr container = m_stack[idx];
    SQObjectPtr& iter = m_stack[idx + 1];
    // A fresh loop has no integer state yet and starts at 0. iter refers into m_stack and must not
    // be used after a meta method or generator start, which may move the stack; later writes
    // therefore index m_stack again.
    SQInteger pos = iter._type == OT_INTEGER ? _integer(iter) : 0;
    SQObjectPtr key, val;
    switch (container._type) {
    case OT_ARRAY: {
        CSqArray* a = _array(container);
        // The size is read on each step, so elements appended during the loop are visited too, and
        // shrinking the array ends it early.
        if (pos >= a->Size()) {
            done = true;
            return true;
        }
        m_stack[idx + 2] = pos;
        m_stack[idx + 3] = StoredValue(a->m_values[pos]);
        m_stack[idx + 1] = pos + 1;
        return true;
    }
    case OT_TABLE: {
        SQInteger n = _table(container)->Next(pos, key, val);
        if (n < 0) {
            done = true;
            return true;
        }
        m_stack[idx + 2] = key;
        m_stack[idx + 3] = val;
        // Next returns the position where it found an entry, which can lie beyond pos. If the
        // search from 0 finds one at 3, the state becomes 4 and the next search starts there.
        m_stack[idx + 1] = n + 1;
        return true;
    }
    case OT_STRING: {
        CSqString* s = _string(container);
        if (pos >= s->m_len) {
            done = true;
            return true;
        }
        m_stack[idx + 2] = pos;
        m_stack[idx + 3] = static_cast<SQInteger>(s->m_val[pos]);
        m_stack[idx + 1] = pos + 1;
        return true;
    }
    case OT_CLASS: {
        SQInteger n = _class(container)->Next(pos, key, val);
        if (n < 0) {
            done = true;
            return true;
        }
        m_stack[idx + 2] = key;
        m_stack[idx + 3] = val;
        m_stack[idx + 1] = n + 1;
        return true;
    }
    case OT_INSTANCE:
    case OT_USERDATA: {
        SQObjectPtr mm;
        if (GetMetaMethod(container, MT_NEXTI, mm)) {
            SQObjectPtr prev = m_stack[idx + 2];
            // On the first step the key register may still hold an old value, so _nexti is given
            // null, its signal to start from the beginning.
            if (iter._type == OT_NULL)
                prev.Null();
            SQObjectPtr next;
            if (!CallMetaMethod(mm, container, 1, &prev, next))
                return false;
            if (next._type == OT_NULL) {
                done = true;
                return true;
            }
            // _nexti gives only the key; the value is read through the full lookup, including
            // _get. A key that cannot be read is an error, not the end of the loop.
            if (!Get(container, next, val, GET_ALL, false))
                return RaiseIdxError(next);
            // Any non-null state will do: it marks the key register as holding a real previous key
            // for the next step.
            m_stack[idx + 1] = true;
            m_stack[idx + 2] = next;
            m_stack[idx + 3] = val;
            return true;
        }
        if (container._type == OT_USERDATA)
            break;
        // An instance is walked only by its _nexti.
        return RaiseError("_nexti failed");
    }
    case OT_GENERATOR: {
        CSqGenerator* gen = _generator(container);
        if (gen->m_state == CSqGenerator::Dead) {
            done = true;
            return true;
        }
        // A generator has no keys of its own, so the key is the number of the step, counted from
        // 0.
        m_stack[idx + 2] = pos;
        m_stack[idx + 1] = pos + 1;
        CallInfo& ci = m_frames.back();
        // The generator's registers go just past those of the running function. The position is
        // worked out before _StartGenerator, as a change to m_frames could invalidate ci.
        SQInteger top = ci.m_base + _funcproto(_closure(ci.m_closure)->m_proto)->m_stackSize;
        if (!_StartGenerator(gen, top, idx + 3))
            return false;
        // The value is not there yet: the generator has only been started, with idx + 3 as the
        // target for its result. The flag tells the caller to let it run before entering the loop
        // body.
        generatorStep = true;
        return true;
    }
    default:
        break;
    }
    return RaiseError("cannot iterate %s", TypeName(container._type));
}

// Reports the object references of the running state and of the suspended run in m_saved. A new
// SQObjectPtr member in the machine or in CallInfo needs a visit here as well. The whole stack is
// walked, not just the part below m_top.
void CSqVM::Traverse(Visitor visitor, void* ctx) {
    for (SQObjectPtr& o : m_stack)
        visitor(o, ctx);
    for (CallInfo& ci : m_frames) {
        visitor(ci.m_closure, ctx);
        visitor(ci.m_generator, ctx);
    }
    for (SQObjectPtr& o : m_vargs)
        visitor(o, ctx);
    visitor(m_lastError, ctx);
    visitor(m_errorHandler, ctx);
    visitor(m_rootTable, ctx);
    visitor(m_suspendValue, ctx);
    for (SQObjectPtr& o : m_saved.m_stack)
        visitor(o, ctx);
    for (CallInfo& ci : m_saved.m_frames) {
        visitor(ci.m_closure, ctx);
        visitor(ci.m_generator, ctx);
    }
    for (SQObjectPtr& o : m_saved.m_vargs)
        visitor(o, ctx);
}

void CSqVM::Clear() {
    // The contents move into locals and are released when these go out of scope at the end. By
    // then the members are empty, so a destructor that leads back to this machine does not meet a
    // vector in the middle of being cleared.
    std::vector<SQObjectPtr> stack, vargs, savedStack, savedVargs;
    std::vector<CallInfo> frames, savedFrames;
    stack.swap(m_stack);
    vargs.swap(m_vargs);
    frames.swap(m_frames);
    savedStack.swap(m_saved.m_stack);
    savedVargs.swap(m_saved.m_vargs);
    savedFrames.swap(m_saved.m_frames);
    m_traps.clear();
    m_saved.m_traps.clear();
    m_top = 0;
    m_stackBase = 0;
    m_suspended = false;
    m_lastError.Null();
    m_errorHandler.Null();
    m_rootTable.Null();
    m_suspendValue.Null();
}

} // namespace Squirrel
