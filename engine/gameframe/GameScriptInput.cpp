// The script functions of keyboard, mouse and game keys, random numbers, the sine table, counters and the
// message box.
#include "engine/gameframe/GameScriptInput.h"

#include "engine/base/appframe/AppManager.h"
#include "engine/base/input/Keyboard.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/math/Random.h"
#include "engine/base/math/SinTable.h"
#include "engine/gameframe/GameScript.h"
#include "platform/window/Constants.h"
#include "platform/window/MessageBox.h"

#include <algorithm>
#include <array>
#include <memory>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Answers script calls about keys and the mouse, and gives scripts random numbers, sines, counters
// and message boxes. Arguments are read from sq by index, an answer is pushed, and the return
// value says how many results were pushed. Key names become codes through two tables before a
// device is asked. A missing device reads as nothing pressed, position 0 and no guard. Counters
// live in m_Counters under ids chosen by the script and must be created before they are set or
// read, while one random generator serves the whole program.
struct KeyName {
    std::string_view name;
    int code;
};

// Digits and letters use their character as the code, so VK_A is 0x41. The search compares names,
// so the order of the rows has no effect as long as each name occurs once.
constexpr KeyName kKeyboardNames[] = {
    {"VK_LBUTTON", 0x01},
    {"VK_RBUTTON", 0x02},
    {"VK_CANCEL", 0x03},
    {"VK_MBUTTON", 0x04},
    {"VK_BACK", 0x08},
    {"VK_TAB", 0x09},
    {"VK_CLEAR", 0x0C},
    {"VK_RETURN", 0x0D},
    {"VK_SHIFT", 0x10},
    {"VK_CONTROL", 0x11},
    {"VK_MENU", 0x12},
    {"VK_PAUSE", 0x13},
    {"VK_CAPITAL", 0x14},
    {"VK_KANA", 0x15},
    {"VK_JUNJA", 0x17},
    {"VK_FINAL", 0x18},
    {"VK_KANJI", 0x19},
    {"VK_ESCAPE", 0x1B},
    {"VK_CONVERT", 0x1C},
    {"VK_NONCONVERT", 0x1D},
    {"VK_ACCEPT", 0x1E},
    {"VK_MODECHANGE", 0x1F},
    {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21},
    {"VK_NEXT", 0x22},
    {"VK_END", 0x23},
    {"VK_HOME", 0x24},
    {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},
    {"VK_RIGHT", 0x27},
    {"VK_DOWN", 0x28},
    {"VK_SELECT", 0x29},
    {"VK_PRINT", 0x2A},
    {"VK_EXECUTE", 0x2B},
    {"VK_SNAPSHOT", 0x2C},
    {"VK_INSERT", 0x2D},
    {"VK_DELETE", 0x2E},
    {"VK_HELP", 0x2F},
    {"VK_0", '0'},
    {"VK_1", '1'},
    {"VK_2", '2'},
    {"VK_3", '3'},
    {"VK_4", '4'},
    {"VK_5", '5'},
    {"VK_6", '6'},
    {"VK_7", '7'},
    {"VK_8", '8'},
    {"VK_9", '9'},
    {"VK_A", 'A'},
    {"VK_B", 'B'},
    {"VK_C", 'C'},
    {"VK_D", 'D'},
    {"VK_E", 'E'},
    {"VK_F", 'F'},
    {"VK_G", 'G'},
    {"VK_H", 'H'},
    {"VK_I", 'I'},
    {"VK_J", 'J'},
    {"VK_K", 'K'},
    {"VK_L", 'L'},
    {"VK_M", 'M'},
    {"VK_N", 'N'},
    {"VK_O", 'O'},
    {"VK_P", 'P'},
    {"VK_Q", 'Q'},
    {"VK_R", 'R'},
    {"VK_S", 'S'},
    {"VK_T", 'T'},
    {"VK_U", 'U'},
    {"VK_V", 'V'},
    {"VK_W", 'W'},
    {"VK_X", 'X'},
    {"VK_Y", 'Y'},
    {"VK_Z", 'Z'},
    {"VK_LWIN", 0x5B},
    {"VK_RWIN", 0x5C},
    {"VK_APPS", 0x5D},
    {"VK_SLEEP", 0x5F},
    {"VK_NUMPAD0", 0x60},
    {"VK_NUMPAD1", 0x61},
    {"VK_NUMPAD2", 0x62},
    {"VK_NUMPAD3", 0x63},
    {"VK_NUMPAD4", 0x64},
    {"VK_NUMPAD5", 0x65},
    {"VK_NUMPAD6", 0x66},
    {"VK_NUMPAD7", 0x67},
    {"VK_NUMPAD8", 0x68},
    {"VK_NUMPAD9", 0x69},
    {"VK_MULTIPLY", 0x6A},
    {"VK_ADD", 0x6B},
    {"VK_SEPARATOR", 0x6C},
    {"VK_SUBTRACT", 0x6D},
    {"VK_DECIMAL", 0x6E},
    {"VK_DIVIDE", 0x6F},
    {"VK_F1", 0x70},
    {"VK_F2", 0x71},
    {"VK_F3", 0x72},
    {"VK_F4", 0x73},
    {"VK_F5", 0x74},
    {"VK_F6", 0x75},
    {"VK_F7", 0x76},
    {"VK_F8", 0x77},
    {"VK_F9", 0x78},
    {"VK_F10", 0x79},
    {"VK_F11", 0x7A},
    {"VK_F12", 0x7B},
    {"VK_F13", 0x7C},
    {"VK_F14", 0x7D},
    {"VK_F15", 0x7E},
    {"VK_F16", 0x7F},
    {"VK_F17", 0x80},
    {"VK_F18", 0x81},
    {"VK_F19", 0x82},
    {"VK_F20", 0x83},
    {"VK_F21", 0x84},
    {"VK_F22", 0x85},
    {"VK_F23", 0x86},
    {"VK_F24", 0x87},
    {"VK_NUMLOCK", 0x90},
    {"VK_SCROLL", 0x91},
    {"VK_LSHIFT", 0xA0},
    {"VK_RSHIFT", 0xA1},
    {"VK_LCONTROL", 0xA2},
    {"VK_RCONTROL", 0xA3},
    {"VK_LMENU", 0xA4},
    {"VK_RMENU", 0xA5},
    {"VK_OEM_1", 0xBA},
    {"VK_OEM_PLUS", 0xBB},
    {"VK_OEM_COMMA", 0xBC},
    {"VK_OEM_MINUS", 0xBD},
    {"VK_OEM_PERIOD", 0xBE},
    {"VK_OEM_2", 0xBF},
    {"VK_OEM_3", 0xC0},
    {"VK_OEM_4", 0xDB},
    {"VK_OEM_5", 0xDC},
    {"VK_OEM_6", 0xDD},
    {"VK_OEM_7", 0xDE},
    {"VK_OEM_8", 0xDF},
    {"VK_OEM_AX", 0xE1},
    {"VK_OEM_102", 0xE2},
    {"VK_ICO_HELP", 0xE3},
    {"VK_ICO_00", 0xE4},
    {"VK_PROCESSKEY", 0xE5},
    {"VK_ICO_CLEAR", 0xE6},
    {"VK_OEM_RESET", 0xE9},
    {"VK_OEM_JUMP", 0xEA},
    {"VK_OEM_PA1", 0xEB},
    {"VK_OEM_PA2", 0xEC},
    {"VK_OEM_PA3", 0xED},
    {"VK_OEM_WSCTRL", 0xEE},
    {"VK_OEM_CUSEL", 0xEF},
    {"VK_OEM_ATTN", 0xF0},
    {"VK_OEM_FINISH", 0xF1},
    {"VK_OEM_COPY", 0xF2},
    {"VK_OEM_AUTO", 0xF3},
    {"VK_OEM_ENLW", 0xF4},
    {"VK_OEM_BACKTAB", 0xF5},
    {"VK_ATTN", 0xF6},
    {"VK_CRSEL", 0xF7},
    {"VK_EXSEL", 0xF8},
    {"VK_EREOF", 0xF9},
    {"VK_PLAY", 0xFA},
    {"VK_ZOOM", 0xFB},
    {"VK_NONAME", 0xFC},
    {"VK_PA1", 0xFD},
    {"VK_OEM_CLEAR", 0xFE},
};
// Stops the build when a row is lost or added by accident; a deliberate change to the table must
// change this number too.
static_assert(std::size(kKeyboardNames) == 166);

