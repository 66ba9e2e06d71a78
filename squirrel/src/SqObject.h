// Reference-counted values: the counted base, the collectable base and the owning value handle.
#pragma once

#include "squirrel/include/squirrel.h"

#include <cstdint>
#include <utility>

namespace Squirrel {

class CSqSharedState;

class CSqRefCounted {
public:
    SQUnsignedInteger m_refs = 0;
    bool m_leaf = false; // holds no counted references, so it may be freed on the spot
    CSqWeakRef* m_weakRef = nullptr;

    virtual ~CSqRefCounted();
    // Called when the last reference goes away.
    virtual void Release() { delete this; }
    // The weak reference that stands for this object (made on first use); type is the object's own type.
    CSqWeakRef* GetWeakRef(SQObjectType type);
};

// An object that may take part in reference cycles: linked into its state's list for the cycle collector.
class CSqCollectable : public CSqRefCounted {
public:
    explicit CSqCollectable(CSqSharedState* ss);
    ~CSqCollectable() override;

    typedef void (*Visitor)(const SQObject& child, void* ctx);
    // Calls visitor for every counted reference this object holds.
    virtual void Traverse(Visitor visitor, void* ctx) = 0;
    // Drops every reference this object holds (used to break cycles).
    virtual void Clear() = 0;

    CSqSharedState* m_ss;
    CSqCollectable* m_gcPrev = nullptr;
    CSqCollectable* m_gcNext = nullptr;
    SQInteger m_gcRefs = 0;
    bool m_gcReachable = false;
};

inline void AddRefObject(const SQObject& o) {
    if (ISREFCOUNTED(o._type))
        ++o._unVal.pRefCounted->m_refs;
}

// Frees an object whose last reference went away; out of line, as the rare case.
void FreeCounted(CSqRefCounted* p);

inline void ReleaseCounted(CSqRefCounted* p) {
    if (--p->m_refs == 0)
        FreeCounted(p);
}

inline void ReleaseObject(const SQObject& o) {
    if (ISREFCOUNTED(o._type))
        ReleaseCounted(o._unVal.pRefCounted);
}

// An owning handle on a value: copies add a reference, destruction drops it. Fields are read and written one
// by one (never as a 16-byte block) so that a value stored by one instruction forwards cheaply to the next.
struct SQObjectPtr : public SQObject {
    SQObjectPtr() { _SetRaw(OT_NULL, 0); }
    SQObjectPtr(const SQObjectPtr& o) { _CopyFrom(o); }
    SQObjectPtr(SQObjectPtr&& o) noexcept {
        _type = o._type;
        _unVal.raw = o._unVal.raw;
        o._SetRaw(OT_NULL, 0);
    }
    explicit SQObjectPtr(const SQObject& o) { _CopyFrom(o); }
    SQObjectPtr(SQInteger n) { _SetRaw(OT_INTEGER, static_cast<SQUnsignedInteger>(n)); }
    SQObjectPtr(SQFloat f) { _SetRaw(OT_FLOAT, _FloatBits(f)); }
    SQObjectPtr(bool b) { _SetRaw(OT_BOOL, b ? 1 : 0); }
    SQObjectPtr(SQUserPointer p) {
        _type = OT_USERPOINTER;
        _unVal.raw = 0;
        _unVal.pUserPointer = p;
    }
    SQObjectPtr(SQObjectType t, CSqRefCounted* p) {
        _type = t;
        _unVal.raw = 0;
        _unVal.pRefCounted = p;
        ++p->m_refs;
    }
    ~SQObjectPtr() { ReleaseObject(*this); }

