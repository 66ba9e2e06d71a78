// Classes and instances: members, statics, attributes and meta methods; user data blocks.
#include "squirrel/src/SqClass.h"

#include "squirrel/src/SqFunction.h"
#include "squirrel/src/SqTable.h"

namespace Squirrel {

CSqClass::CSqClass(CSqSharedState* ss, CSqClass* base) : CSqCollectable(ss) {
    m_members = CSqTable::Create(ss);
    ++m_members->m_refs;
    if (base) {
        m_base = SQObjectPtr(OT_CLASS, base);
        SQObjectPtr key, val;
        for (SQInteger i = base->m_members->Next(0, key, val); i >= 0;
             i = base->m_members->Next(i + 1, key, val))
            m_members->NewSlot(key, val);
        m_defaults = base->m_defaults;
        m_methods = base->m_methods;
        for (int i = 0; i < MT_COUNT; ++i)
            m_metaMethods[i] = base->m_metaMethods[i];
        m_constructor = base->m_constructor;
        m_udSize = base->m_udSize;
        m_typeTag = nullptr;
        m_hook = base->m_hook;
    }
}

CSqClass::~CSqClass() {
    Clear();
    if (m_members)
        ReleaseCounted(m_members);
}

bool CSqClass::NewSlot(const SQObject& key, const SQObject& val, bool isStatic) {
    SQObjectPtr desc;
    bool isMethod = isStatic || val._type == OT_CLOSURE || val._type == OT_NATIVECLOSURE;
    if (m_members->Get(key, desc)) {
        SQInteger d = _integer(desc);
        if (IsField(d) == !isMethod) {
            (isMethod ? m_methods : m_defaults)[Index(d)].m_val = val;
            goto meta;
        }
    }
    if (isMethod) {
        m_methods.push_back(Member{SQObjectPtr(val), SQObjectPtr()});
        m_members->NewSlot(key, SQObjectPtr(static_cast<SQInteger>((m_methods.size() - 1) << 1)));
    } else {
        m_defaults.push_back(Member{SQObjectPtr(val), SQObjectPtr()});
        m_members->NewSlot(key, SQObjectPtr(static_cast<SQInteger>(((m_defaults.size() - 1) << 1) | 1)));
    }
meta:
    if (key._type == OT_STRING) {
        if (_string(key) == _string(m_ss->m_constructorName)) {
            m_constructor = val;
        } else {
            SQInteger mm = m_ss->MetaMethodIndex(key);
            if (mm >= 0)
                m_metaMethods[mm] = val;
        }
    }
    return true;
}

bool CSqClass::Get(const SQObject& key, SQObjectPtr& val) const {
    SQObjectPtr desc;
    if (!m_members->Get(key, desc))
        return false;
    SQInteger d = _integer(desc);
    val = StoredValue(IsField(d) ? m_defaults[Index(d)].m_val : m_methods[Index(d)].m_val);
    return true;
}

bool CSqClass::SetExisting(const SQObject& key, const SQObject& val) {
    SQObjectPtr desc;
    if (!m_members->Get(key, desc))
        return false;
    SQInteger d = _integer(desc);
    (IsField(d) ? m_defaults : m_methods)[Index(d)].m_val = val;
    return true;
}

bool CSqClass::SetAttributes(const SQObject& key, const SQObject& attrs) {
    SQObjectPtr desc;
    if (!m_members->Get(key, desc))
        return false;
    SQInteger d = _integer(desc);
    (IsField(d) ? m_defaults : m_methods)[Index(d)].m_attrs = attrs;
    return true;
}

bool CSqClass::GetAttributes(const SQObject& key, SQObjectPtr& attrs) const {
    SQObjectPtr desc;
    if (!m_members->Get(key, desc))
        return false;
    SQInteger d = _integer(desc);
    attrs = (IsField(d) ? m_defaults : m_methods)[Index(d)].m_attrs;
    return true;
}

CSqInstance* CSqClass::CreateInstance() {
    m_locked = true;
    return new CSqInstance(this);
}

SQInteger CSqClass::Next(SQInteger index, SQObjectPtr& key, SQObjectPtr& val) const {
    SQObjectPtr desc;
    SQInteger n = m_members->Next(index, key, desc);
    // Meta methods are not listed among the members.
    while (n >= 0 && m_ss->MetaMethodIndex(key) >= 0)
        n = m_members->Next(n + 1, key, desc);
    if (n >= 0) {
        SQInteger d = _integer(desc);
        val = StoredValue(IsField(d) ? m_defaults[Index(d)].m_val : m_methods[Index(d)].m_val);
    }
    return n;
}

void CSqClass::Traverse(Visitor visitor, void* ctx) {
    SQObject members;
    members._type = OT_TABLE;
    members._unVal.pTable = m_members;
    visitor(members, ctx);
    for (Member& m : m_defaults) {
        visitor(m.m_val, ctx);
        visitor(m.m_attrs, ctx);
    }
    for (Member& m : m_methods) {
        visitor(m.m_val, ctx);
        visitor(m.m_attrs, ctx);
    }
    for (SQObjectPtr& m : m_metaMethods)
        visitor(m, ctx);
    visitor(m_base, ctx);
    visitor(m_attributes, ctx);
    visitor(m_constructor, ctx);
}

void CSqClass::Clear() {
    std::vector<Member> defaults, methods;
    defaults.swap(m_defaults);
    methods.swap(m_methods);
    if (m_members)
        m_members->Wipe();
    for (SQObjectPtr& m : m_metaMethods)
        m.Null();
    m_base.Null();
    m_attributes.Null();
    m_constructor.Null();
}

CSqInstance::CSqInstance(CSqClass* cls) : CSqCollectable(cls->m_ss), m_class(OT_CLASS, cls) {
    m_values.reserve(cls->m_defaults.size());
    for (const CSqClass::Member& m : cls->m_defaults)
        m_values.push_back(m.m_val);
    m_hook = cls->m_hook;
    if (cls->m_udSize > 0) {
        m_userMemory.resize(cls->m_udSize);
        m_userPointer = m_userMemory.data();
    }
}

CSqInstance::~CSqInstance() {
    if (m_hook) {
        SQRELEASEHOOK hook = m_hook;
        m_hook = nullptr;
        hook(m_userPointer, static_cast<SQInteger>(m_userMemory.size()));
    }
    Clear();
}

bool CSqInstance::Get(const SQObject& key, SQObjectPtr& val) const {
    CSqClass* cls = _class(m_class);
    if (cls == nullptr || m_class._type != OT_CLASS)
        return false;
    SQObjectPtr* desc = cls->m_members->Find(key);
    if (!desc)
        return false;
    SQInteger d = _integer(*desc);
    if (CSqClass::IsField(d)) {
        SQInteger idx = CSqClass::Index(d);
        if (idx >= static_cast<SQInteger>(m_values.size()))
            return false;
        val = StoredValue(m_values[idx]);
    } else {
        val = cls->m_methods[CSqClass::Index(d)].m_val;
    }
    return true;
}

bool CSqInstance::Set(const SQObject& key, const SQObject& val) {
    if (m_class._type != OT_CLASS)
        return false;
    SQObjectPtr* desc = _class(m_class)->m_members->Find(key);
    if (!desc || !CSqClass::IsField(_integer(*desc)))
        return false;
    SQInteger idx = CSqClass::Index(_integer(*desc));
    if (idx >= static_cast<SQInteger>(m_values.size()))
        return false;
    m_values[idx] = val;
    return true;
}

bool CSqInstance::InstanceOf(const CSqClass* cls) const {
    if (m_class._type != OT_CLASS)
        return false;
    for (const CSqClass* c = _class(m_class); c;
         c = c->m_base._type == OT_CLASS ? _class(c->m_base) : nullptr) {
        if (c == cls)
            return true;
    }
    return false;
}

CSqInstance* CSqInstance::Clone() const {
    CSqInstance* inst = new CSqInstance(_class(m_class));
    inst->m_values = m_values;
    return inst;
}

void CSqInstance::Traverse(Visitor visitor, void* ctx) {
    visitor(m_class, ctx);
    for (SQObjectPtr& v : m_values)
        visitor(v, ctx);
}

void CSqInstance::Clear() {
    std::vector<SQObjectPtr> values;
    values.swap(m_values);
    m_class.Null();
}

CSqUserData::~CSqUserData() {
    if (m_hook) {
        SQRELEASEHOOK hook = m_hook;
        m_hook = nullptr;
        hook(m_data.data(), m_size);
    }
    Clear();
}

void CSqUserData::Traverse(Visitor visitor, void* ctx) {
    if (m_delegate) {
        SQObject d;
        d._type = OT_TABLE;
        d._unVal.pTable = m_delegate;
        visitor(d, ctx);
    }
}

void CSqUserData::Clear() {
    if (m_delegate) {
        CSqTable* d = m_delegate;
        m_delegate = nullptr;
        ReleaseCounted(d);
    }
}

} // namespace Squirrel