// The code comes from the row, not from its place: GK_SKIP stands third but has code 4. Rows may
// move, but the codes must stay those m_VirtualKey is asked with.
constexpr KeyName kGameKeyNames[] = {
    {"GK_OK", 0}, {"GK_NO", 1}, {"GK_SKIP", 4}, {"GK_PAGEUP", 2}, {"GK_PAGEDOWN", 3},
};

// Searches from the top for an exact, case-sensitive match and gives 0 when there is none. N is
// deduced from the array, so one function serves both tables whatever their length.
template <size_t N>
int Lookup(const KeyName (&table)[N], std::string_view name) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [&](const KeyName& row) { return row.name == name; });
    return found != std::end(table) ? found->code : 0;
}

// Returns a reference to the one static pointer, so that resetting it and filling it act on the
// same generator. It starts out null.
std::unique_ptr<Base::Math::CRandom>& ScriptRandom() {
    static std::unique_ptr<Base::Math::CRandom> random;
    return random;
}

} // namespace

// No row of the keyboard table has code 0, so 0 here means the name is unknown.
int GetScriptKeyCode(std::string_view name) {
    return Lookup(kKeyboardNames, name);
}

// Here 0 is also the code of GK_OK, so the result alone does not tell an unknown name from that
// key.
int GetScriptGameKey(std::string_view name) {
    return Lookup(kGameKeyNames, name);
}

