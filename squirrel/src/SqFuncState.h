// The state of one function being compiled: its code, registers, locals, literals and captured values.
#pragma once

#include "squirrel/src/SqFunction.h"
#include "squirrel/src/SqOpcodes.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Squirrel {

class CSqSharedState;

// Thrown inside the compiler only; Compile turns it into the last error.
struct SqCompileError {
    std::string m_message;
};

class CSqFuncState {
public:
    struct Local {
        SQObjectPtr m_name;
        SQInteger m_reg;
        SQInteger m_info; // index in the proto's local infos, -1 for hidden locals
    };
    struct Loop {
        std::vector<SQInteger> m_breaks;
        std::vector<SQInteger> m_continues;
        SQInteger m_trapDepth;
        bool m_isSwitch;
    };

    CSqFuncState(CSqSharedState* ss, CSqFuncState* parent);

    SQInteger Emit(SqOpcode op, SQInteger a = 0, SQInteger b = 0, SQInteger c = 0, SQInteger arg = 0);
    SQInteger Pc() const { return static_cast<SQInteger>(Proto()->m_code.size()); }
    SqInstruction& At(SQInteger pc) { return Proto()->m_code[pc]; }
    // Points the jump at pc to the next instruction to be emitted.
    void PatchHere(SQInteger pc) { PatchTo(pc, Pc()); }
    void PatchTo(SQInteger pc, SQInteger target) { At(pc).arg = static_cast<int32_t>(target - (pc + 1)); }
    void EmitJumpTo(SQInteger target) { Emit(OP_JMP, 0, 0, 0, target - (Pc() + 1)); }

    SQInteger AllocReg();
    void FreeReg(SQInteger reg);
    bool IsTemp(SQInteger reg) const { return reg >= m_nLocalRegs; }
    SQInteger FreeRegister() const { return m_freeReg; }
    void SetFreeRegister(SQInteger reg) { m_freeReg = reg; }

    SQInteger Literal(const SQObject& value);
    SQInteger StringLiteral(const std::string& s);

    // Declares a local in the register at the top (which must be the next free one).
    SQInteger PushLocal(const SQObjectPtr& name, bool hidden = false);
    SQInteger FindLocal(const SQObject& name) const;
    // Makes a hidden local (by its index among the active ones) visible to debug lists from here on.
    void ShowLocal(SQInteger index);
    // Free variables are the locals right after the parameters.
    bool IsFreeVariable(SQInteger reg) const {
        return reg >= Proto()->m_nparams &&
               reg < Proto()->m_nparams + static_cast<SQInteger>(Proto()->m_outers.size());
    }
    SQInteger ActiveLocals() const { return static_cast<SQInteger>(m_locals.size()); }
    // Ends the scope: locals above count are dropped and their registers freed.
    void PopLocals(SQInteger count);

    CSqFunctionProto* Proto() const { return _funcproto(m_proto); }

    CSqSharedState* m_ss;
    CSqFuncState* m_parent;
    SQObjectPtr m_proto;
    std::vector<Local> m_locals;
    std::vector<Loop> m_loops;
    SQInteger m_trapDepth = 0;
    SQInteger m_line = 0;

private:
    SQInteger m_freeReg = 0;
    SQInteger m_nLocalRegs = 0;
    std::map<std::pair<SQInteger, uint64_t>, SQInteger> m_literalIndex;
};

} // namespace Squirrel
