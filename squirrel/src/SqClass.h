// Classes, their instances and user data blocks.
#pragma once

#include "squirrel/src/SqObject.h"
#include "squirrel/src/SqState.h"

#include <vector>

namespace Squirrel {

class CSqTable;

class CSqClass final : public CSqCollectable {
public:
    struct Member {
        SQObjectPtr m_val;
        SQObjectPtr m_attrs;
    };
    // A member entry of m_members: index << 1 | 1 for a field, index << 1 for a method or static.
    static bool IsField(SQInteger desc) { return (desc & 1) != 0; }
    static SQInteger Index(SQInteger desc) { return desc >> 1; }

    CSqClass(CSqSharedState* ss, CSqClass* base);
    ~CSqClass() override;
    // Adds or replaces a member; functions and statics live in the class, other values in each instance.
    bool NewSlot(const SQObject& key, const SQObject& val, bool isStatic);
    bool Get(const SQObject& key, SQObjectPtr& val) const;
    bool SetExisting(const SQObject& key, const SQObject& val);
    bool SetAttributes(const SQObject& key, const SQObject& attrs);
    bool GetAttributes(const SQObject& key, SQObjectPtr& attrs) const;
    CSqInstance* CreateInstance();
    SQInteger Next(SQInteger index, SQObjectPtr& key, SQObjectPtr& val) const;

    void Traverse(Visitor visitor, void* ctx) override;
    void Clear() override;

    CSqTable* m_members;
    std::vector<Member> m_defaults;
    std::vector<Member> m_methods;
    SQObjectPtr m_metaMethods[MT_COUNT];
    SQObjectPtr m_base;
    SQObjectPtr m_attributes;
    SQObjectPtr m_constructor;
    SQUserPointer m_typeTag = nullptr;
    SQRELEASEHOOK m_hook = nullptr;
    SQInteger m_udSize = 0;
    bool m_locked = false;
};

class CSqInstance final : public CSqCollectable {
public:
    explicit CSqInstance(CSqClass* cls);
    ~CSqInstance() override;
    bool Get(const SQObject& key, SQObjectPtr& val) const;
    bool Set(const SQObject& key, const SQObject& val);
    bool InstanceOf(const CSqClass* cls) const;
    CSqInstance* Clone() const;
    const SQObjectPtr* MetaMethod(SqMetaMethod mm) const {
        const SQObjectPtr& m = _class(m_class)->m_metaMethods[mm];
        return m._type == OT_NULL ? nullptr : &m;
    }

    void Traverse(Visitor visitor, void* ctx) override;
    void Clear() override;

    SQObjectPtr m_class;
    std::vector<SQObjectPtr> m_values;
    SQUserPointer m_userPointer = nullptr;
    SQRELEASEHOOK m_hook = nullptr;
    std::vector<unsigned char> m_userMemory;
};

class CSqUserData final : public CSqCollectable {
public:
    CSqUserData(CSqSharedState* ss, SQInteger size) : CSqCollectable(ss), m_data(size ? size : 1) {}
    ~CSqUserData() override;
    void Traverse(Visitor visitor, void* ctx) override;
    void Clear() override;

    CSqTable* m_delegate = nullptr;
    SQUserPointer m_typeTag = nullptr;
    SQRELEASEHOOK m_hook = nullptr;
    SQInteger m_size = 0;
    std::vector<unsigned char> m_data;
};

} // namespace Squirrel