// Only drops the generator; the next _GetRandom makes a new one. Calling it when there is none
// does nothing.
void ResetScriptRandom() {
    ScriptRandom().reset();
}

// The mode in argument 1 picks the question: 0 for IsDown, 1 for IsPush, 2 for IsRelease. Another
// mode, or no keyboard, still pushes false, so the script gets an answer in every case.
int CGameScript::_IsPushKey(CSquirrel* sq) {
    const int code = GetScriptKeyCode(sq->GetString(0));
    const int mode = sq->GetInt(1);
    bool result = false;
    if (m_Keyboard != nullptr) {
        result = mode == 0   ? m_Keyboard->IsDown(code)
                 : mode == 1 ? m_Keyboard->IsPush(code)
                 : mode == 2 ? m_Keyboard->IsRelease(code)
                             : false;
    }
    sq->PushBool(result);
    return 1;
}

// Takes the same modes as _IsPushKey, but the name goes through the game key table and the
// question to m_VirtualKey.
int CGameScript::_IsPushGameKey(CSquirrel* sq) {
    const int key = GetScriptGameKey(sq->GetString(0));
    const int mode = sq->GetInt(1);
    bool result = false;
    if (m_VirtualKey != nullptr) {
        result = mode == 0   ? m_VirtualKey->IsDown(key)
                 : mode == 1 ? m_VirtualKey->IsPush(key)
                 : mode == 2 ? m_VirtualKey->IsRelease(key)
                             : false;
    }
    sq->PushBool(result);
    return 1;
}

