// The one-pass compiler: recursive descent over the tokens, emitting register code as it goes.
#include "squirrel/src/SqCompiler.h"

#include "squirrel/src/SqFuncState.h"
#include "squirrel/src/SqLexer.h"
#include "squirrel/src/SqTable.h"
#include "squirrel/src/SqVM.h"

#include <climits>
#include <cstring>
#include <memory>

namespace Squirrel {

namespace {

enum ExpKind {
    E_VOID,
    E_CONST,    // m_val
    E_LOCAL,    // m_reg
    E_TEMP,     // m_reg
    E_FIELD,    // m_reg[m_reg2]
    E_FIELDK,   // m_reg[literal m_idx]
    E_IDENT,    // this or root [literal m_idx]
    E_CMP,      // m_op between m_reg and m_reg2 (m_reg2 < 0: literal m_idx), not yet emitted
    E_PINC,     // local m_reg, post-increment by m_idx, not yet emitted
    E_ASSIGNED, // value in m_reg; m_reg2 >= 0: the lowest temp that the assignment holds
};

struct ExpDesc {
    ExpKind m_kind = E_VOID;
    SQInteger m_reg = -1;
    SQInteger m_reg2 = -1;
    SQInteger m_idx = -1;
    SqOpcode m_op = OP_EQ;
    bool m_single = false; // a temp written by the last instruction alone (its target may be changed)
    SQObjectPtr m_val;
};

// Bounds the recursion of the parser, so that absurdly nested text is an error and not a stack overflow.
class CDepthGuard {
public:
    explicit CDepthGuard(SQInteger& depth) : m_depth(depth) {
        if (++m_depth > kMaxDepth)
            throw SqCompileError{"too many nested expressions or blocks"};
    }
    ~CDepthGuard() { --m_depth; }

private:
    static const SQInteger kMaxDepth = 400;
    SQInteger& m_depth;
};

class CSqCompiler {
public:
    CSqCompiler(CSqVM* vm, SQLEXREADFUNC read, SQUserPointer up, const char* source)
        : m_ss(vm->SharedState()), m_lex(read, up), m_source(source) {}

    SQObjectPtr Compile();
    SQInteger Line() const { return m_lex.m_line; }
    SQInteger Column() const { return m_lex.ErrorColumn(); }

private:
    // Tokens
    void _Lex() {
        m_prevLine = m_lex.m_tokenLine;
        if (!m_lex.Lex())
            _Error(m_lex.m_error);
        if (m_fs)
            m_fs->m_line = m_prevLine;
    }
    [[noreturn]] void _Error(const std::string& msg) { throw SqCompileError{msg}; }
    void _Expect(SQInteger tok) {
        if (m_lex.m_token != tok) {
            std::string what;
            const char* text = CSqLexer::TokenText(tok);
            if (text)
                what = text;
            else
                what = std::string(1, static_cast<char>(tok));
            _Error("expected '" + what + "'");
        }
        _Lex();
    }
    SQObjectPtr _ExpectIdentifier() {
        if (m_lex.m_token != TK_IDENTIFIER && m_lex.m_token != TK_CONSTRUCTOR)
            _Error("expected 'IDENTIFIER'");
        SQObjectPtr name = m_ss->String(
            m_lex.m_token == TK_CONSTRUCTOR ? "constructor" : m_lex.m_string.c_str(),
            m_lex.m_token == TK_CONSTRUCTOR ? 11 : static_cast<SQInteger>(m_lex.m_string.size()));
        _Lex();
        return name;
    }
    bool _IsEndOfStatement() const {
        return m_lex.m_newlineBefore || m_lex.m_token == TK_EOF || m_lex.m_token == '}' ||
               m_lex.m_token == ';';
    }
    void _OptionalSemicolon() {
        if (m_lex.m_token == ';') {
            _Lex();
            return;
        }
        if (!_IsEndOfStatement())
            _Error("end of statement expected (; or lf)");
    }

    // Expression values
    void _FreeExp(ExpDesc& e);
    void _EmitTo(ExpDesc& e, SQInteger reg);
    void _Discharge(ExpDesc& e);
    SQInteger _ToAnyReg(ExpDesc& e);
    SQInteger _ToNextReg(ExpDesc& e);
    void _ToReg(ExpDesc& e, SQInteger reg);
    SQInteger _JumpIfFalse(ExpDesc& e);
    void _Drop(ExpDesc& e);
    ExpDesc _Temp(SQInteger reg, bool single = false) {
        ExpDesc e;
        e.m_kind = E_TEMP;
        e.m_reg = reg;
        e.m_single = single;
        return e;
    }
    ExpDesc _Const(const SQObjectPtr& v) {
        ExpDesc e;
        e.m_kind = E_CONST;
        e.m_val = v;
        return e;
    }

    // Expressions
    ExpDesc _Expression();
    // Expressions separated by commas, each evaluated in turn; the value is the last one's.
    ExpDesc _CommaExpression();
    ExpDesc _LogicalOr();
    ExpDesc _LogicalAnd();
    ExpDesc _BitOr();
    ExpDesc _BitXor();
    ExpDesc _BitAnd();
    ExpDesc _Equality();
    ExpDesc _Compare();
    ExpDesc _Shift();
    ExpDesc _Plus();
    ExpDesc _Mult();
    ExpDesc _Prefixed();
    ExpDesc _Postfix();
    ExpDesc _Primary();
    ExpDesc _BinaryOp(SqOpcode op, ExpDesc& left, ExpDesc (CSqCompiler::*next)());
    // Whether right is an integer constant that op (+ or -) can fold into one OP_INC.
    static bool _IsConstStep(SqOpcode op, const ExpDesc& right);
    void _EmitConstStep(SqOpcode op, SQInteger target, SQInteger source, const ExpDesc& right);
    ExpDesc _Assign(ExpDesc& lhs, SQInteger tok);
    ExpDesc _Ident(const SQObjectPtr& name);
    ExpDesc _IncDec(ExpDesc& e, SQInteger delta, bool postfix);
    ExpDesc _Call(ExpDesc& func);
    ExpDesc _TableConstructor();
    ExpDesc _ArrayConstructor();
    ExpDesc _ClassExpression();
    void _ClassBody(SQInteger cls);
    ExpDesc _FunctionExpression(const SQObjectPtr& name);
    SQInteger _Attributes();
    bool _ConstantValue(SQObjectPtr& out);
    void _FieldKey(ExpDesc& obj, ExpDesc& key);

    // Statements
    void _Statement();
    void _Statements();
    void _Block();
    void _LocalDeclaration();
    void _If();
    void _While();
    void _DoWhile();
    void _For();
    void _CommaExpressions();
    void _Foreach();
    void _Switch();
    void _Try();
    void _FunctionStatement();
    void _ClassStatement();
    ExpDesc _SlotTarget(SQObjectPtr& name);
    void _Const();
    void _Enum();
    void _Return(bool isYield);
    void _BreakContinue(bool isBreak);
    void _BeginLoop(bool isSwitch);
    void _EndLoop(SQInteger continueTarget, SQInteger breakTarget);
    // Compiles a function; default values of its parameters are left in registers from firstDefault on.
    void _CreateFunction(const SQObjectPtr& name, SQInteger& firstDefault);

