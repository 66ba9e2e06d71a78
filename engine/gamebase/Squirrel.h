// The Squirrel holder of the script screens: one virtual machine, the source preprocessor that expands
// "#include" and drops comments, member functions bound as native script functions, and typed arguments.
#pragma once

#include "squirrel/include/squirrel.h"

#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {

class CSquirrel;

// One bound native function; Call gives the number of results it pushed (0 or 1).
class ISqFuncObj {
public:
    virtual int Call() = 0;
    virtual ~ISqFuncObj() = default;
};

template <typename T>
class CSqMemberFuncObj : public ISqFuncObj {
public:
    using Member = int (T::*)(CSquirrel* squirrel);

    CSqMemberFuncObj(Member member, CSquirrel* squirrel, T* target)
        : m_Member(member), m_Squirrel(squirrel), m_Target(target) {}
    int Call() override { return (m_Target->*m_Member)(m_Squirrel); }

private:
    Member m_Member;
    CSquirrel* m_Squirrel;
    T* m_Target;
};

// Game thread only. Every getter answers its neutral value (false, 0, 0.0, "") without a machine, for an
// argument that is missing and for one of another type: integers and floats are never converted.
class CSquirrel {
public:
    CSquirrel() = default;
    CSquirrel(const CSquirrel&) = delete;
    CSquirrel& operator=(const CSquirrel&) = delete;
    virtual ~CSquirrel() { Close(); }

    // A machine with a 1024-slot stack, the standard error handlers and SqPrintHook; an open one is closed
    // first.
    bool Open();
    // Closes the machine, then frees every bound function object (also without a machine).
    void Close();
    HSQUIRRELVM GetVM() const { return m_VM; }

    // Preprocesses, compiles and runs the file's top level once. False without a machine, when the file or
    // an include is missing or malformed, or on a compile error (printed by the error handler). An empty text
    // compiles to an empty script.
    bool LoadScript(const std::string& fileName);
    // Appends the expanded text of the file to out. A file already in included adds nothing.
    bool Preprocess(const std::string& fileName, std::vector<std::string>& included, std::string& out);

    bool IsSuspended() const;

    // n counts the script's arguments from 0.
    bool GetBool(int n) const;
    int GetInt(int n) const;
    float GetFloat(int n) const;
    std::string GetString(int n) const;

    void PushBool(bool value);
    void PushInt(int value);
    void PushFloat(float value);
    void PushString(const std::string& value);

    // Binds name in the root table to target->*member, replacing a function of that name; nothing without
    // a machine.
    template <typename T>
    void RegisterMemberFunc(const char* name, typename CSqMemberFuncObj<T>::Member member, T* target) {
        if (m_VM != nullptr) {
            _Register(name, std::make_unique<CSqMemberFuncObj<T>>(member, this, target));
        }
    }
    size_t GetFuncObjCount() const { return m_FuncObjs.size(); }

private:
    void _Register(const char* name, std::unique_ptr<ISqFuncObj> object);

    HSQUIRRELVM m_VM = nullptr;
    std::vector<std::unique_ptr<ISqFuncObj>> m_FuncObjs;
};

// The machine's print function: written to the debug log only while the debug window is shown.
void SqPrintHook(HSQUIRRELVM v, const SQChar* format, ...);
// The body of every bound closure: its one free variable is the ISqFuncObj.
SQInteger SqMemberFuncTrampoline(HSQUIRRELVM v);

} // namespace QuonGameSDK4th::GameBase
