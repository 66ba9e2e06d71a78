// Hash tables with an optional delegate: open addressing keyed by value identity.
#pragma once

#include "squirrel/src/SqObject.h"

#include <vector>

namespace Squirrel {

class CSqTable final : public CSqCollectable {
public:
    explicit CSqTable(CSqSharedState* ss, SQInteger capacity = 0);
    ~CSqTable() override;
    static CSqTable* Create(CSqSharedState* ss, SQInteger capacity = 0) { return new CSqTable(ss, capacity); }

    // Raw lookup, no delegate; false when the key is missing.
    bool Get(const SQObject& key, SQObjectPtr& val) const;
    // Sets an existing key; false when the key is missing.
    bool Set(const SQObject& key, const SQObject& val);
    // Sets or adds the key (the key must not be null).
    void NewSlot(const SQObject& key, const SQObject& val);
    // Removes the key; its value goes to removed when given. False when the key is missing.
    bool Remove(const SQObject& key, SQObjectPtr* removed = nullptr);
    bool Exists(const SQObject& key) const { return _Find(key) >= 0; }
    SQInteger CountUsed() const { return m_used; }
    // Iteration by slot index: returns the next used slot at or after index, or -1.
    SQInteger Next(SQInteger index, SQObjectPtr& key, SQObjectPtr& val) const;
    CSqTable* Clone() const;
    void Wipe();
    // Direct access to a value slot (for the hot path); null when the key is missing.
    SQObjectPtr* Find(const SQObject& key) {
        SQInteger i = _Find(key);
        return i < 0 ? nullptr : &m_nodes[i].val;
    }

    void Traverse(Visitor visitor, void* ctx) override;
    void Clear() override;

    CSqTable* m_delegate = nullptr;

private:
    // A free node has a null key; one that held a key before (a tombstone) keeps probes going past it.
    struct Node {
        SQObjectPtr key;
        SQObjectPtr val;
        bool IsTombstone() const { return key._type == OT_NULL && key._unVal.raw != 0; }
        void MakeTombstone() { key._unVal.raw = 1; }
    };
    SQInteger _Find(const SQObject& key) const;
    void _Rehash(SQUnsignedInteger capacity);
    // Room for one more key: grows, or sweeps the tombstones out, when the probes would get long.
    void _MakeRoom();

    std::vector<Node> m_nodes;
    SQInteger m_used = 0;
    SQInteger m_filled = 0; // used nodes and tombstones
};

// Keeps neighbouring values near each other (a run of keys fills a run of nodes, and objects made one after
// another sit together), while folding the higher bits down so that values a power of two apart spread.
inline SQHash SpreadBits(SQHash k) {
    return k ^ (k >> 7) ^ (k >> 15);
}

inline SQHash HashKey(const SQObject& key) {
    switch (key._type) {
    case OT_INTEGER:
        return SpreadBits(static_cast<SQHash>(key._unVal.nInteger));
    case OT_BOOL:
        return static_cast<SQHash>(key._unVal.nInteger) + 1;
    case OT_FLOAT: {
        SQHash h;
        static_assert(sizeof(h) == sizeof(SQFloat));
        __builtin_memcpy(&h, &key._unVal.fFloat, sizeof(h));
        h *= 2654435761u;
        return h ^ (h >> 15);
    }
    case OT_USERPOINTER:
    default: {
        // Allocations are 16-byte aligned.
        uintptr_t p = reinterpret_cast<uintptr_t>(key._unVal.pUserPointer);
        return SpreadBits(static_cast<SQHash>((p >> 4) ^ (p >> 36)));
    }
    }
}

inline bool SameKey(const SQObject& a, const SQObject& b) {
    if (a._type != b._type)
        return false;
    if (a._type == OT_FLOAT)
        return a._unVal.fFloat == b._unVal.fFloat;
    if (a._type == OT_INTEGER || a._type == OT_BOOL)
        return a._unVal.nInteger == b._unVal.nInteger;
    return a._unVal.pUserPointer == b._unVal.pUserPointer;
}

} // namespace Squirrel
