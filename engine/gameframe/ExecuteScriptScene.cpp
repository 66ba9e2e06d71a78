// The script scene.
#include "engine/gameframe/ExecuteScriptScene.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/GameFrameWithScript.h"

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {

// Runs one script as a screen: Init passes the frame's devices, settings and textures to the
// script library, opens the machine, binds the functions, loads the file and calls its entry
// function. From then on OnUpdateConfig hands the volume settings on times 10, so 70 becomes 700.
// m_Listening records the registration, so that OnRemove or else the destructor takes it back
// once. The owner has to be set before Init.
constexpr struct {
    int kind;
    int config;
} kSoundKindVolumes[] = {{0, 21}, {1, 22}, {2, 24}};

} // namespace

CExecuteScriptScene::~CExecuteScriptScene() {
    // A scene removed without OnRemove (a list cleared while it was still pending) still stops listening.
    if (m_Listening && GetOwner() != nullptr) {
        GetOwner()->RemoveNotifyUpdateConfig(this);
    }
}

void CExecuteScriptScene::Init() {
    CGameFrameWithScript* frame = GetOwner();
    m_GameScript.SetKeyboard(frame->GetKeyboard());
    m_GameScript.SetMouse(frame->GetMouse());
    m_GameScript.SetVirtualKey(frame->GetVirtualKey());
    m_GameScript.SetConfigData(&frame->GetConfigData());
    m_GameScript.SetTexturePool(&frame->GetTexturePool());
    GameBase::CSquirrel& squirrel = m_GameScript.GetSquirrel();
    squirrel.Open();
    // Both sets of functions are bound between Open and LoadScript, because the file's top level
    // already runs during loading and may call them.
    m_GameScript.RegisterFunctions();
    frame->RegisterFunctions(squirrel);
    squirrel.LoadScript(m_File);
    _CallEntry();
    frame->AddNotifyUpdateConfig(this);
    m_Listening = true;
}

void CExecuteScriptScene::Draw() {
    if (Base::Graphics::Graphics3D::CD3DDevice* device =
            Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice()) {
        device->ClearTarget(0xFF000000);
    }
    m_GameScript.Draw();
}

void CExecuteScriptScene::OnRemove() {
    m_GameScript.GetSquirrel().Close();
    if (m_Listening) {
        GetOwner()->RemoveNotifyUpdateConfig(this);
        m_Listening = false;
    }
}

void CExecuteScriptScene::OnUpdateConfig(const GameLibrary::CConfigData& config) {
    for (const auto& entry : kSoundKindVolumes) {
        m_GameScript.SetSoundKindVolume(entry.kind, config.GetConfigData(entry.config) * 10);
    }
}

void CExecuteScriptScene::_CallEntry() {
    HSQUIRRELVM v = m_GameScript.GetSquirrel().GetVM();
    if (v == nullptr) {
        return;
    }
    sq_pushroottable(v);
    sq_pushstring(v, m_Function.c_str(), -1);
    if (SQ_SUCCEEDED(sq_get(v, -2))) {
        // The root table is pushed again as the function's `this`, which is the one argument
        // counted in sq_call. No return value is kept, and script errors go to the machine's error
        // handler.
        sq_pushroottable(v);
        sq_call(v, 1, SQFalse, SQTrue);
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