    SQObjectPtr& operator=(const SQObjectPtr& o) { return _Assign(o); }
    SQObjectPtr& operator=(const SQObject& o) { return _Assign(o); }
    SQObjectPtr& operator=(SQObjectPtr&& o) noexcept {
        if (this != &o) {
            SQObjectType oldType = _type;
            CSqRefCounted* old = _unVal.pRefCounted;
            _type = o._type;
            _unVal.raw = o._unVal.raw;
            o._SetRaw(OT_NULL, 0);
            if (ISREFCOUNTED(oldType))
                ReleaseCounted(old);
        }
        return *this;
    }
    SQObjectPtr& operator=(SQInteger n) { return _AssignRaw(OT_INTEGER, static_cast<SQUnsignedInteger>(n)); }
    SQObjectPtr& operator=(SQFloat f) { return _AssignRaw(OT_FLOAT, _FloatBits(f)); }
    SQObjectPtr& operator=(bool b) { return _AssignRaw(OT_BOOL, b ? 1 : 0); }
    void Null() { _AssignRaw(OT_NULL, 0); }
    // Exchanges the two values; no reference count changes.
    void Swap(SQObjectPtr& o) {
        SQObjectType t = _type;
        SQRawObjectVal raw = _unVal.raw;
        _type = o._type;
        _unVal.raw = o._unVal.raw;
        o._type = t;
        o._unVal.raw = raw;
    }

private:
    static SQRawObjectVal _FloatBits(SQFloat f) {
        uint32_t bits;
        __builtin_memcpy(&bits, &f, sizeof(bits));
        return bits;
    }
    void _SetRaw(SQObjectType t, SQRawObjectVal raw) {
        _type = t;
        _unVal.raw = raw;
    }
    void _CopyFrom(const SQObject& o) {
        _type = o._type;
        _unVal.raw = o._unVal.raw;
        if (ISREFCOUNTED(_type))
            ++_unVal.pRefCounted->m_refs;
    }
    SQObjectPtr& _Assign(const SQObject& o) {
        SQObjectType t = o._type;
        SQRawObjectVal raw = o._unVal.raw;
        if (ISREFCOUNTED(t))
            ++o._unVal.pRefCounted->m_refs;
        SQObjectType oldType = _type;
        CSqRefCounted* old = _unVal.pRefCounted;
        _type = t;
        _unVal.raw = raw;
        if (ISREFCOUNTED(oldType))
            ReleaseCounted(old);
        return *this;
    }
    SQObjectPtr& _AssignRaw(SQObjectType t, SQRawObjectVal raw) {
        if (ISREFCOUNTED(_type)) {
            CSqRefCounted* old = _unVal.pRefCounted;
            _SetRaw(t, raw);
            ReleaseCounted(old);
        } else {
            _SetRaw(t, raw);
        }
        return *this;
    }
};

#define sq_type(o) ((o)._type)
#define _integer(o) ((o)._unVal.nInteger)
#define _float(o) ((o)._unVal.fFloat)
#define _string(o) ((o)._unVal.pString)
#define _table(o) ((o)._unVal.pTable)
#define _array(o) ((o)._unVal.pArray)
#define _closure(o) ((o)._unVal.pClosure)
#define _nativeclosure(o) ((o)._unVal.pNativeClosure)
#define _generator(o) ((o)._unVal.pGenerator)
#define _funcproto(o) ((o)._unVal.pFunctionProto)
#define _class(o) ((o)._unVal.pClass)
#define _instance(o) ((o)._unVal.pInstance)
#define _userdata(o) ((o)._unVal.pUserData)
#define _userpointer(o) ((o)._unVal.pUserPointer)
#define _thread(o) ((o)._unVal.pThread)
#define _weakref(o) ((o)._unVal.pWeakRef)
#define _refcounted(o) ((o)._unVal.pRefCounted)

inline bool IsFalse(const SQObject& o) {
    if (!(o._type & SQOBJECT_CANBEFALSE))
        return false;
    switch (o._type) {
    case OT_NULL:
        return true;
    case OT_FLOAT:
        return o._unVal.fFloat == 0.0f;
    default:
        return o._unVal.nInteger == 0;
    }
}

inline SQFloat ToFloat(const SQObject& o) {
    return o._type == OT_INTEGER ? static_cast<SQFloat>(o._unVal.nInteger) : o._unVal.fFloat;
}

// Floats outside the integer range (and NaN) become the integer minimum, as the original 32-bit machine's
// conversion gives.
inline SQInteger FloatToInteger(SQFloat f) {
    if (!(f >= -2147483648.0f && f < 2147483648.0f))
        return static_cast<SQInteger>(0x80000000u);
    return static_cast<SQInteger>(f);
}

inline SQInteger ToInteger(const SQObject& o) {
    return o._type == OT_INTEGER ? o._unVal.nInteger : FloatToInteger(o._unVal.fFloat);
}

// Type name as typeof and error messages give it.
const char* TypeName(SQObjectType t);

// A weak reference: its target is reset to null when the object dies.
class CSqWeakRef final : public CSqRefCounted {
public:
    SQObject m_obj;
    ~CSqWeakRef() override;
};

// What reading a value out of a table, array or class gives: a weak reference stands for its object (null
// once the object died).
inline const SQObject& StoredValue(const SQObject& o) {
    return o._type == OT_WEAKREF ? static_cast<const CSqWeakRef*>(o._unVal.pRefCounted)->m_obj : o;
}

} // namespace Squirrel