// Shared by the three button functions below, which pass 0 for left, 1 for right and 2 for middle.
// The mode is argument 0 here, since there is no key name before it.
int CGameScript::_PushMouseButton(CSquirrel* sq, int button) {
    const int mode = sq->GetInt(0);
    bool result = false;
    if (m_Mouse != nullptr) {
        // Folds mode and button into one number, three buttons to a mode: mode 1 with the middle
        // button is 1 * 3 + 2 = 5, IsMiddlePush. This works only while button stays within 0 to 2;
        // a mode outside 0 to 2 lands in the default and answers false.
        switch (mode * 3 + button) {
        case 0:
            result = m_Mouse->IsLeftDown();
            break;
        case 1:
            result = m_Mouse->IsRightDown();
            break;
        case 2:
            result = m_Mouse->IsMiddleDown();
            break;
        case 3:
            result = m_Mouse->IsLeftPush();
            break;
        case 4:
            result = m_Mouse->IsRightPush();
            break;
        case 5:
            result = m_Mouse->IsMiddlePush();
            break;
        case 6:
            result = m_Mouse->IsLeftRelease();
            break;
        case 7:
            result = m_Mouse->IsRightRelease();
            break;
        case 8:
            result = m_Mouse->IsMiddleRelease();
            break;
        default:
            break;
        }
    }
    sq->PushBool(result);
    return 1;
}

int CGameScript::_IsPushLButton(CSquirrel* sq) {
    return _PushMouseButton(sq, 0);
}

int CGameScript::_IsPushRButton(CSquirrel* sq) {
    return _PushMouseButton(sq, 1);
}

int CGameScript::_IsPushMButton(CSquirrel* sq) {
    return _PushMouseButton(sq, 2);
}

// Without a mouse the answer is 0, which a script cannot tell from a pointer at the edge.
int CGameScript::_GetMousePosX(CSquirrel* sq) {
    sq->PushInt(m_Mouse != nullptr ? m_Mouse->GetPos().x : 0);
    return 1;
}

int CGameScript::_GetMousePosY(CSquirrel* sq) {
    sq->PushInt(m_Mouse != nullptr ? m_Mouse->GetPos().y : 0);
    return 1;
}

int CGameScript::_SetGuardMouse(CSquirrel* sq) {
    if (m_Mouse != nullptr) {
        m_Mouse->LockFrame(sq->GetInt(0));
    }
    return 0;
}

int CGameScript::_IsGuardMouse(CSquirrel* sq) {
    sq->PushBool(m_Mouse != nullptr && m_Mouse->IsLock());
    return 1;
}

int CGameScript::_GetRandom(CSquirrel* sq) {
    std::unique_ptr<Base::Math::CRandom>& random = ScriptRandom();
    // Made on first use, and again on the first call after ResetScriptRandom.
    if (!random) {
        random = std::make_unique<Base::Math::CRandom>();
    }
    // The argument turns unsigned on its way in, so -1 is passed as 4294967295; the result is
    // turned back into an int for the script.
    sq->PushInt(static_cast<int>(random->GetRand(static_cast<uint32_t>(sq->GetInt(0)))));
    return 1;
}

int CGameScript::_GetSin(CSquirrel* sq) {
    // The mask wraps the angle into the range 0 to 511, negative ones included: 513 becomes 1 and
    // -1 becomes 511.
    const uint32_t angle = static_cast<uint32_t>(sq->GetInt(0)) & 511;
    // The table value is fixed point with 65536 standing for 1.0, so an entry of 32768 reaches the
    // script as 0.5.
    sq->PushFloat(static_cast<float>(Base::Math::CSinTable::Get(angle)) * (1.0f / 65536.0f));
    return 1;
}

// The angle goes on without a mask, so any wrapping is left to FixedCos, which already gives a
// value fit for PushFloat.
int CGameScript::_GetCos(CSquirrel* sq) {
    sq->PushFloat(Base::Math::FixedCos(static_cast<uint32_t>(sq->GetInt(0))));
    return 1;
}

// Gives null for an unknown id. The entry keeps ownership, so the pointer must not be held beyond
// a call that creates or releases a counter with that id.
Base::Math::ICounter* CGameScript::_FindCounter(int32_t id) {
    const auto found =
        std::find_if(m_Counters.begin(), m_Counters.end(), [&](const CounterEntry& e) { return e.id == id; });
    return found != m_Counters.end() ? found->counter.get() : nullptr;
}

