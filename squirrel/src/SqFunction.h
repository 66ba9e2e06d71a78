// Compiled functions, script closures, native closures and generators.
#pragma once

#include "squirrel/src/SqObject.h"
#include "squirrel/src/SqOpcodes.h"

#include <vector>

namespace Squirrel {

// A free variable: the register of the enclosing function whose value the closure takes when it is made.
struct SqOuterVar {
    SQObjectPtr m_name;
    SQInteger m_index;
};

struct SqLocalVarInfo {
    SQObjectPtr m_name;
    SQInteger m_reg;
    SQInteger m_startPc;
    SQInteger m_endPc;
};

class CSqFunctionProto final : public CSqRefCounted {
public:
    // Source line of the instruction at pc.
    SQInteger LineAt(SQInteger pc) const;

    std::vector<SqInstruction> m_code;
    std::vector<SQInteger> m_lines;
    std::vector<SQObjectPtr> m_literals;
    std::vector<SQObjectPtr> m_functions;
    std::vector<SqOuterVar> m_outers;
    std::vector<SqLocalVarInfo> m_locals;
    SQObjectPtr m_name;
    SQObjectPtr m_source;
    SQInteger m_nparams = 1;
    SQInteger m_nDefaults = 0; // the last parameters that have default values
    SQInteger m_stackSize = 1;
    bool m_varParams = false;
    bool m_generator = false;
};

class CSqClosure final : public CSqCollectable {
public:
    CSqClosure(CSqSharedState* ss, CSqFunctionProto* proto);
    ~CSqClosure() override { Clear(); }
    void Traverse(Visitor visitor, void* ctx) override;
    void Clear() override;
    CSqClosure* Clone() const;

    SQObjectPtr m_proto;
    std::vector<SQObjectPtr> m_outers;
    std::vector<SQObjectPtr> m_defaults; // values of the last parameters when a call leaves them out
    SQObjectPtr m_env;                   // weak reference to the bound environment, or null
};

class CSqNativeClosure final : public CSqCollectable {
public:
    CSqNativeClosure(CSqSharedState* ss, SQFUNCTION fn) : CSqCollectable(ss), m_function(fn) {}
    ~CSqNativeClosure() override { Clear(); }
    void Traverse(Visitor visitor, void* ctx) override;
    void Clear() override;
    CSqNativeClosure* Clone() const;

    SQFUNCTION m_function;
    std::vector<SQObjectPtr> m_outers;
    std::vector<SQInteger> m_typeCheck;
    SQInteger m_nparamsCheck = 0;
    SQObjectPtr m_name;
    SQObjectPtr m_env;
};

// A trap (try block) as the machine keeps it.
struct SqTrap {
    SQInteger m_frame;         // index of the call frame that owns the trap
    const SqInstruction* m_ip; // where the catch block starts
    SQInteger m_target;        // absolute stack index receiving the error
};

class CSqGenerator final : public CSqCollectable {
public:
    enum State { Running, Suspended, Dead };
    CSqGenerator(CSqSharedState* ss, const SQObjectPtr& closure) : CSqCollectable(ss), m_closure(closure) {}
    ~CSqGenerator() override { Clear(); }
    void Traverse(Visitor visitor, void* ctx) override;
    void Clear() override;

    SQObjectPtr m_closure;
    std::vector<SQObjectPtr> m_stack;
    std::vector<SQObjectPtr> m_vargs;
    std::vector<SqTrap> m_traps; // with m_target relative to the frame base
    const SqInstruction* m_ip = nullptr;
    State m_state = Suspended;
};

} // namespace Squirrel
