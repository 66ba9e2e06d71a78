// Hash tables: linear probing with tombstones, so deleting keeps slot indexes stable for iteration.
#include "squirrel/src/SqTable.h"

#include "squirrel/src/SqState.h"

namespace Squirrel {

CSqTable::CSqTable(CSqSharedState* ss, SQInteger capacity) : CSqCollectable(ss) {
    SQUnsignedInteger size = 4;
    while (size * 3 < static_cast<SQUnsignedInteger>(capacity) * 4)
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
        if (n.key._type == OT_NULL) {
            if (!n.deleted)
                return -1;
        } else if (SameKey(n.key, key)) {
            return static_cast<SQInteger>(i);
        }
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
    SQInteger found = _Find(key);
    if (found >= 0) {
        m_nodes[found].val = val;
        return;
    }
    if (static_cast<SQUnsignedInteger>(m_filled + 1) * 4 > m_nodes.size() * 3)
        _Rehash(static_cast<SQUnsignedInteger>(m_used + 1) * 2 > m_nodes.size() / 2 ? m_nodes.size() * 2
                                                                                    : m_nodes.size());
    SQUnsignedInteger mask = m_nodes.size() - 1;
    SQUnsignedInteger i = HashKey(key) & mask;
    while (m_nodes[i].key._type != OT_NULL)
        i = (i + 1) & mask;
    Node& n = m_nodes[i];
    if (!n.deleted)
        ++m_filled;
    n.deleted = false;
    n.key = key;
    n.val = val;
    ++m_used;
}

bool CSqTable::Remove(const SQObject& key) {
    SQInteger i = _Find(key);
    if (i < 0)
        return false;
    Node& n = m_nodes[i];
    SQObjectPtr oldKey = std::move(n.key);
    SQObjectPtr oldVal = std::move(n.val);
    n.key.Null();
    n.val.Null();
    n.deleted = true;
    --m_used;
    return true;
}

void CSqTable::_Rehash(SQUnsignedInteger capacity) {
    std::vector<Node> old;
    old.swap(m_nodes);
    m_nodes.resize(capacity);
    m_used = 0;
    m_filled = 0;
    SQUnsignedInteger mask = capacity - 1;
    for (Node& n : old) {
        if (n.key._type == OT_NULL)
            continue;
        SQUnsignedInteger i = HashKey(n.key) & mask;
        while (m_nodes[i].key._type != OT_NULL)
            i = (i + 1) & mask;
        m_nodes[i].key = std::move(n.key);
        m_nodes[i].val = std::move(n.val);
        ++m_used;
        ++m_filled;
    }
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
    std::vector<Node> old;
    old.swap(m_nodes);
    m_nodes.resize(4);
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
