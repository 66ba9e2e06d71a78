// The state that every machine of one family shares: strings, root and const tables, delegates, the
// collector.
#pragma once

#include "squirrel/src/SqObject.h"
#include "squirrel/src/SqString.h"

#include <vector>

namespace Squirrel {

class CSqTable;

enum SqMetaMethod {
    MT_ADD,
    MT_SUB,
    MT_MUL,
    MT_DIV,
    MT_UNM,
    MT_MODULO,
    MT_SET,
    MT_GET,
    MT_TYPEOF,
    MT_NEXTI,
    MT_CMP,
    MT_CALL,
    MT_CLONED,
    MT_NEWSLOT,
    MT_DELSLOT,
    MT_TOSTRING,
    MT_INHERITED,
    MT_COUNT
};

class CSqSharedState {
public:
    CSqSharedState();
    ~CSqSharedState();
    void Init(CSqVM* mainVM);

    CSqString* MakeString(const char* s, SQInteger len = -1) { return CSqString::Create(this, s, len); }
    SQObjectPtr String(const char* s, SQInteger len = -1) {
        return SQObjectPtr(OT_STRING, CSqString::Create(this, s, len));
    }
    // The meta method number of a member name, or -1.
    SQInteger MetaMethodIndex(const SQObject& name) const;
    const SQObjectPtr& DefaultDelegate(SQObjectType t) const;

    // The collector: every collectable object is linked here.
    void Link(CSqCollectable* o);
    void Unlink(CSqCollectable* o);
    // Frees the unreachable cycles; returns how many objects were freed.
    SQInteger CollectCycles();
    // Breaks every reference between collectable objects, so that all of them are freed (used on close).
    void ClearAll();

    CSqStringTable m_strings;
    CSqCollectable* m_gcHead = nullptr;
    SQInteger m_gcCount = 0;
    SQInteger m_gcThreshold = 4096;
    bool m_collecting = false;

    SQObjectPtr m_rootTable;
    SQObjectPtr m_constTable;
    SQObjectPtr m_registry;
    SQObjectPtr m_metaNames[MT_COUNT];
    SQObjectPtr m_constructorName;
    SQObjectPtr m_parentName;

    SQObjectPtr m_tableDelegate;
    SQObjectPtr m_arrayDelegate;
    SQObjectPtr m_stringDelegate;
    SQObjectPtr m_numberDelegate;
    SQObjectPtr m_closureDelegate;
    SQObjectPtr m_generatorDelegate;
    SQObjectPtr m_threadDelegate;
    SQObjectPtr m_classDelegate;
    SQObjectPtr m_instanceDelegate;
    SQObjectPtr m_weakRefDelegate;

    SQPRINTFUNCTION m_printFunc = nullptr;
    SQCOMPILERERROR m_compilerErrorHandler = nullptr;
    bool m_notifyAllExceptions = false;
    std::vector<char> m_scratch;
    CSqVM* m_mainVM = nullptr;
};

// Tables of native functions installed as the default delegates and the base library.
void RegisterBaseLib(CSqVM* v);
SQObjectPtr CreateDefaultDelegates(CSqVM* v, SQObjectType t);

} // namespace Squirrel
