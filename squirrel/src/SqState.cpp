// The shared state: its tables and names, weak references, and the collector that frees reference cycles.
#include "squirrel/src/SqState.h"

#include "squirrel/src/SqTable.h"
#include "squirrel/src/SqVM.h"

#include <vector>

namespace Squirrel {

namespace {
const char* const kMetaNames[MT_COUNT] = {
    "_add",   "_sub", "_mul",  "_div",    "_unm",     "_modulo",  "_set",      "_get",      "_typeof",
    "_nexti", "_cmp", "_call", "_cloned", "_newslot", "_delslot", "_tostring", "_inherited"};
}

void FreeCounted(CSqRefCounted* p) {
    // Objects freed while another one is being freed wait in a queue, so that a long chain (a linked list of
    // a million tables) is freed by this loop instead of by a million nested destructors.
    thread_local std::vector<CSqRefCounted*> pending;
    thread_local bool releasing = false;
    if (releasing && !p->m_leaf) {
        pending.push_back(p);
        return;
    }
    if (releasing) {
        p->Release();
        return;
    }
    releasing = true;
    p->Release();
    while (!pending.empty()) {
        CSqRefCounted* next = pending.back();
        pending.pop_back();
        next->Release();
    }
    releasing = false;
}

CSqRefCounted::~CSqRefCounted() {
    if (m_weakRef) {
        m_weakRef->m_obj._type = OT_NULL;
        m_weakRef->m_obj._unVal.pUserPointer = nullptr;
        m_weakRef = nullptr;
    }
}

CSqWeakRef* CSqRefCounted::GetWeakRef(SQObjectType type) {
    if (!m_weakRef) {
        m_weakRef = new CSqWeakRef();
        m_weakRef->m_leaf = true;
        m_weakRef->m_obj._type = type;
        m_weakRef->m_obj._unVal.pRefCounted = this;
    }
    return m_weakRef;
}

CSqWeakRef::~CSqWeakRef() {
    if (m_obj._type != OT_NULL)
        m_obj._unVal.pRefCounted->m_weakRef = nullptr;
}

CSqCollectable::CSqCollectable(CSqSharedState* ss) : m_ss(ss) {
    if (ss)
        ss->Link(this);
}

CSqCollectable::~CSqCollectable() {
    if (m_ss)
        m_ss->Unlink(this);
}

CSqSharedState::CSqSharedState() {}

CSqSharedState::~CSqSharedState() {}

void CSqSharedState::Init(CSqVM* mainVM) {
    m_mainVM = mainVM;
    for (int i = 0; i < MT_COUNT; ++i)
        m_metaNames[i] = String(kMetaNames[i]);
    m_constructorName = String("constructor");
    m_parentName = String("parent");
    m_rootTable = SQObjectPtr(OT_TABLE, CSqTable::Create(this));
    m_constTable = SQObjectPtr(OT_TABLE, CSqTable::Create(this));
    m_registry = SQObjectPtr(OT_TABLE, CSqTable::Create(this));
    m_tableDelegate = CreateDefaultDelegates(mainVM, OT_TABLE);
    m_arrayDelegate = CreateDefaultDelegates(mainVM, OT_ARRAY);
    m_stringDelegate = CreateDefaultDelegates(mainVM, OT_STRING);
    m_numberDelegate = CreateDefaultDelegates(mainVM, OT_INTEGER);
    m_closureDelegate = CreateDefaultDelegates(mainVM, OT_CLOSURE);
    m_generatorDelegate = CreateDefaultDelegates(mainVM, OT_GENERATOR);
    m_threadDelegate = CreateDefaultDelegates(mainVM, OT_THREAD);
    m_classDelegate = CreateDefaultDelegates(mainVM, OT_CLASS);
    m_instanceDelegate = CreateDefaultDelegates(mainVM, OT_INSTANCE);
    m_weakRefDelegate = CreateDefaultDelegates(mainVM, OT_WEAKREF);
}

SQInteger CSqSharedState::MetaMethodIndex(const SQObject& name) const {
    if (name._type != OT_STRING || _string(name)->m_len == 0 || _string(name)->m_val[0] != '_')
        return -1;
    for (int i = 0; i < MT_COUNT; ++i) {
        if (_string(m_metaNames[i]) == _string(name))
            return i;
    }
    return -1;
}

void CSqSharedState::Link(CSqCollectable* o) {
    o->m_gcNext = m_gcHead;
    o->m_gcPrev = nullptr;
    if (m_gcHead)
        m_gcHead->m_gcPrev = o;
    m_gcHead = o;
    ++m_gcCount;
}

void CSqSharedState::Unlink(CSqCollectable* o) {
    if (o->m_gcPrev)
        o->m_gcPrev->m_gcNext = o->m_gcNext;
    else if (m_gcHead == o)
        m_gcHead = o->m_gcNext;
    if (o->m_gcNext)
        o->m_gcNext->m_gcPrev = o->m_gcPrev;
    o->m_gcNext = o->m_gcPrev = nullptr;
    --m_gcCount;
}

namespace {

bool IsCollectable(const SQObject& o) {
    switch (o._type) {
    case OT_TABLE:
    case OT_ARRAY:
    case OT_CLOSURE:
    case OT_NATIVECLOSURE:
    case OT_GENERATOR:
    case OT_CLASS:
    case OT_INSTANCE:
    case OT_USERDATA:
    case OT_THREAD:
        return true;
    default:
        return false;
    }
}

CSqCollectable* AsCollectable(const SQObject& o) {
    return static_cast<CSqCollectable*>(o._unVal.pRefCounted);
}

void SubtractInternal(const SQObject& child, void*) {
    if (IsCollectable(child))
        --AsCollectable(child)->m_gcRefs;
}

void MarkChild(const SQObject& child, void* ctx) {
    if (!IsCollectable(child))
        return;
    CSqCollectable* c = AsCollectable(child);
    if (!c->m_gcReachable) {
        c->m_gcReachable = true;
        static_cast<std::vector<CSqCollectable*>*>(ctx)->push_back(c);
    }
}

} // namespace

SQInteger CSqSharedState::CollectCycles() {
    if (m_collecting)
        return 0;
    m_collecting = true;
    // Trial deletion: what is left of each count after subtracting the references from other collectable
    // objects comes from outside (stacks of the host, C code, the state's own roots). Everything reachable
    // from such an object lives; the rest is only kept alive by cycles.
    for (CSqCollectable* o = m_gcHead; o; o = o->m_gcNext) {
        o->m_gcRefs = static_cast<SQInteger>(o->m_refs);
        o->m_gcReachable = false;
    }
    for (CSqCollectable* o = m_gcHead; o; o = o->m_gcNext)
        o->Traverse(SubtractInternal, nullptr);
    std::vector<CSqCollectable*> work;
    for (CSqCollectable* o = m_gcHead; o; o = o->m_gcNext) {
        if (o->m_gcRefs > 0 && !o->m_gcReachable) {
            o->m_gcReachable = true;
            work.push_back(o);
        }
    }
    while (!work.empty()) {
        CSqCollectable* o = work.back();
        work.pop_back();
        o->Traverse(MarkChild, &work);
    }
    std::vector<CSqCollectable*> garbage;
    for (CSqCollectable* o = m_gcHead; o; o = o->m_gcNext) {
        if (!o->m_gcReachable) {
            ++o->m_refs;
            garbage.push_back(o);
        }
    }
    for (CSqCollectable* o : garbage)
        o->Clear();
    SQInteger freed = static_cast<SQInteger>(garbage.size());
    for (CSqCollectable* o : garbage)
        ReleaseCounted(o);
    m_collecting = false;
    m_gcThreshold = m_gcCount * 2 > 4096 ? m_gcCount * 2 : 4096;
    return freed;
}

void CSqSharedState::ClearAll() {
    m_collecting = true;
    std::vector<CSqCollectable*> all;
    for (CSqCollectable* o = m_gcHead; o; o = o->m_gcNext) {
        ++o->m_refs;
        all.push_back(o);
    }
    for (CSqCollectable* o : all)
        o->Clear();
    for (CSqCollectable* o : all)
        ReleaseCounted(o);
    m_collecting = false;
}

} // namespace Squirrel
