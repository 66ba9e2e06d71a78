// The Squirrel holder.
#include "engine/gamebase/Squirrel.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/gamebase/ScriptPreprocessor.h"
#include "squirrel/include/sqstdaux.h"

#include <cstdarg>
#include <cstdio>

namespace QuonGameSDK4th::GameBase {
namespace {

namespace Aux = Base::Auxiliary;

} // namespace

// Owns one Squirrel virtual machine and the C++ function objects that its scripts can call. Open
// has to succeed before LoadScript or _Register can do anything useful; LoadScript preprocesses,
// compiles and runs a file. A script's call to a registered name arrives in
// SqMemberFuncTrampoline, which finds the object and runs its Call, and there the Get methods read
// arguments and the Push methods leave a result.
bool CSquirrel::Open() {
    Close();
    m_VM = sq_open(1024);
    if (m_VM == nullptr) {
        return false;
    }
    sqstd_seterrorhandlers(m_VM);
    sq_setprintfunc(m_VM, SqPrintHook);
    return true;
}

// The machine goes first, since its closures hold raw pointers to the function objects. Nulling
// m_VM makes a second Close harmless.
void CSquirrel::Close() {
    if (m_VM != nullptr) {
        sq_close(m_VM);
        m_VM = nullptr;
    }
    m_FuncObjs.clear();
}

bool CSquirrel::LoadScript(const std::string& fileName) {
    if (m_VM == nullptr) {
        return false;
    }
    std::vector<std::string> included;
    std::string text;
    if (!Preprocess(fileName, included, text)) {
        return false;
    }
    // Taken before compiling, because sq_call leaves the compiled closure on the stack and
    // restoring this top drops it.
    const SQInteger top = sq_gettop(m_VM);
    // The source name is the top file's, so messages about included text carry that name too, with
    // positions counted in the expanded text.
    if (SQ_FAILED(sq_compilebuffer(m_VM, text.data(), static_cast<SQInteger>(text.size()), fileName.c_str(),
                                   SQTrue))) {
        return false;
    }
    // The root table serves as the script's "this", the single argument counted in the call below.
    sq_pushroottable(m_VM);
    sq_call(m_VM, 1, SQFalse, SQTrue);
    // A top level that suspended itself still owns its frame on the stack.
    if (!IsSuspended()) {
        sq_settop(m_VM, top);
    }
    return true;
}

bool CSquirrel::Preprocess(const std::string& fileName, std::vector<std::string>& included,
                           std::string& out) {
    return PreprocessScript(fileName, included, out);
}

bool CSquirrel::IsSuspended() const {
    return m_VM != nullptr && sq_getvmstate(m_VM) == SQ_VMSTATE_SUSPENDED;
}

// Stack slot 1 holds "this", so argument 0 sits in slot 2, hence n + 2 in all the getters.
bool CSquirrel::GetBool(int n) const {
    SQBool value = SQFalse;
    if (m_VM == nullptr || sq_gettype(m_VM, n + 2) != OT_BOOL || SQ_FAILED(sq_getbool(m_VM, n + 2, &value))) {
        return false;
    }
    return value != SQFalse;
}

int CSquirrel::GetInt(int n) const {
    SQInteger value = 0;
    if (m_VM == nullptr || sq_gettype(m_VM, n + 2) != OT_INTEGER ||
        SQ_FAILED(sq_getinteger(m_VM, n + 2, &value))) {
        return 0;
    }
    return value;
}

// Nothing is converted: an integer 3 passed by a script reads as 0.0 here, and a float reads as 0
// in GetInt.
float CSquirrel::GetFloat(int n) const {
    SQFloat value = 0.0f;
    if (m_VM == nullptr || sq_gettype(m_VM, n + 2) != OT_FLOAT ||
        SQ_FAILED(sq_getfloat(m_VM, n + 2, &value))) {
        return 0.0f;
    }
    return value;
}

// The result is a copy, independent of the script's string, and ends at the first zero byte.
std::string CSquirrel::GetString(int n) const {
    const SQChar* value = nullptr;
    if (m_VM == nullptr || sq_gettype(m_VM, n + 2) != OT_STRING ||
        SQ_FAILED(sq_getstring(m_VM, n + 2, &value)) || value == nullptr) {
        return std::string();
    }
    return value;
}

void CSquirrel::PushBool(bool value) {
    if (m_VM != nullptr) {
        sq_pushbool(m_VM, value ? SQTrue : SQFalse);
    }
}

void CSquirrel::PushInt(int value) {
    if (m_VM != nullptr) {
        sq_pushinteger(m_VM, value);
    }
}

void CSquirrel::PushFloat(float value) {
    if (m_VM != nullptr) {
        sq_pushfloat(m_VM, value);
    }
}

void CSquirrel::PushString(const std::string& value) {
    if (m_VM != nullptr) {
        sq_pushstring(m_VM, value.c_str(), static_cast<SQInteger>(value.size()));
    }
}

// The object's address stays valid when m_FuncObjs grows, because only the owning pointers move.
// The object lives until Close.
void CSquirrel::_Register(const char* name, std::unique_ptr<ISqFuncObj> object) {
    ISqFuncObj* raw = object.get();
    m_FuncObjs.push_back(std::move(object));
    sq_pushroottable(m_VM);
    sq_pushstring(m_VM, name, -1);
    sq_pushuserpointer(m_VM, raw);
    // Takes the user pointer off the stack as the closure's one free variable. The stack is then
    // table, name, closure, which is why the table is at -3 below; sq_newslot removes the upper
    // two and sq_pop the table.
    sq_newclosure(m_VM, SqMemberFuncTrampoline, 1);
    sq_newslot(m_VM, -3, SQFalse);
    sq_pop(m_VM, 1);
}

void SqPrintHook(HSQUIRRELVM, const SQChar* format, ...) {
    if (!Aux::CDebugWindow::IsAlive() || !Aux::CDebugWindow::GetInstance()->IsShown()) {
        return;
    }
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 2047 characters and the closing zero.
    const int written = vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0) {
        return;
    }
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    Aux::WriteLogLine(line);
}

// The machine pushes a native closure's free variables after the arguments. For f(a, b) the slots
// are "this", a, b and the pointer, so the pointer is found at the top.
SQInteger SqMemberFuncTrampoline(HSQUIRRELVM v) {
    const SQInteger top = sq_gettop(v);
    if (sq_gettype(v, top) != OT_USERPOINTER) {
        return sq_throwerror(v, "invalid this pointer");
    }
    SQUserPointer pointer = nullptr;
    if (SQ_FAILED(sq_getuserpointer(v, top, &pointer)) || pointer == nullptr) {
        return sq_throwerror(v, "invalid get this pointer");
    }
    // Call's result is passed on as the native function's own: 1 hands the value on top of the
    // stack to the script, 0 means no value.
    return static_cast<ISqFuncObj*>(pointer)->Call();
}

} // namespace QuonGameSDK4th::GameBase
