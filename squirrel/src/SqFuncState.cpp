// Code emission, register allocation and name resolution for one function being compiled.
#include "squirrel/src/SqFuncState.h"

#include "squirrel/src/SqState.h"

namespace Squirrel {

namespace {
const SQInteger kMaxRegisters = 255;
}

CSqFuncState::CSqFuncState(CSqSharedState* ss, CSqFuncState* parent) : m_ss(ss), m_parent(parent) {
    CSqFunctionProto* p = new CSqFunctionProto();
    m_proto = SQObjectPtr(OT_FUNCPROTO, p);
}

SQInteger CSqFuncState::Emit(SqOpcode op, SQInteger a, SQInteger b, SQInteger c, SQInteger arg) {
    SqInstruction i;
    i.op = op;
    i.a = static_cast<uint8_t>(a);
    i.b = static_cast<uint8_t>(b);
    i.c = static_cast<uint8_t>(c);
    i.arg = static_cast<int32_t>(arg);
    Proto()->m_code.push_back(i);
    Proto()->m_lines.push_back(m_line);
    return Pc() - 1;
}

SQInteger CSqFuncState::AllocReg() {
    SQInteger r = m_freeReg++;
    if (m_freeReg > kMaxRegisters)
        throw SqCompileError{"too many locals or temporaries"};
    if (m_freeReg > Proto()->m_stackSize)
        Proto()->m_stackSize = m_freeReg;
    return r;
}

void CSqFuncState::FreeReg(SQInteger reg) {
    if (reg >= m_nLocalRegs && reg == m_freeReg - 1)
        --m_freeReg;
}

SQInteger CSqFuncState::Literal(const SQObject& value) {
    std::pair<SQInteger, uint64_t> key(value._type, 0);
    if (value._type == OT_FLOAT) {
        uint32_t bits;
        __builtin_memcpy(&bits, &value._unVal.fFloat, sizeof(bits));
        key.second = bits;
    } else if (value._type == OT_INTEGER || value._type == OT_BOOL) {
        key.second = static_cast<uint32_t>(value._unVal.nInteger);
    } else {
        key.second = reinterpret_cast<uintptr_t>(value._unVal.pUserPointer);
    }
    auto it = m_literalIndex.find(key);
    if (it != m_literalIndex.end())
        return it->second;
    SQInteger idx = static_cast<SQInteger>(Proto()->m_literals.size());
    Proto()->m_literals.push_back(SQObjectPtr(value));
    m_literalIndex[key] = idx;
    return idx;
}

SQInteger CSqFuncState::StringLiteral(const std::string& s) {
    SQObjectPtr str = m_ss->String(s.data(), static_cast<SQInteger>(s.size()));
    return Literal(str);
}

SQInteger CSqFuncState::PushLocal(const SQObjectPtr& name, bool hidden) {
    SQInteger reg = m_nLocalRegs;
    if (m_freeReg <= reg)
        AllocReg();
    m_nLocalRegs = reg + 1;
    m_locals.push_back(Local{name, reg, -1});
    if (!hidden)
        ShowLocal(static_cast<SQInteger>(m_locals.size()) - 1);
    return reg;
}

void CSqFuncState::ShowLocal(SQInteger index) {
    Local& l = m_locals[index];
    SqLocalVarInfo vi;
    vi.m_name = l.m_name;
    vi.m_reg = l.m_reg;
    vi.m_startPc = Pc();
    vi.m_endPc = -1;
    l.m_info = static_cast<SQInteger>(Proto()->m_locals.size());
    Proto()->m_locals.push_back(vi);
}

SQInteger CSqFuncState::FindLocal(const SQObject& name) const {
    for (SQInteger i = static_cast<SQInteger>(m_locals.size()) - 1; i >= 0; --i) {
        if (m_locals[i].m_name._unVal.pString == name._unVal.pString && m_locals[i].m_name._type == OT_STRING)
            return m_locals[i].m_reg;
    }
    return -1;
}

void CSqFuncState::PopLocals(SQInteger count) {
    while (static_cast<SQInteger>(m_locals.size()) > count) {
        const Local& l = m_locals.back();
        if (l.m_info >= 0)
            Proto()->m_locals[l.m_info].m_endPc = Pc();
        m_nLocalRegs = l.m_reg;
        m_locals.pop_back();
    }
    m_freeReg = m_nLocalRegs;
}

} // namespace Squirrel
