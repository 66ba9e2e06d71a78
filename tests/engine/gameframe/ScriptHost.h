// A host that runs a screen script with the script function library as the script scene does (open the
// machine, bind, load, start the entry function, then Update and Draw once a frame), with fake input devices
// and a probe function "Out" that records values by name.
#pragma once

#include "engine/base/input/Keyboard.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/gameframe/GameScript.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "tests/support/FakeMouse.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript::Test {

class FakeKeyboard : public Base::Input::IKeyboard {
public:
    bool Update() override {
        m_Before = m_Now;
        m_Now = m_Next;
        return true;
    }
    bool IsDown(int code) override { return m_Now.count(code) != 0; }
    bool IsPush(int code) override { return IsDown(code) && m_Before.count(code) == 0; }
    bool IsRelease(int code) override { return !IsDown(code) && m_Before.count(code) != 0; }
    int GetState(int) override { return 0; }
    void LockTime(int) override {}
    void LockFrame(int) override {}
    bool IsLock() override { return false; }
    bool IsValid() override { return true; }

    // Held from the next Update on.
    std::set<int> m_Next;

private:
    std::set<int> m_Now, m_Before;
};

using FakeMouse = CorvelTest::FakeMouse;

class ScriptHost {
public:
    explicit ScriptHost(GameBase::CTexturePool* pool) {
        m_Script.SetKeyboard(&m_Keyboard);
        m_Script.SetMouse(&m_Mouse);
        m_Script.SetVirtualKey(&m_VirtualKey);
        m_Script.SetTexturePool(pool);
        m_Script.SetConfigData(&m_Config);
        m_VirtualKey.Bind(Base::Input::GK_OK, &m_Keyboard, 0x0D);
    }

    // Opens the machine, binds, loads the file and calls its entry function; false when the file failed.
    bool Start(const std::string& file, const char* entry = "scene") {
        GameBase::CSquirrel& sq = m_Script.GetSquirrel();
        sq.Open();
        m_Script.RegisterFunctions();
        sq.RegisterMemberFunc<ScriptHost>("Out", &ScriptHost::_Out, this);
        if (m_Bind) {
            m_Bind(sq);
        }
        if (!sq.LoadScript(file)) {
            return false;
        }
        HSQUIRRELVM v = sq.GetVM();
        sq_pushroottable(v);
        sq_pushstring(v, entry, -1);
        if (SQ_SUCCEEDED(sq_get(v, -2))) {
            sq_pushroottable(v);
            sq_call(v, 1, SQFalse, SQTrue);
        }
        return true;
    }
    // One frame of the main loop: input first, then the library.
    void Frame() {
        m_Keyboard.Update();
        m_Mouse.Update();
        m_Script.Update();
    }
    std::string Out(const std::string& name) const {
        const auto found = m_Out.find(name);
        return found != m_Out.end() ? found->second : "<none>";
    }

    // Declared first, so it outlives the library.
    GameLibrary::CConfigData m_Config;
    CGameScript m_Script;
    FakeKeyboard m_Keyboard;
    FakeMouse m_Mouse;
    Base::Input::CVirtualKey m_VirtualKey;
    std::map<std::string, std::string> m_Out;
    // Binds further functions after the library's and "Out".
    std::function<void(GameBase::CSquirrel&)> m_Bind;

private:
    int _Out(GameBase::CSquirrel* sq) {
        HSQUIRRELVM v = sq->GetVM();
        std::string value;
        switch (sq_gettype(v, 3)) {
        case OT_INTEGER:
            value = std::to_string(sq->GetInt(1));
            break;
        case OT_FLOAT:
            value = "f" + std::to_string(sq->GetFloat(1));
            break;
        case OT_BOOL:
            value = sq->GetBool(1) ? "true" : "false";
            break;
        case OT_STRING:
            value = sq->GetString(1);
            break;
        default:
            value = "null";
        }
        m_Out[sq->GetString(0)] = value;
        return 0;
    }
};

} // namespace QuonGameSDK4th::GameFrameWithScript::Test