    CSqSharedState* m_ss;
    CSqLexer m_lex;
    const char* m_source;
    CSqFuncState* m_fs = nullptr;
    SQInteger m_prevLine = 1;
    SQInteger m_depth = 0;
};

// ---- expression values ----

void CSqCompiler::_FreeExp(ExpDesc& e) {
    switch (e.m_kind) {
    case E_TEMP:
        m_fs->FreeReg(e.m_reg);
        break;
    case E_CMP:
        if (e.m_reg2 < 0) {
            m_fs->FreeReg(e.m_reg);
            break;
        }
        [[fallthrough]];
    case E_FIELD:
        if (e.m_reg2 > e.m_reg) {
            m_fs->FreeReg(e.m_reg2);
            m_fs->FreeReg(e.m_reg);
        } else {
            m_fs->FreeReg(e.m_reg);
            m_fs->FreeReg(e.m_reg2);
        }
        break;
    case E_FIELDK:
        m_fs->FreeReg(e.m_reg);
        break;
    case E_ASSIGNED:
        if (e.m_reg2 >= 0)
            m_fs->SetFreeRegister(e.m_reg2);
        else
            m_fs->FreeReg(e.m_reg);
        break;
    default:
        break;
    }
}

void CSqCompiler::_EmitTo(ExpDesc& e, SQInteger reg) {
    switch (e.m_kind) {
    case E_CONST:
        switch (e.m_val._type) {
        case OT_INTEGER:
            m_fs->Emit(OP_LOADINT, reg, 0, 0, _integer(e.m_val));
            break;
        case OT_FLOAT: {
            int32_t bits;
            memcpy(&bits, &e.m_val._unVal.fFloat, sizeof(bits));
            m_fs->Emit(OP_LOADFLOAT, reg, 0, 0, bits);
            break;
        }
        case OT_BOOL:
            m_fs->Emit(OP_LOADBOOL, reg, _integer(e.m_val) ? 1 : 0);
            break;
        case OT_NULL:
            m_fs->Emit(OP_LOADNULL, reg, 1);
            break;
        default:
            m_fs->Emit(OP_LOADK, reg, 0, 0, m_fs->Literal(e.m_val));
            break;
        }
        break;
    case E_LOCAL:
    case E_TEMP:
        if (e.m_reg != reg)
            m_fs->Emit(OP_MOVE, reg, e.m_reg);
        break;
    case E_FIELD:
        m_fs->Emit(OP_GET, reg, e.m_reg, e.m_reg2);
        break;
    case E_FIELDK:
        m_fs->Emit(OP_GETK, reg, e.m_reg, 0, e.m_idx);
        break;
    case E_IDENT:
        m_fs->Emit(OP_IDENT, reg, 0, 0, e.m_idx);
        break;
    case E_CMP:
        if (e.m_reg2 < 0)
            m_fs->Emit(OP_CMPK, reg, e.m_reg, e.m_idx, e.m_op);
        else
            m_fs->Emit(e.m_op, reg, e.m_reg, e.m_reg2);
        break;
    case E_PINC:
        m_fs->Emit(OP_MOVE, reg, e.m_reg);
        m_fs->Emit(OP_INC, e.m_reg, e.m_reg, 0, e.m_idx);
        break;
    case E_ASSIGNED:
        if (e.m_reg != reg)
            m_fs->Emit(OP_MOVE, reg, e.m_reg);
        break;
    case E_VOID:
        m_fs->Emit(OP_LOADNULL, reg, 1);
        break;
    }
}

void CSqCompiler::_Discharge(ExpDesc& e) {
    if (e.m_kind == E_LOCAL || e.m_kind == E_TEMP)
        return;
    if (e.m_kind == E_ASSIGNED && e.m_reg2 < 0) {
        e.m_kind = m_fs->IsTemp(e.m_reg) ? E_TEMP : E_LOCAL;
        return;
    }
    _FreeExp(e);
    SQInteger reg = m_fs->AllocReg();
    _EmitTo(e, reg);
    bool single = e.m_kind != E_PINC && e.m_kind != E_ASSIGNED;
    e = _Temp(reg, single);
}

SQInteger CSqCompiler::_ToAnyReg(ExpDesc& e) {
    _Discharge(e);
    return e.m_reg;
}

SQInteger CSqCompiler::_ToNextReg(ExpDesc& e) {
    _Discharge(e);
    if (e.m_kind == E_TEMP && e.m_reg == m_fs->FreeRegister() - 1)
        return e.m_reg;
    _FreeExp(e);
    SQInteger reg = m_fs->AllocReg();
    _EmitTo(e, reg);
    e = _Temp(reg);
    return reg;
}

void CSqCompiler::_ToReg(ExpDesc& e, SQInteger reg) {
    if (e.m_kind == E_TEMP && e.m_single && e.m_reg == m_fs->FreeRegister() - 1 && m_fs->Pc() > 0 &&
        m_fs->At(m_fs->Pc() - 1).a == e.m_reg) {
        m_fs->At(m_fs->Pc() - 1).a = static_cast<uint8_t>(reg);
        m_fs->FreeReg(e.m_reg);
        return;
    }
    _FreeExp(e);
    _EmitTo(e, reg);
}

void CSqCompiler::_Drop(ExpDesc& e) {
    if (e.m_kind == E_PINC) {
        m_fs->Emit(OP_INC, e.m_reg, e.m_reg, 0, e.m_idx);
        return;
    }
    if (e.m_kind == E_FIELD || e.m_kind == E_FIELDK || e.m_kind == E_IDENT || e.m_kind == E_CMP) {
        // Reading may raise an error or call a meta method, so it still happens.
        _Discharge(e);
    }
    _FreeExp(e);
}

SQInteger CSqCompiler::_JumpIfFalse(ExpDesc& e) {
    if (e.m_kind == E_CMP) {
        _FreeExp(e);
        if (e.m_reg2 < 0)
            return m_fs->Emit(OP_JCMPK, e.m_op, e.m_reg, e.m_idx, 0);
        return m_fs->Emit(OP_JCMP, e.m_op, e.m_reg, e.m_reg2, 0);
    }
    SQInteger reg = _ToAnyReg(e);
    _FreeExp(e);
    return m_fs->Emit(OP_JZ, reg);
}

// ---- expressions ----

ExpDesc CSqCompiler::_Expression() {
    CDepthGuard guard(m_depth);
    ExpDesc e = _LogicalOr();
    switch (m_lex.m_token) {
    case '=':
    case TK_NEWSLOT:
    case TK_PLUSEQ:
    case TK_MINUSEQ:
    case TK_MULEQ:
    case TK_DIVEQ:
    case TK_MODEQ: {
        SQInteger tok = m_lex.m_token;
        _Lex();
        return _Assign(e, tok);
    }
    case '?': {
        _Lex();
        SQInteger jf = _JumpIfFalse(e);
        SQInteger reg = m_fs->AllocReg();
        ExpDesc a = _Expression();
        _ToReg(a, reg);
        SQInteger jend = m_fs->Emit(OP_JMP);
        m_fs->PatchHere(jf);
        _Expect(':');
        ExpDesc b = _Expression();
        _ToReg(b, reg);
        m_fs->PatchHere(jend);
        return _Temp(reg);
    }
    default:
        return e;
    }
}

ExpDesc CSqCompiler::_CommaExpression() {
    ExpDesc e = _Expression();
    while (m_lex.m_token == ',') {
        _Lex();
        _Drop(e);
        e = _Expression();
    }
    return e;
}

ExpDesc CSqCompiler::_Assign(ExpDesc& lhs, SQInteger tok) {
    SqOpcode arith = OP_ADD;
    switch (tok) {
    case TK_MINUSEQ:
        arith = OP_SUB;
        break;
    case TK_MULEQ:
        arith = OP_MUL;
        break;
    case TK_DIVEQ:
        arith = OP_DIV;
        break;
    case TK_MODEQ:
        arith = OP_MOD;
        break;
    default:
        break;
    }
    bool compound = tok != '=' && tok != TK_NEWSLOT;
    if (tok == TK_NEWSLOT && lhs.m_kind != E_FIELD && lhs.m_kind != E_FIELDK && lhs.m_kind != E_IDENT)
        _Error("can't 'create' a local slot");
    switch (lhs.m_kind) {
    case E_LOCAL: {
        // A free variable is a copy for this call: it may change in place, not be replaced.
        if (tok == '=' && m_fs->IsFreeVariable(lhs.m_reg))
            _Error("free variables cannot be modified");
        ExpDesc rhs = _Expression();
        if (compound && m_fs->IsFreeVariable(lhs.m_reg)) {
            // Old scripts rely on the captured value staying as it was: the result is computed, not stored.
            SQInteger v = _IsConstStep(arith, rhs) ? -1 : _ToAnyReg(rhs);
            _FreeExp(rhs);
            SQInteger t = m_fs->AllocReg();
            if (v < 0)
                _EmitConstStep(arith, t, lhs.m_reg, rhs);
            else
                m_fs->Emit(arith, t, lhs.m_reg, v);
            return _Temp(t, true);
        }
        if (compound) {
            if (_IsConstStep(arith, rhs)) {
                _EmitConstStep(arith, lhs.m_reg, lhs.m_reg, rhs);
            } else {
                SQInteger v = _ToAnyReg(rhs);
                _FreeExp(rhs);
                m_fs->Emit(arith, lhs.m_reg, lhs.m_reg, v);
            }
        } else {
            _ToReg(rhs, lhs.m_reg);
        }
        return lhs;
    }
    case E_FIELD:
    case E_FIELDK:
    case E_IDENT: {
        SQInteger obj = lhs.m_kind == E_IDENT ? 0 : lhs.m_reg;
        SQInteger lowest = -1;
        if (lhs.m_kind != E_IDENT && m_fs->IsTemp(obj))
            lowest = obj;
        if (lhs.m_kind == E_FIELD && m_fs->IsTemp(lhs.m_reg2) && (lowest < 0 || lhs.m_reg2 < lowest))
            lowest = lhs.m_reg2;
        SQInteger v;
        if (compound) {
            v = m_fs->AllocReg();
            if (lowest < 0)
                lowest = v;
            ExpDesc get = lhs;
            _EmitTo(get, v);
            ExpDesc rhs = _Expression();
            if (_IsConstStep(arith, rhs)) {
                _EmitConstStep(arith, v, v, rhs);
            } else {
                SQInteger r = _ToAnyReg(rhs);
                _FreeExp(rhs);
                m_fs->Emit(arith, v, v, r);
            }
        } else {
            ExpDesc rhs = _Expression();
            v = _ToAnyReg(rhs);
            if (lowest < 0 && m_fs->IsTemp(v))
                lowest = v;
        }
        bool root = lhs.m_kind == E_IDENT;
        if (tok == TK_NEWSLOT) {
            if (lhs.m_kind == E_FIELD)
                m_fs->Emit(OP_NEWSLOT, obj, lhs.m_reg2, v);
            else
                m_fs->Emit(OP_NEWSLOTK, obj, v, 0, lhs.m_idx);
        } else if (lhs.m_kind == E_FIELD) {
            m_fs->Emit(OP_SET, obj, lhs.m_reg2, v);
        } else {
            m_fs->Emit(OP_SETK, obj, v, root ? 1 : 0, lhs.m_idx);
        }
        ExpDesc res;
        res.m_kind = E_ASSIGNED;
        res.m_reg = v;
        res.m_reg2 = lowest;
        if (lowest == v)
            res.m_reg2 = -1;
        if (res.m_reg2 < 0 && m_fs->IsTemp(v)) {
            m_fs->SetFreeRegister(v + 1);
            return _Temp(v);
        }
        return res;
    }
    default:
        _Error("can't assign expression");
    }
}

bool CSqCompiler::_IsConstStep(SqOpcode op, const ExpDesc& right) {
    if (right.m_kind != E_CONST || right.m_val._type != OT_INTEGER)
        return false;
    // The least integer has no negation to add.
    return op == OP_ADD || (op == OP_SUB && _integer(right.m_val) != INT_MIN);
}

void CSqCompiler::_EmitConstStep(SqOpcode op, SQInteger target, SQInteger source, const ExpDesc& right) {
    SQInteger k = _integer(right.m_val);
    if (op == OP_SUB)
        m_fs->Emit(OP_INC, target, source, 1, -k);
    else
        m_fs->Emit(OP_INC, target, source, 0, k);
}

ExpDesc CSqCompiler::_BinaryOp(SqOpcode op, ExpDesc& left, ExpDesc (CSqCompiler::*next)()) {
    SQInteger a = _ToAnyReg(left);
    ExpDesc right = (this->*next)();
    if (_IsConstStep(op, right)) {
        _FreeExp(left);
        SQInteger t = m_fs->AllocReg();
        _EmitConstStep(op, t, a, right);
        return _Temp(t, true);
    }
    bool isCompare = op == OP_EQ || op == OP_NE || op == OP_LT || op == OP_LE || op == OP_GT || op == OP_GE;
    if (isCompare && right.m_kind == E_CONST) {
        // A constant right operand stays in the literal table, saving a load in every loop test.
        SQInteger lit = m_fs->Literal(right.m_val);
        if (lit < 256) {
            ExpDesc e;
            e.m_kind = E_CMP;
            e.m_op = op;
            e.m_reg = a;
            e.m_reg2 = -1;
            e.m_idx = lit;
            return e;
        }
    }
    SQInteger b = _ToAnyReg(right);
    if (isCompare) {
        ExpDesc e;
        e.m_kind = E_CMP;
        e.m_op = op;
        e.m_reg = a;
        e.m_reg2 = b;
        return e;
    }
    _FreeExp(right);
    _FreeExp(left);
    SQInteger t = m_fs->AllocReg();
    m_fs->Emit(op, t, a, b);
    return _Temp(t, true);
}

ExpDesc CSqCompiler::_LogicalOr() {
    ExpDesc e = _LogicalAnd();
    while (m_lex.m_token == TK_OR) {
        _Lex();
        SQInteger reg = _ToNextReg(e);
        SQInteger j = m_fs->Emit(OP_JNZ, reg);
        ExpDesc r = _LogicalAnd();
        _ToReg(r, reg);
        m_fs->PatchHere(j);
        e = _Temp(reg);
    }
    return e;
}

ExpDesc CSqCompiler::_LogicalAnd() {
    ExpDesc e = _BitOr();
    while (m_lex.m_token == TK_AND) {
        _Lex();
        SQInteger reg = _ToNextReg(e);
        SQInteger j = m_fs->Emit(OP_JZ, reg);
        ExpDesc r = _BitOr();
        _ToReg(r, reg);
        m_fs->PatchHere(j);
        e = _Temp(reg);
    }
    return e;
}

ExpDesc CSqCompiler::_BitOr() {
    ExpDesc e = _BitXor();
    while (m_lex.m_token == '|') {
        _Lex();
        e = _BinaryOp(OP_BOR, e, &CSqCompiler::_BitXor);
    }
    return e;
}

ExpDesc CSqCompiler::_BitXor() {
    ExpDesc e = _BitAnd();
    while (m_lex.m_token == '^') {
        _Lex();
        e = _BinaryOp(OP_BXOR, e, &CSqCompiler::_BitAnd);
    }
    return e;
}

ExpDesc CSqCompiler::_BitAnd() {
    ExpDesc e = _Equality();
    while (m_lex.m_token == '&') {
        _Lex();
        e = _BinaryOp(OP_BAND, e, &CSqCompiler::_Equality);
    }
    return e;
}

ExpDesc CSqCompiler::_Equality() {
    ExpDesc e = _Compare();
    for (;;) {
        SqOpcode op;
        if (m_lex.m_token == TK_EQ)
            op = OP_EQ;
        else if (m_lex.m_token == TK_NE)
            op = OP_NE;
        else if (m_lex.m_token == TK_3WAYSCMP)
            op = OP_CMP3;
        else
            return e;
        _Lex();
        e = _BinaryOp(op, e, &CSqCompiler::_Compare);
    }
}

ExpDesc CSqCompiler::_Compare() {
    ExpDesc e = _Shift();
    for (;;) {
        SqOpcode op;
        switch (m_lex.m_token) {
        case '<':
            op = OP_LT;
            break;
        case '>':
            op = OP_GT;
            break;
        case TK_LE:
            op = OP_LE;
            break;
        case TK_GE:
            op = OP_GE;
            break;
        case TK_IN:
            op = OP_IN;
            break;
        case TK_INSTANCEOF:
            op = OP_INSTANCEOF;
            break;
        default:
            return e;
        }
        _Lex();
        e = _BinaryOp(op, e, &CSqCompiler::_Shift);
    }
}

ExpDesc CSqCompiler::_Shift() {
    ExpDesc e = _Plus();
    for (;;) {
        SqOpcode op;
        if (m_lex.m_token == TK_SHIFTL)
            op = OP_SHL;
        else if (m_lex.m_token == TK_SHIFTR)
            op = OP_SHR;
        else if (m_lex.m_token == TK_USHIFTR)
            op = OP_USHR;
        else
            return e;
        _Lex();
        e = _BinaryOp(op, e, &CSqCompiler::_Plus);
    }
}

ExpDesc CSqCompiler::_Plus() {
    ExpDesc e = _Mult();
    while (m_lex.m_token == '+' || m_lex.m_token == '-') {
        SqOpcode op = m_lex.m_token == '+' ? OP_ADD : OP_SUB;
        _Lex();
        e = _BinaryOp(op, e, &CSqCompiler::_Mult);
    }
    return e;
}

ExpDesc CSqCompiler::_Mult() {
    ExpDesc e = _Prefixed();
    for (;;) {
        SqOpcode op;
        if (m_lex.m_token == '*')
            op = OP_MUL;
        else if (m_lex.m_token == '/')
            op = OP_DIV;
        else if (m_lex.m_token == '%')
            op = OP_MOD;
        else
            return e;
        _Lex();
        e = _BinaryOp(op, e, &CSqCompiler::_Prefixed);
    }
}

ExpDesc CSqCompiler::_Prefixed() {
    CDepthGuard guard(m_depth);
    SqOpcode op;
    switch (m_lex.m_token) {
    case '-': {
        _Lex();
        ExpDesc e = _Prefixed();
        if (e.m_kind == E_CONST && e.m_val._type == OT_INTEGER)
            return _Const(
                SQObjectPtr(static_cast<SQInteger>(0u - static_cast<SQUnsignedInteger>(_integer(e.m_val)))));
        if (e.m_kind == E_CONST && e.m_val._type == OT_FLOAT)
            return _Const(SQObjectPtr(-_float(e.m_val)));
        op = OP_NEG;
        SQInteger r = _ToAnyReg(e);
        _FreeExp(e);
        SQInteger t = m_fs->AllocReg();
        m_fs->Emit(op, t, r);
        return _Temp(t, true);
    }
    case '!':
        op = OP_NOT;
        break;
    case '~':
        op = OP_BNOT;
        break;
    case TK_TYPEOF:
        op = OP_TYPEOF;
        break;
    case TK_CLONE:
        op = OP_CLONE;
        break;
    case TK_RESUME:
        op = OP_RESUME;
        break;
    case TK_DELETE: {
        _Lex();
        ExpDesc e = _Prefixed();
        SQInteger obj, key;
        if (e.m_kind == E_FIELD) {
            obj = e.m_reg;
            key = e.m_reg2;
        } else if (e.m_kind == E_FIELDK || e.m_kind == E_IDENT) {
            obj = e.m_kind == E_IDENT ? 0 : e.m_reg;
            key = m_fs->AllocReg();
            m_fs->Emit(OP_LOADK, key, 0, 0, e.m_idx);
            m_fs->FreeReg(key);
        } else {
            _Error("can't delete an expression");
        }
        _FreeExp(e);
        SQInteger t = m_fs->AllocReg();
        m_fs->Emit(OP_DELETE, t, obj, key);
        return _Temp(t);
    }
    case TK_PLUSPLUS:
    case TK_MINUSMINUS: {
        SQInteger delta = m_lex.m_token == TK_PLUSPLUS ? 1 : -1;
        _Lex();
        ExpDesc e = _Prefixed();
        return _IncDec(e, delta, false);
    }
    default:
        return _Postfix();
    }
    _Lex();
    ExpDesc e = _Prefixed();
    SQInteger r = _ToAnyReg(e);
    _FreeExp(e);
    SQInteger t = m_fs->AllocReg();
    m_fs->Emit(op, t, r);
    return _Temp(t, op != OP_RESUME);
}

ExpDesc CSqCompiler::_IncDec(ExpDesc& e, SQInteger delta, bool postfix) {
    switch (e.m_kind) {
    case E_LOCAL:
        if (m_fs->IsFreeVariable(e.m_reg)) {
            // As with compound assignment, the captured value is never replaced; postfix still gives the old.
            SQInteger t = m_fs->AllocReg();
            if (!postfix) {
                m_fs->Emit(OP_INC, t, e.m_reg, 0, delta);
                return _Temp(t, true);
            }
            m_fs->Emit(OP_MOVE, t, e.m_reg);
            SQInteger n = m_fs->AllocReg();
            m_fs->Emit(OP_INC, n, e.m_reg, 0, delta);
            m_fs->FreeReg(n);
            return _Temp(t);
        }
        if (postfix) {
            ExpDesc p;
            p.m_kind = E_PINC;
            p.m_reg = e.m_reg;
            p.m_idx = delta;
            return p;
        }
        m_fs->Emit(OP_INC, e.m_reg, e.m_reg, 0, delta);
        return e;
    case E_FIELD:
    case E_FIELDK:
    case E_IDENT: {
        SQInteger obj = e.m_kind == E_IDENT ? 0 : e.m_reg;
        SQInteger t = m_fs->AllocReg();
        ExpDesc get = e;
        _EmitTo(get, t);
        SQInteger n = t;
        if (postfix) {
            n = m_fs->AllocReg();
            m_fs->Emit(OP_INC, n, t, 0, delta);
        } else {
            m_fs->Emit(OP_INC, t, t, 0, delta);
        }
        if (e.m_kind == E_FIELD)
            m_fs->Emit(OP_SET, obj, e.m_reg2, n);
        else
            m_fs->Emit(OP_SETK, obj, n, e.m_kind == E_IDENT ? 1 : 0, e.m_idx);
        if (postfix)
            m_fs->FreeReg(n);
        ExpDesc res;
        res.m_kind = E_ASSIGNED;
        res.m_reg = t;
        res.m_reg2 = -1;
        SQInteger lowest = -1;
        if (e.m_kind != E_IDENT && m_fs->IsTemp(obj))
            lowest = obj;
        if (e.m_kind == E_FIELD && m_fs->IsTemp(e.m_reg2) && (lowest < 0 || e.m_reg2 < lowest))
            lowest = e.m_reg2;
        if (lowest >= 0) {
            res.m_reg2 = lowest;
            return res;
        }
        return _Temp(t);
    }
    default:
        _Error("can't '++' or '--' an expression");
    }
}

void CSqCompiler::_FieldKey(ExpDesc& obj, ExpDesc& key) {
    // obj is already in a register; key is folded into the instruction when it is a string constant.
    ExpDesc res;
    if (key.m_kind == E_CONST && key.m_val._type == OT_STRING) {
        res.m_kind = E_FIELDK;
        res.m_reg = obj.m_reg;
        res.m_idx = m_fs->Literal(key.m_val);
    } else {
        SQInteger k = _ToAnyReg(key);
        res.m_kind = E_FIELD;
        res.m_reg = obj.m_reg;
        res.m_reg2 = k;
    }
    obj = res;
}

ExpDesc CSqCompiler::_Postfix() {
    ExpDesc e = _Primary();
    for (;;) {
        switch (m_lex.m_token) {
        case '.': {
            _Lex();
            SQObjectPtr name = _ExpectIdentifier();
            if (e.m_kind == E_CONST && e.m_val._type == OT_TABLE) {
                // A member of an enum is itself a constant.
                SQObjectPtr val;
                if (_table(e.m_val)->Get(name, val)) {
                    e = _Const(val);
                    continue;
                }
            }
            _ToAnyReg(e);
            ExpDesc key = _Const(name);
            _FieldKey(e, key);
            break;
        }
        case '[': {
            if (m_lex.m_newlineBefore)
                return e;
            _Lex();
            _ToAnyReg(e);
            ExpDesc key = _Expression();
            _Expect(']');
            _FieldKey(e, key);
            break;
        }
        case '(':
            e = _Call(e);
            break;
        case TK_PLUSPLUS:
        case TK_MINUSMINUS: {
            if (m_lex.m_newlineBefore)
                return e;
            SQInteger delta = m_lex.m_token == TK_PLUSPLUS ? 1 : -1;
            _Lex();
            return _IncDec(e, delta, true);
        }
        default:
            return e;
        }
    }
}

ExpDesc CSqCompiler::_Call(ExpDesc& func) {
    SQInteger f;
    if (func.m_kind == E_FIELD || func.m_kind == E_FIELDK || func.m_kind == E_IDENT) {
        _FreeExp(func);
        f = m_fs->AllocReg();
        m_fs->AllocReg();
        if (func.m_kind == E_FIELD)
            m_fs->Emit(OP_PREPCALL, f, func.m_reg, func.m_reg2);
        else if (func.m_kind == E_FIELDK)
            m_fs->Emit(OP_PREPCALLK, f, func.m_reg, 0, func.m_idx);
        else
            m_fs->Emit(OP_PREPCALLK, f, 0, 1, func.m_idx);
    } else {
        f = _ToNextReg(func);
        SQInteger t = m_fs->AllocReg();
        m_fs->Emit(OP_MOVE, t, 0);
    }
    _Lex();
    SQInteger nargs = 1;
    while (m_lex.m_token != ')') {
        ExpDesc arg = _Expression();
        _ToNextReg(arg);
        ++nargs;
        if (m_lex.m_token == ',') {
            _Lex();
            if (m_lex.m_token == ')')
                _Error("expression expected, found ')'");
        } else if (m_lex.m_token != ')') {
            _Error("expected ')' or ','");
        }
    }
    _Lex();
    m_fs->Emit(OP_CALL, f, nargs);
    m_fs->SetFreeRegister(f + 1);
    return _Temp(f);
}

ExpDesc CSqCompiler::_Ident(const SQObjectPtr& name) {
    ExpDesc e;
    SQInteger reg = m_fs->FindLocal(name);
    if (reg >= 0) {
        e.m_kind = E_LOCAL;
        e.m_reg = reg;
        return e;
    }
    SQObjectPtr constant;
    if (_table(m_ss->m_constTable)->Get(name, constant))
        return _Const(constant);
    e.m_kind = E_IDENT;
    e.m_idx = m_fs->Literal(name);
    return e;
}

ExpDesc CSqCompiler::_Primary() {
    switch (m_lex.m_token) {
    case TK_STRING_LITERAL: {
        SQObjectPtr s = m_ss->String(m_lex.m_string.data(), static_cast<SQInteger>(m_lex.m_string.size()));
        _Lex();
        return _Const(s);
    }
    case TK_INTEGER: {
        SQInteger n = m_lex.m_integer;
        _Lex();
        return _Const(SQObjectPtr(n));
    }
    case TK_FLOAT: {
        SQFloat f = m_lex.m_float;
        _Lex();
        return _Const(SQObjectPtr(f));
    }
    case TK_TRUE:
    case TK_FALSE: {
        bool b = m_lex.m_token == TK_TRUE;
        _Lex();
        return _Const(SQObjectPtr(b));
    }
    case TK_NULL:
        _Lex();
        return _Const(SQObjectPtr());
    case TK_IDENTIFIER:
    case TK_CONSTRUCTOR: {
        SQObjectPtr name = _ExpectIdentifier();
        return _Ident(name);
    }
    case TK_THIS: {
        _Lex();
        ExpDesc e;
        e.m_kind = E_LOCAL;
        e.m_reg = 0;
        return e;
    }
    case TK_DOUBLE_COLON: {
        _Lex();
        SQInteger t = m_fs->AllocReg();
        m_fs->Emit(OP_LOADROOT, t);
        ExpDesc e = _Temp(t);
        SQObjectPtr name = _ExpectIdentifier();
        ExpDesc key = _Const(name);
        _FieldKey(e, key);
        return e;
    }
    case TK_VARGC: {
        _Lex();
        SQInteger t = m_fs->AllocReg();
        m_fs->Emit(OP_VARGC, t);
        return _Temp(t, true);
    }
    case TK_VARGV: {
        _Lex();
        _Expect('[');
        ExpDesc idx = _Expression();
        _Expect(']');
        SQInteger r = _ToAnyReg(idx);
        _FreeExp(idx);
        SQInteger t = m_fs->AllocReg();
        m_fs->Emit(OP_GETVARGV, t, r);
        return _Temp(t, true);
    }
    case '(': {
        _Lex();
        ExpDesc e = _CommaExpression();
        _Expect(')');
        if (e.m_kind == E_PINC || e.m_kind == E_ASSIGNED || e.m_kind == E_CMP)
            _Discharge(e);
        return e;
    }
    case '{':
        return _TableConstructor();
    case '[':
        return _ArrayConstructor();
    case TK_FUNCTION:
        _Lex();
        return _FunctionExpression(m_ss->String("unknown"));
    case TK_CLASS:
        _Lex();
        return _ClassExpression();
    case TK_DELEGATE: {
        _Lex();
        ExpDesc d = _Expression();
        SQInteger dr = _ToNextReg(d);
        _Expect(':');
        ExpDesc t = _Expression();
        SQInteger tr = _ToNextReg(t);
        _FreeExp(t);
        _FreeExp(d);
        SQInteger res = m_fs->AllocReg();
        m_fs->Emit(OP_DELEGATE, res, dr, tr);
        return _Temp(res);
    }
    case '-':
    case '!':
    case '~':
    case TK_TYPEOF:
    case TK_CLONE:
    case TK_RESUME:
    case TK_DELETE:
        return _Prefixed();
    default:
        _Error("expression expected");
    }
}

ExpDesc CSqCompiler::_TableConstructor() {
    _Lex();
    SQInteger t = m_fs->AllocReg();
    SQInteger pc = m_fs->Emit(OP_NEWTABLE, t);
    SQInteger count = 0;
    while (m_lex.m_token != '}') {
        if (m_lex.m_token == TK_FUNCTION) {
            _Lex();
            SQObjectPtr name = _ExpectIdentifier();
            ExpDesc f = _FunctionExpression(name);
            SQInteger v = _ToAnyReg(f);
            m_fs->Emit(OP_NEWSLOTK, t, v, 0, m_fs->Literal(name));
            _FreeExp(f);
        } else if (m_lex.m_token == '[') {
            _Lex();
            ExpDesc k = _Expression();
            SQInteger kr = _ToNextReg(k);
            _Expect(']');
            _Expect('=');
            ExpDesc v = _Expression();
            SQInteger vr = _ToAnyReg(v);
            m_fs->Emit(OP_NEWSLOT, t, kr, vr);
            _FreeExp(v);
            _FreeExp(k);
        } else {
            SQObjectPtr name = _ExpectIdentifier();
            _Expect('=');
            ExpDesc v = _Expression();
            SQInteger vr = _ToAnyReg(v);
            m_fs->Emit(OP_NEWSLOTK, t, vr, 0, m_fs->Literal(name));
            _FreeExp(v);
        }
        ++count;
        if (m_lex.m_token == ',')
            _Lex();
    }
    _Lex();
    m_fs->At(pc).arg = static_cast<int32_t>(count);
    return _Temp(t);
}

ExpDesc CSqCompiler::_ArrayConstructor() {
    _Lex();
    SQInteger t = m_fs->AllocReg();
    SQInteger pc = m_fs->Emit(OP_NEWARRAY, t);
    SQInteger count = 0;
    while (m_lex.m_token != ']') {
        ExpDesc v = _Expression();
        SQInteger vr = _ToAnyReg(v);
        m_fs->Emit(OP_APPEND, t, vr);
        _FreeExp(v);
        ++count;
        if (m_lex.m_token == ',')
            _Lex();
    }
    _Lex();
    m_fs->At(pc).arg = static_cast<int32_t>(count);
    return _Temp(t);
}

SQInteger CSqCompiler::_Attributes() {
    // </ name = value, ... /> into a new table at the next register.
    _Lex();
    SQInteger t = m_fs->AllocReg();
    m_fs->Emit(OP_NEWTABLE, t);
    while (m_lex.m_token != TK_ATTR_CLOSE) {
        SQObjectPtr name = _ExpectIdentifier();
        ExpDesc v;
        if (m_lex.m_token == '=') {
            _Lex();
            v = _Expression();
        } else {
            v = _Const(SQObjectPtr());
        }
        SQInteger vr = _ToAnyReg(v);
        m_fs->Emit(OP_NEWSLOTK, t, vr, 0, m_fs->Literal(name));
        _FreeExp(v);
        if (m_lex.m_token == ',')
            _Lex();
    }
    _Lex();
    return t;
}

ExpDesc CSqCompiler::_ClassExpression() {
    SQInteger base = 255, attrs = 255;
    if (m_lex.m_token == TK_EXTENDS) {
        _Lex();
        ExpDesc b = _Expression();
        base = _ToNextReg(b);
    }
    if (m_lex.m_token == TK_ATTR_OPEN)
        attrs = _Attributes();
    if (attrs != 255)
        m_fs->FreeReg(attrs);
    if (base != 255)
        m_fs->FreeReg(base);
    SQInteger t = m_fs->AllocReg();
    m_fs->Emit(OP_NEWCLASS, t, base, attrs);
    _ClassBody(t);
    return _Temp(t);
}

void CSqCompiler::_ClassBody(SQInteger cls) {
    _Expect('{');
    while (m_lex.m_token != '}') {
        SQInteger attrs = -1;
        if (m_lex.m_token == TK_ATTR_OPEN) {
            // Attributes go to the register after the value; evaluate them first into a hidden slot.
            attrs = _Attributes();
        }
        bool isStatic = false;
        if (m_lex.m_token == TK_STATIC) {
            isStatic = true;
            _Lex();
        }
        SQInteger k = m_fs->AllocReg();
        SQInteger v = m_fs->AllocReg();
        if (m_lex.m_token == TK_FUNCTION || m_lex.m_token == TK_CONSTRUCTOR) {
            bool isCtor = m_lex.m_token == TK_CONSTRUCTOR;
            _Lex();
            SQObjectPtr name = isCtor ? m_ss->String("constructor") : _ExpectIdentifier();
            m_fs->Emit(OP_LOADK, k, 0, 0, m_fs->Literal(name));
            ExpDesc f = _FunctionExpression(name);
            _ToReg(f, v);
        } else if (m_lex.m_token == '[') {
            _Lex();
            ExpDesc ke = _Expression();
            _ToReg(ke, k);
            _Expect(']');
            _Expect('=');
            ExpDesc ve = _Expression();
            _ToReg(ve, v);
        } else {
            SQObjectPtr name = _ExpectIdentifier();
            m_fs->Emit(OP_LOADK, k, 0, 0, m_fs->Literal(name));
            _Expect('=');
            ExpDesc ve = _Expression();
            _ToReg(ve, v);
        }
        SQInteger flags = isStatic ? 1 : 0;
        if (attrs >= 0) {
            SQInteger a = m_fs->AllocReg();
            m_fs->Emit(OP_MOVE, a, attrs);
            flags |= 2;
            m_fs->FreeReg(a);
        }
        m_fs->Emit(OP_CLASSSLOT, cls, k, v, flags);
        m_fs->FreeReg(v);
        m_fs->FreeReg(k);
        if (attrs >= 0)
            m_fs->FreeReg(attrs);
        if (m_lex.m_token == ';')
            _Lex();
    }
    _Lex();
}

ExpDesc CSqCompiler::_FunctionExpression(const SQObjectPtr& name) {
    SQInteger firstDefault = m_fs->FreeRegister();
    _CreateFunction(name, firstDefault);
    SQInteger idx = static_cast<SQInteger>(m_fs->Proto()->m_functions.size()) - 1;
    // The closure takes the default values before its register is written, so it may reuse theirs.
    m_fs->SetFreeRegister(firstDefault);
    SQInteger t = m_fs->AllocReg();
    m_fs->Emit(OP_CLOSURE, t, firstDefault, 0, idx);
    return _Temp(t, true);
}

void CSqCompiler::_CreateFunction(const SQObjectPtr& name, SQInteger& firstDefault) {
    _Expect('(');
    CSqFuncState* parent = m_fs;
    std::unique_ptr<CSqFuncState> fs = std::make_unique<CSqFuncState>(m_ss, parent);
    CSqFunctionProto* proto = fs->Proto();
    proto->m_name = name;
    proto->m_source = parent->Proto()->m_source;
    fs->m_line = m_prevLine;
    fs->PushLocal(m_ss->String("this"));
    while (m_lex.m_token != ')') {
        if (m_lex.m_token == TK_VARPARAMS) {
            proto->m_varParams = true;
            _Lex();
            if (m_lex.m_token != ')')
                _Error("expected ')'");
            break;
        }
        SQObjectPtr pname = _ExpectIdentifier();
        fs->PushLocal(pname);
        if (m_lex.m_token == '=') {
            // Evaluated where the function is made, in the enclosing function.
            _Lex();
            ExpDesc def = _Expression();
            SQInteger reg = _ToNextReg(def);
            if (proto->m_nDefaults == 0)
                firstDefault = reg;
            ++proto->m_nDefaults;
        } else if (proto->m_nDefaults > 0) {
            _Error("expected '='");
        }
        if (m_lex.m_token == ',')
            _Lex();
        else if (m_lex.m_token != ')')
            _Error("expected ')' or ','");
    }
    _Lex();
    proto->m_nparams = fs->ActiveLocals();
    m_fs = fs.get();
    if (m_lex.m_token == ':') {
        // Explicit free variables: names of the enclosing function captured by value.
        _Lex();
        _Expect('(');
        while (m_lex.m_token != ')') {
            SQObjectPtr vname = _ExpectIdentifier();
            SQInteger reg = parent->FindLocal(vname);
            if (reg < 0)
                _Error("the free variable does not exist");
            proto->m_outers.push_back(SqOuterVar{vname, reg});
            fs->PushLocal(vname);
            if (m_lex.m_token == ',')
                _Lex();
        }
        _Lex();
    }
    _Statement();
    fs->m_line = m_prevLine;
    fs->Emit(OP_RETURN, 0, 0);
    fs->PopLocals(0);
    m_fs = parent;
    parent->Proto()->m_functions.push_back(fs->m_proto);
}

bool CSqCompiler::_ConstantValue(SQObjectPtr& out) {
    bool negative = false;
    if (m_lex.m_token == '-') {
        negative = true;
        _Lex();
    }
    switch (m_lex.m_token) {
    case TK_INTEGER:
        out = negative ? static_cast<SQInteger>(0u - static_cast<SQUnsignedInteger>(m_lex.m_integer))
                       : m_lex.m_integer;
        break;
    case TK_FLOAT:
        out = negative ? -m_lex.m_float : m_lex.m_float;
        break;
    case TK_STRING_LITERAL:
        if (negative)
            return false;
        out = m_ss->String(m_lex.m_string.data(), static_cast<SQInteger>(m_lex.m_string.size()));
        break;
    default:
        return false;
    }
    _Lex();
    return true;
}

// ---- statements ----

void CSqCompiler::_Statements() {
    while (m_lex.m_token != '}' && m_lex.m_token != TK_EOF && m_lex.m_token != TK_DEFAULT &&
           m_lex.m_token != TK_CASE)
        _Statement();
}

void CSqCompiler::_Block() {
    SQInteger locals = m_fs->ActiveLocals();
    _Expect('{');
    _Statements();
    // Text that ends inside a block is reported as the statement still missing there.
    if (m_lex.m_token == TK_EOF)
        _Error("expression expected");
    _Expect('}');
    m_fs->PopLocals(locals);
}

void CSqCompiler::_Statement() {
    CDepthGuard guard(m_depth);
    m_fs->m_line = m_lex.m_tokenLine;
    switch (m_lex.m_token) {
    case ';':
        _Lex();
        break;
    case TK_IF:
        _If();
        break;
    case TK_WHILE:
        _While();
        break;
    case TK_DO:
        _DoWhile();
        break;
    case TK_FOR:
        _For();
        break;
    case TK_FOREACH:
        _Foreach();
        break;
    case TK_SWITCH:
        _Switch();
        break;
    case TK_LOCAL:
        _LocalDeclaration();
        break;
    case TK_RETURN:
    case TK_YIELD:
        _Return(m_lex.m_token == TK_YIELD);
        break;
    case TK_BREAK:
    case TK_CONTINUE:
        _BreakContinue(m_lex.m_token == TK_BREAK);
        break;
    case TK_FUNCTION:
        _FunctionStatement();
        break;
    case TK_CLASS:
        _ClassStatement();
        break;
    case TK_ENUM:
        _Enum();
        break;
    case TK_CONST:
        _Const();
        break;
    case '{':
        _Block();
        break;
    case TK_TRY:
        _Try();
        break;
    case TK_THROW: {
        _Lex();
        ExpDesc e = _Expression();
        SQInteger r = _ToAnyReg(e);
        m_fs->Emit(OP_THROW, r);
        _FreeExp(e);
        _OptionalSemicolon();
        break;
    }
    default: {
        ExpDesc e = _Expression();
        _Drop(e);
        _OptionalSemicolon();
        break;
    }
    }
}

void CSqCompiler::_LocalDeclaration() {
    _Lex();
    if (m_lex.m_token == TK_FUNCTION) {
        _Lex();
        SQObjectPtr name = _ExpectIdentifier();
        SQInteger reg = m_fs->PushLocal(name);
        m_fs->Emit(OP_LOADNULL, reg, 1);
        ExpDesc f = _FunctionExpression(name);
        _ToReg(f, reg);
        return;
    }
    for (;;) {
        SQObjectPtr name = _ExpectIdentifier();
        if (m_lex.m_token == '=') {
            _Lex();
            ExpDesc e = _Expression();
            _ToNextReg(e);
        } else {
            SQInteger r = m_fs->AllocReg();
            m_fs->Emit(OP_LOADNULL, r, 1);
        }
        m_fs->PushLocal(name);
        if (m_lex.m_token != ',')
            break;
        _Lex();
    }
    _OptionalSemicolon();
}

void CSqCompiler::_If() {
    _Lex();
    _Expect('(');
    ExpDesc cond = _CommaExpression();
    _Expect(')');
    SQInteger jf = _JumpIfFalse(cond);
    SQInteger locals = m_fs->ActiveLocals();
    _Statement();
    m_fs->PopLocals(locals);
    if (m_lex.m_token == TK_ELSE) {
        SQInteger jend = m_fs->Emit(OP_JMP);
        m_fs->PatchHere(jf);
        _Lex();
        _Statement();
        m_fs->PopLocals(locals);
        m_fs->PatchHere(jend);
    } else {
        m_fs->PatchHere(jf);
    }
}

void CSqCompiler::_BeginLoop(bool isSwitch) {
    CSqFuncState::Loop loop;
    loop.m_trapDepth = m_fs->m_trapDepth;
    loop.m_isSwitch = isSwitch;
    m_fs->m_loops.push_back(loop);
}

void CSqCompiler::_EndLoop(SQInteger continueTarget, SQInteger breakTarget) {
    CSqFuncState::Loop& loop = m_fs->m_loops.back();
    for (SQInteger pc : loop.m_breaks)
        m_fs->PatchTo(pc, breakTarget);
    for (SQInteger pc : loop.m_continues)
        m_fs->PatchTo(pc, continueTarget);
    m_fs->m_loops.pop_back();
}

void CSqCompiler::_BreakContinue(bool isBreak) {
    _Lex();
    SQInteger i = static_cast<SQInteger>(m_fs->m_loops.size()) - 1;
    if (!isBreak) {
        while (i >= 0 && m_fs->m_loops[i].m_isSwitch)
            --i;
    }
    if (i < 0)
        _Error(isBreak ? "'break' has to be in a loop block" : "'continue' has to be in a loop block");
    CSqFuncState::Loop& loop = m_fs->m_loops[i];
    if (m_fs->m_trapDepth > loop.m_trapDepth)
        m_fs->Emit(OP_POPTRAP, 0, 0, 0, m_fs->m_trapDepth - loop.m_trapDepth);
    SQInteger pc = m_fs->Emit(OP_JMP);
    if (isBreak)
        loop.m_breaks.push_back(pc);
    else
        loop.m_continues.push_back(pc);
    _OptionalSemicolon();
}

void CSqCompiler::_While() {
    _Lex();
    SQInteger start = m_fs->Pc();
    _Expect('(');
    ExpDesc cond = _CommaExpression();
    _Expect(')');
    SQInteger jf = _JumpIfFalse(cond);
    _BeginLoop(false);
    SQInteger locals = m_fs->ActiveLocals();
    _Statement();
    m_fs->PopLocals(locals);
    m_fs->EmitJumpTo(start);
    m_fs->PatchHere(jf);
    _EndLoop(start, m_fs->Pc());
}

void CSqCompiler::_DoWhile() {
    _Lex();
    SQInteger start = m_fs->Pc();
    _BeginLoop(false);
    SQInteger locals = m_fs->ActiveLocals();
    _Statement();
    m_fs->PopLocals(locals);
    _Expect(TK_WHILE);
    SQInteger condPc = m_fs->Pc();
    _Expect('(');
    ExpDesc cond = _CommaExpression();
    _Expect(')');
    SQInteger jf = _JumpIfFalse(cond);
    m_fs->EmitJumpTo(start);
    m_fs->PatchHere(jf);
    _EndLoop(condPc, m_fs->Pc());
}

void CSqCompiler::_CommaExpressions() {
    for (;;) {
        ExpDesc e = _Expression();
        _Drop(e);
        if (m_lex.m_token != ',')
            return;
        _Lex();
    }
}

void CSqCompiler::_For() {
    _Lex();
    SQInteger locals = m_fs->ActiveLocals();
    _Expect('(');
    if (m_lex.m_token == TK_LOCAL) {
        _LocalDeclaration();
    } else {
        if (m_lex.m_token != ';')
            _CommaExpressions();
        _Expect(';');
    }
    SQInteger start = m_fs->Pc();
    SQInteger jf = -1;
    if (m_lex.m_token != ';') {
        ExpDesc cond = _Expression();
        jf = _JumpIfFalse(cond);
    }
    _Expect(';');
    // The step is compiled here but placed after the body.
    SQInteger stepStart = m_fs->Pc();
    if (m_lex.m_token != ')')
        _CommaExpressions();
    _Expect(')');
    CSqFunctionProto* p = m_fs->Proto();
    std::vector<SqInstruction> stepCode(p->m_code.begin() + stepStart, p->m_code.end());
    std::vector<SQInteger> stepLines(p->m_lines.begin() + stepStart, p->m_lines.end());
    p->m_code.resize(stepStart);
    p->m_lines.resize(stepStart);
    _BeginLoop(false);
    SQInteger bodyLocals = m_fs->ActiveLocals();
    _Statement();
    m_fs->PopLocals(bodyLocals);
    SQInteger continuePc = m_fs->Pc();
    p->m_code.insert(p->m_code.end(), stepCode.begin(), stepCode.end());
    p->m_lines.insert(p->m_lines.end(), stepLines.begin(), stepLines.end());
    m_fs->EmitJumpTo(start);
    if (jf >= 0)
        m_fs->PatchHere(jf);
    _EndLoop(continuePc, m_fs->Pc());
    m_fs->PopLocals(locals);
}

void CSqCompiler::_Foreach() {
    _Lex();
    _Expect('(');
    SQObjectPtr keyName, valName = _ExpectIdentifier();
    if (m_lex.m_token == ',') {
        _Lex();
        keyName = valName;
        valName = _ExpectIdentifier();
    }
    _Expect(TK_IN);
    SQInteger locals = m_fs->ActiveLocals();
    ExpDesc container = _Expression();
    _Expect(')');
    _ToNextReg(container);
    SQInteger base = m_fs->PushLocal(m_ss->String("@CONTAINER@"), true);
    SQInteger iter = m_fs->AllocReg();
    m_fs->Emit(OP_LOADNULL, iter, 3);
    m_fs->PushLocal(m_ss->String("@ITERATOR@"), true);
    SQInteger iterLocal = m_fs->ActiveLocals() - 1;
    m_fs->AllocReg();
    m_fs->PushLocal(keyName._type == OT_NULL ? m_ss->String("@INDEX@") : keyName);
    m_fs->AllocReg();
    m_fs->PushLocal(valName);
    // Error reports list the iterator as the newest local, where authors are used to finding it.
    m_fs->ShowLocal(iterLocal);
    SQInteger loop = m_fs->Emit(OP_FOREACH, base);
    SQInteger post = m_fs->Emit(OP_POSTFOREACH, base);
    _BeginLoop(false);
    SQInteger bodyLocals = m_fs->ActiveLocals();
    _Statement();
    m_fs->PopLocals(bodyLocals);
    m_fs->EmitJumpTo(loop);
    m_fs->PatchHere(loop);
    m_fs->PatchHere(post);
    _EndLoop(loop, m_fs->Pc());
    m_fs->PopLocals(locals);
}

void CSqCompiler::_Switch() {
    _Lex();
    _Expect('(');
    ExpDesc e = _CommaExpression();
    _Expect(')');
    _Expect('{');
    SQInteger outerLocals = m_fs->ActiveLocals();
    SQInteger sw = _ToNextReg(e);
    m_fs->PushLocal(m_ss->String("@SWITCH@"), true);
    _BeginLoop(true);
    SQInteger pendingBody = -1; // jump from the end of the previous body into the next body
    SQInteger pendingTest = -1; // jump from a failed test to the next test
    while (m_lex.m_token == TK_CASE) {
        _Lex();
        if (pendingTest >= 0)
            m_fs->PatchHere(pendingTest);
        ExpDesc v = _Expression();
        SQInteger lit = v.m_kind == E_CONST ? m_fs->Literal(v.m_val) : 256;
        if (lit < 256) {
            _Expect(':');
            pendingTest = m_fs->Emit(OP_JCMPK, OP_EQ, sw, lit, 0);
        } else {
            SQInteger vr = _ToAnyReg(v);
            _Expect(':');
            _FreeExp(v);
            pendingTest = m_fs->Emit(OP_JCMP, OP_EQ, sw, vr, 0);
        }
        if (pendingBody >= 0)
            m_fs->PatchHere(pendingBody);
        SQInteger locals = m_fs->ActiveLocals();
        _Statements();
        m_fs->PopLocals(locals);
        pendingBody = m_fs->Emit(OP_JMP);
    }
    if (pendingTest >= 0)
        m_fs->PatchHere(pendingTest);
    if (pendingBody >= 0)
        m_fs->PatchHere(pendingBody);
    if (m_lex.m_token == TK_DEFAULT) {
        _Lex();
        _Expect(':');
        SQInteger locals = m_fs->ActiveLocals();
        _Statements();
        m_fs->PopLocals(locals);
    }
    _Expect('}');
    _EndLoop(0, m_fs->Pc());
    m_fs->PopLocals(outerLocals);
}

void CSqCompiler::_Try() {
    _Lex();
    SQInteger reg = m_fs->FreeRegister();
    SQInteger trap = m_fs->Emit(OP_PUSHTRAP, reg);
    ++m_fs->m_trapDepth;
    _Statement();
    --m_fs->m_trapDepth;
    m_fs->Emit(OP_POPTRAP, 0, 0, 0, 1);
    SQInteger jend = m_fs->Emit(OP_JMP);
    m_fs->PatchHere(trap);
    _Expect(TK_CATCH);
    _Expect('(');
    SQObjectPtr name = _ExpectIdentifier();
    _Expect(')');
    SQInteger locals = m_fs->ActiveLocals();
    m_fs->PushLocal(name);
    _Statement();
    m_fs->PopLocals(locals);
    m_fs->PatchHere(jend);
}

void CSqCompiler::_Return(bool isYield) {
    _Lex();
    if (isYield)
        m_fs->Proto()->m_generator = true;
    SqOpcode op = isYield ? OP_YIELD : OP_RETURN;
    if (_IsEndOfStatement()) {
        m_fs->Emit(op, 0, 0);
    } else {
        ExpDesc e = _Expression();
        SQInteger r = _ToAnyReg(e);
        // A call whose result is returned as it is hands its frame over (not out of a try: the trap would
        // go).
        if (!isYield && m_fs->m_trapDepth == 0 && m_fs->Pc() > 0) {
            SqInstruction& last = m_fs->At(m_fs->Pc() - 1);
            if (last.op == OP_CALL && last.a == r)
                last.op = OP_TAILCALL;
        }
        m_fs->Emit(op, r, 1);
        _FreeExp(e);
    }
    _OptionalSemicolon();
}

ExpDesc CSqCompiler::_SlotTarget(SQObjectPtr& name) {
    // a::b::c (or a.b.c): the object that receives the last name, in a register; this for a plain name.
    ExpDesc obj;
    obj.m_kind = E_LOCAL;
    obj.m_reg = 0;
    bool first = true;
    if (m_lex.m_token == TK_DOUBLE_COLON) {
        _Lex();
        obj = _Temp(m_fs->AllocReg());
        m_fs->Emit(OP_LOADROOT, obj.m_reg);
        first = false;
    }
    name = _ExpectIdentifier();
    while (m_lex.m_token == TK_DOUBLE_COLON || m_lex.m_token == '.') {
        _Lex();
        if (first) {
            obj = _Ident(name);
            first = false;
        } else {
            ExpDesc key = _Const(name);
            _FieldKey(obj, key);
        }
        _ToAnyReg(obj);
        name = _ExpectIdentifier();
    }
    return obj;
}

void CSqCompiler::_FunctionStatement() {
    _Lex();
    SQObjectPtr name;
    ExpDesc target = _SlotTarget(name);
    ExpDesc f = _FunctionExpression(name);
    SQInteger v = _ToAnyReg(f);
    m_fs->Emit(OP_NEWSLOTK, target.m_reg, v, 0, m_fs->Literal(name));
    _FreeExp(f);
    _FreeExp(target);
}

void CSqCompiler::_ClassStatement() {
    _Lex();
    if (m_lex.m_token != TK_IDENTIFIER && m_lex.m_token != TK_DOUBLE_COLON)
        _Error("invalid class name");
    SQObjectPtr name;
    ExpDesc target = _SlotTarget(name);
    ExpDesc cls = _ClassExpression();
    SQInteger v = _ToAnyReg(cls);
    m_fs->Emit(OP_NEWSLOTK, target.m_reg, v, 0, m_fs->Literal(name));
    _FreeExp(cls);
    _FreeExp(target);
}

void CSqCompiler::_Const() {
    _Lex();
    SQObjectPtr name = _ExpectIdentifier();
    _Expect('=');
    SQObjectPtr value;
    if (!_ConstantValue(value))
        _Error("scalar expected : integer,float or string");
    _table(m_ss->m_constTable)->NewSlot(name, value);
    _OptionalSemicolon();
}

void CSqCompiler::_Enum() {
    _Lex();
    SQObjectPtr name = _ExpectIdentifier();
    SQObjectPtr table(OT_TABLE, CSqTable::Create(m_ss));
    _Expect('{');
    SQInteger next = 0;
    while (m_lex.m_token != '}') {
        SQObjectPtr key = _ExpectIdentifier();
        SQObjectPtr value;
        if (m_lex.m_token == '=') {
            _Lex();
            if (!_ConstantValue(value))
                _Error("scalar expected : integer,float or string");
        } else {
            // Only the members without a value advance the counter.
            value = next++;
        }
        _table(table)->NewSlot(key, value);
        if (m_lex.m_token == ',')
            _Lex();
    }
    _Lex();
    _table(m_ss->m_constTable)->NewSlot(name, table);
    if (m_lex.m_token == ';')
        _Lex();
}

SQObjectPtr CSqCompiler::Compile() {
    CSqFuncState fs(m_ss, nullptr);
    m_fs = &fs;
    fs.Proto()->m_name = m_ss->String("main");
    fs.Proto()->m_source = m_ss->String(m_source);
    fs.PushLocal(m_ss->String("this"));
    fs.Proto()->m_varParams = true;
    fs.Proto()->m_nparams = 1;
    _Lex();
    while (m_lex.m_token != TK_EOF) {
        _Statement();
        if (m_lex.m_token == '}')
            _Error("unexpected '}'");
    }
    fs.m_line = m_prevLine;
    fs.Emit(OP_RETURN, 0, 0);
    fs.PopLocals(0);
    m_fs = nullptr;
    return fs.m_proto;
}

} // namespace

bool Compile(CSqVM* v, SQLEXREADFUNC read, SQUserPointer up, const char* sourceName, bool raiseerror,
             SQObjectPtr& outClosure) {
    CSqCompiler compiler(v, read, up, sourceName);
    try {
        SQObjectPtr proto = compiler.Compile();
        CSqClosure* c = new CSqClosure(v->SharedState(), _funcproto(proto));
        outClosure = SQObjectPtr(OT_CLOSURE, c);
        return true;
    } catch (const SqCompileError& e) {
        CSqSharedState* ss = v->SharedState();
        if (raiseerror && ss->m_compilerErrorHandler) {
            ss->m_compilerErrorHandler(v, e.m_message.c_str(), sourceName, compiler.Line(),
                                       compiler.Column());
        }
        v->RaiseErrorObject(ss->String(e.m_message.c_str()));
        return false;
    }
}

} // namespace Squirrel
