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

// Out of line so that the common case (no counted object) stays small where it is inlined.
void ReleaseCounted(CSqRefCounted* p);

inline void ReleaseObject(const SQObject& o) {
    if (ISREFCOUNTED(o._type))
        ReleaseCounted(o._unVal.pRefCounted);
}

// An owning handle on a value: copies add a reference, destruction drops it.
struct SQObjectPtr : public SQObject {
    SQObjectPtr() {
        _type = OT_NULL;
        _unVal.raw = 0;
        _unVal.pUserPointer = nullptr;
    }
    SQObjectPtr(const SQObjectPtr& o) : SQObject(o) { AddRefObject(*this); }
    SQObjectPtr(SQObjectPtr&& o) noexcept : SQObject(o) {
        o._type = OT_NULL;
        o._unVal.pUserPointer = nullptr;
    }
    explicit SQObjectPtr(const SQObject& o) : SQObject(o) { AddRefObject(*this); }
    SQObjectPtr(SQInteger n) { Set(OT_INTEGER, n); }
    SQObjectPtr(SQFloat f) {
        _type = OT_FLOAT;
        _unVal.pUserPointer = nullptr;
        _unVal.fFloat = f;
    }
    SQObjectPtr(bool b) { Set(OT_BOOL, b ? 1 : 0); }
    SQObjectPtr(SQUserPointer p) {
        _type = OT_USERPOINTER;
        _unVal.pUserPointer = p;
    }
    SQObjectPtr(SQObjectType t, CSqRefCounted* p) {
        _type = t;
        _unVal.pRefCounted = p;
        ++p->m_refs;
    }
    ~SQObjectPtr() { ReleaseObject(*this); }

    SQObjectPtr& operator=(const SQObjectPtr& o) {
        SQObject old = *this;
        _type = o._type;
        _unVal = o._unVal;
        AddRefObject(*this);
        ReleaseObject(old);
        return *this;
    }
    SQObjectPtr& operator=(SQObjectPtr&& o) noexcept {
        if (this != &o) {
            SQObject old = *this;
            _type = o._type;
            _unVal = o._unVal;
            o._type = OT_NULL;
            o._unVal.pUserPointer = nullptr;
            ReleaseObject(old);
        }
        return *this;
    }
    SQObjectPtr& operator=(const SQObject& o) {
        SQObject old = *this;
        _type = o._type;
        _unVal = o._unVal;
        AddRefObject(*this);
        ReleaseObject(old);
        return *this;
    }
    SQObjectPtr& operator=(SQInteger n) {
        SQObject old = *this;
        Set(OT_INTEGER, n);
        ReleaseObject(old);
        return *this;
    }
    SQObjectPtr& operator=(SQFloat f) {
        SQObject old = *this;
        _type = OT_FLOAT;
        _unVal.pUserPointer = nullptr;
        _unVal.fFloat = f;
        ReleaseObject(old);
        return *this;
    }
    SQObjectPtr& operator=(bool b) {
        SQObject old = *this;
        Set(OT_BOOL, b ? 1 : 0);
        ReleaseObject(old);
        return *this;
    }
    void Null() {
        SQObject old = *this;
        _type = OT_NULL;
        _unVal.pUserPointer = nullptr;
        ReleaseObject(old);
    }

private:
    void Set(SQObjectType t, SQInteger n) {
        _type = t;
        _unVal.pUserPointer = nullptr;
        _unVal.nInteger = n;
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

} // namespace Squirrel
