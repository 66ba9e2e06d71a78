// The Squirrel holder and its preprocessor.
#include "engine/gamebase/Squirrel.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/File.h"
#include "platform/fs/PathMapping.h"
#include "squirrel/include/sqstdaux.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace QuonGameSDK4th::GameBase {
namespace {

namespace Aux = Base::Auxiliary;

bool IsLead(unsigned char byte) {
    return Aux::IsSJISLeadByte(byte);
}

// The whole file through the archive-aware layer; false when it cannot be opened or read.
bool ReadWhole(const std::string& path, std::string& text) {
    Base::File::CFile file;
    if (file.Load(path) != 1) {
        return false;
    }
    const uint32_t size = file.GetSize();
    if (size > Base::File::kMaxWholeSize) {
        return false;
    }
    text.resize(size);
    const bool ok = size == 0 || file.Read(text.data(), 1, size) == size;
    file.Close();
    return ok;
}

} // namespace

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
    const SQInteger top = sq_gettop(m_VM);
    if (SQ_FAILED(sq_compilebuffer(m_VM, text.data(), static_cast<SQInteger>(text.size()), fileName.c_str(),
                                   SQTrue))) {
        return false;
    }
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
    // The system's resolution removes "." and ".." from absolute names too, so a file reached by two
    // spellings is still included once.
    const std::string path = Platform::Fs::GetFullPathName(Aux::CollapseBackslashes(fileName));
    if (path.empty()) {
        Aux::ErrorPrint("CSquirrel::Preprocess: no full path for %s", fileName.c_str());
        return false;
    }
    if (std::find(included.begin(), included.end(), path) != included.end()) {
        return true;
    }
    included.push_back(path);
    std::string text;
    if (!ReadWhole(path, text)) {
        Aux::ErrorPrint("CSquirrel::Preprocess: cannot read %s", path.c_str());
        return false;
    }
    const size_t n = text.size();
    auto at = [&](size_t k) -> unsigned char { return k < n ? static_cast<unsigned char>(text[k]) : 0; };
    // Steps over one character inside a comment or a name: a lead byte takes its trail byte along.
    auto step = [&](size_t k) { return IsLead(at(k)) ? k + 2 : k + 1; };
    size_t i = 0;
    while (i < n) {
        const unsigned char c = at(i);
        const unsigned char d = at(i + 1);
        if (IsLead(c)) {
            out.append(text, i, std::min<size_t>(2, n - i));
            i += 2;
        } else if (c == '/' && d == '/') {
            i += 2;
            while (i < n && at(i) != '\n') {
                i = step(i);
            }
            ++i;
        } else if (c == '/' && d == '*') {
            // The search starts at the opening slash itself, so "/*/" closes at once.
            size_t k = i;
            while (k < n && !(at(k) == '*' && at(k + 1) == '/')) {
                k = step(k);
            }
            i = k + 2;
        } else if (c == '#' && text.compare(i + 1, 7, "include") == 0 && i + 8 < n) {
            const size_t open = text.find_first_of("\"<", i + 8);
            size_t close = open;
            if (open != std::string::npos) {
                close = open + 1;
                while (close < n && at(close) != '"' && at(close) != '>') {
                    close = step(close);
                }
            }
            if (open == std::string::npos || close >= n) {
                Aux::ErrorPrint("CSquirrel::Preprocess: malformed #include in %s", path.c_str());
                return false;
            }
            const std::string name = text.substr(open + 1, close - open - 1);
            std::string target = name;
            if (!Aux::IsAbsolutePath(name)) {
                std::string folder, ignored;
                Aux::SplitDirectory(path, &folder, &ignored);
                target = folder + "\\" + name;
            }
            if (!Preprocess(target, included, out)) {
                Aux::ErrorPrint("CSquirrel::Preprocess: include of %s failed in %s", name.c_str(),
                                path.c_str());
                return false;
            }
            i = close + 2;
        } else if (c == '#') {
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
            ++i;
        }
    }
    return true;
}

bool CSquirrel::IsSuspended() const {
    return m_VM != nullptr && sq_getvmstate(m_VM) == SQ_VMSTATE_SUSPENDED;
}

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

float CSquirrel::GetFloat(int n) const {
    SQFloat value = 0.0f;
    if (m_VM == nullptr || sq_gettype(m_VM, n + 2) != OT_FLOAT ||
        SQ_FAILED(sq_getfloat(m_VM, n + 2, &value))) {
        return 0.0f;
    }
    return value;
}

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

void CSquirrel::_Register(const char* name, std::unique_ptr<ISqFuncObj> object) {
    ISqFuncObj* raw = object.get();
    m_FuncObjs.push_back(std::move(object));
    sq_pushroottable(m_VM);
    sq_pushstring(m_VM, name, -1);
    sq_pushuserpointer(m_VM, raw);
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

SQInteger SqMemberFuncTrampoline(HSQUIRRELVM v) {
    const SQInteger top = sq_gettop(v);
    if (sq_gettype(v, top) != OT_USERPOINTER) {
        return sq_throwerror(v, "invalid this pointer");
    }
    SQUserPointer pointer = nullptr;
    if (SQ_FAILED(sq_getuserpointer(v, top, &pointer)) || pointer == nullptr) {
        return sq_throwerror(v, "invalid get this pointer");
    }
    return static_cast<ISqFuncObj*>(pointer)->Call();
}

} // namespace QuonGameSDK4th::GameBase