// Argument 1 picks the curve: 0 linear, 1 quadratic, 2 logarithmic, 3 sine. The new counter has no
// range yet; _SetCounter supplies it.
int CGameScript::_CreateCounter(CSquirrel* sq) {
    const int32_t id = sq->GetInt(0);
    std::unique_ptr<Base::Math::ICounter> counter;
    switch (sq->GetInt(1)) {
    case 0:
        counter = std::make_unique<Base::Math::CLinearCounter>();
        break;
    case 1:
        counter = std::make_unique<Base::Math::CQuadraticCounter>();
        break;
    case 2:
        counter = std::make_unique<Base::Math::CLogCounter>();
        break;
    case 3:
        counter = std::make_unique<Base::Math::CSinCounter>();
        break;
    default:
        // Leaves before the list is touched, so an unknown kind keeps a counter already stored
        // under this id.
        sq->PushBool(false);
        return 1;
    }
    // Removing the old entry first keeps ids unique, which lets _FindCounter and _ReleaseCounter
    // stop at the first match.
    std::erase_if(m_Counters, [&](const CounterEntry& e) { return e.id == id; });
    m_Counters.push_back(CounterEntry{id, std::move(counter)});
    sq->PushBool(true);
    return 1;
}

int CGameScript::_ReleaseCounter(CSquirrel* sq) {
    const int32_t id = sq->GetInt(0);
    const auto found =
        std::find_if(m_Counters.begin(), m_Counters.end(), [&](const CounterEntry& e) { return e.id == id; });
    if (found != m_Counters.end()) {
        m_Counters.erase(found);
    }
    return 0;
}

// Arguments 1 and 2 are passed on as the two ends and argument 3 becomes the step count. An
// unknown id is ignored.
int CGameScript::_SetCounter(CSquirrel* sq) {
    if (Base::Math::ICounter* counter = _FindCounter(sq->GetInt(0))) {
        // The script counts values, the counter steps between them; the sign picks a reversed curve.
        int32_t steps = sq->GetInt(3);
        // Moves the count one towards zero: 10 values have 9 steps between them, and -10 becomes
        // -9 with its sign kept. Counts of 1, 0 and -1 pass unchanged, so a count of 1 does not
        // turn into 0.
        if (steps > 1) {
            --steps;
        } else if (steps < -1) {
            ++steps;
        }
        counter->Set(sq->GetInt(1), sq->GetInt(2), steps);
    }
    return 0;
}

int CGameScript::_GetCounterValue(CSquirrel* sq) {
    int value = 0;
    if (Base::Math::ICounter* counter = _FindCounter(sq->GetInt(0))) {
        // Reading moves the counter: the step has to be set before GetValue, and it stays set
        // afterwards. An unknown id skips both and answers 0.
        counter->SetStep(sq->GetInt(1));
        value = counter->GetValue();
    }
    sq->PushInt(value);
    return 1;
}

// Argument 2 chooses the buttons and argument 3 the icon. The answer is true for a plain OK box
// and, for a yes/no box, true only when Yes was chosen.
int CGameScript::_MessageBox(CSquirrel* sq) {
    namespace Window = Platform::Window;
    const std::string text = sq->GetString(0);
    const std::string caption = sq->GetString(1);
    const int buttons = sq->GetInt(2);
    const int icon = sq->GetInt(3);
    // Any icon number other than 1 or 2 adds no flag, so the box has no icon.
    const uint32_t iconFlag = icon == 1 ? Window::MB_ICONINFORMATION : icon == 2 ? Window::MB_ICONERROR : 0;
    bool result = false;
    // Other button numbers show no box at all and answer false.
    if (buttons == 0) {
        Window::MessageBox(Base::AppFrame::CAppManager::GetHWnd(), text, caption, Window::MB_OK | iconFlag);
        result = true;
    } else if (buttons == 1) {
        result = Window::MessageBox(Base::AppFrame::CAppManager::GetHWnd(), text, caption,
                                    Window::MB_YESNO | iconFlag) == Window::IDYES;
    }
    sq->PushBool(result);
    return 1;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
