// Hash tables: linear probing with tombstones, so deleting keeps slot indexes stable for iteration.
#include "squirrel/src/SqTable.h"

#include "squirrel/src/SqState.h"

namespace Squirrel {

namespace {
// Whether so many used nodes and tombstones make the probes too long. Runs of near keys (see HashKey) stay
// short well past three quarters full, and a table of a power of two keys then needs no doubling.
bool Overfull(uint64_t filled, uint64_t size) {
    return filled * 16 > size * 13;
}
} // namespace

CSqTable::CSqTable(CSqSharedState* ss, SQInteger capacity) : CSqCollectable(ss) {
    SQUnsignedInteger size = 4;
    while (Overfull(static_cast<uint64_t>(capacity > 0 ? capacity : 0), size))
        size *= 2;
    m_nodes.resize(size);
}

CSqTable::~CSqTable() {
    Clear();
}

SQInteger CSqTable::_Find(const SQObject& key) const {
    SQUnsignedInteger mask = m_nodes.size() - 1;
    SQUnsignedInteger i = HashKey(key) & mask;
    for (;;) {
        const Node& n = m_nodes[i];
        if (n.key._type == key._type && SameKey(n.key, key))
            return static_cast<SQInteger>(i);
        if (n.key._type == OT_NULL && !n.IsTombstone())
            return -1;
        i = (i + 1) & mask;
    }
}

bool CSqTable::Get(const SQObject& key, SQObjectPtr& val) const {
    SQInteger i = _Find(key);
    if (i < 0)
        return false;
    val = StoredValue(m_nodes[i].val);
    return true;
}

bool CSqTable::Set(const SQObject& key, const SQObject& val) {
    SQInteger i = _Find(key);
    if (i < 0)
        return false;
    m_nodes[i].val = val;
    return true;
}

void CSqTable::NewSlot(const SQObject& key, const SQObject& val) {
    // One probe finds the key, or the first tombstone or free node where it would go.
    SQUnsignedInteger mask = m_nodes.size() - 1;
    SQUnsignedInteger i = HashKey(key) & mask;
    SQInteger reuse = -1;
    for (;;) {
        Node& n = m_nodes[i];
        if (n.key._type == key._type && SameKey(n.key, key)) {
            n.val = val;
            return;
        }
        if (n.key._type == OT_NULL) {
            if (!n.IsTombstone())
                break;
            if (reuse < 0)
                reuse = static_cast<SQInteger>(i);
        }
        i = (i + 1) & mask;
    }
    if (reuse < 0 && Overfull(static_cast<uint64_t>(m_filled) + 1, m_nodes.size())) {
        _MakeRoom();
        mask = m_nodes.size() - 1;
        i = HashKey(key) & mask;
        while (m_nodes[i].key._type != OT_NULL)
            i = (i + 1) & mask;
    }
    if (reuse >= 0)
        i = static_cast<SQUnsignedInteger>(reuse);
    else
        ++m_filled;
    Node& n = m_nodes[i];
    n.key = key;
    n.val = val;
    ++m_used;
}

bool CSqTable::Remove(const SQObject& key, SQObjectPtr* removed) {
    SQInteger i = _Find(key);
    if (i < 0)
        return false;
    Node& n = m_nodes[i];
    // Released only once the node is a tombstone, in case a value's destruction reaches this table.
    SQObjectPtr oldKey = std::move(n.key);
    SQObjectPtr oldVal = std::move(n.val);
    n.MakeTombstone();
    --m_used;
    if (removed)
        *removed = StoredValue(oldVal);
    return true;
}

void CSqTable::_MakeRoom() {
    // Mostly tombstones: sweep them out at the same size; else double.
    SQUnsignedInteger size = m_nodes.size();
    _Rehash(static_cast<SQUnsignedInteger>(m_used + 1) * 2 > size / 2 ? size * 2 : size);
}

void CSqTable::_Rehash(SQUnsignedInteger capacity) {
    std::vector<Node> old(capacity);
    old.swap(m_nodes);
    m_used = 0;
    SQUnsignedInteger mask = capacity - 1;
    for (Node& n : old) {
        if (n.key._type == OT_NULL)
            continue;
        SQUnsignedInteger i = HashKey(n.key) & mask;
        while (m_nodes[i].key._type != OT_NULL)
            i = (i + 1) & mask;
        // The references change hands as they are, no counts touched; the old node is left owning nothing.
        Node& d = m_nodes[i];
        d.key._type = n.key._type;
        d.key._unVal.raw = n.key._unVal.raw;
        d.val._type = n.val._type;
        d.val._unVal.raw = n.val._unVal.raw;
        n.key._type = OT_NULL;
        n.val._type = OT_NULL;
        ++m_used;
    }
    m_filled = m_used;
}

SQInteger CSqTable::Next(SQInteger index, SQObjectPtr& key, SQObjectPtr& val) const {
    for (SQInteger i = index; i < static_cast<SQInteger>(m_nodes.size()); ++i) {
        if (m_nodes[i].key._type != OT_NULL) {
            key = m_nodes[i].key;
            val = StoredValue(m_nodes[i].val);
            return i;
        }
    }
    return -1;
}

CSqTable* CSqTable::Clone() const {
    CSqTable* t = new CSqTable(m_ss, m_used);
    for (const Node& n : m_nodes) {
        if (n.key._type != OT_NULL)
            t->NewSlot(n.key, n.val);
    }
    if (m_delegate) {
        t->m_delegate = m_delegate;
        ++m_delegate->m_refs;
    }
    return t;
}

void CSqTable::Wipe() {
    std::vector<Node> old(4);
    old.swap(m_nodes);
    m_used = 0;
    m_filled = 0;
}

void CSqTable::Traverse(Visitor visitor, void* ctx) {
    for (Node& n : m_nodes) {
        if (n.key._type != OT_NULL) {
            visitor(n.key, ctx);
            visitor(n.val, ctx);
        }
    }
    if (m_delegate) {
        SQObject d;
        d._type = OT_TABLE;
        d._unVal.pTable = m_delegate;
        visitor(d, ctx);
    }
}

void CSqTable::Clear() {
    Wipe();
    if (m_delegate) {
        CSqTable* d = m_delegate;
        m_delegate = nullptr;
        ReleaseCounted(d);
    }
}

} // namespace Squirrel
