// The script-tool link.
#include "engine/base/auxiliary/ScriptToolHelper.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/DebugPrint.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

constexpr const char* kMappingName = "ScriptToolInterfaceShareMapping";
constexpr size_t kBlockSize = 544;
constexpr size_t kRunningOffset = 1;
constexpr size_t kNameOffset = 4;
constexpr size_t kNameSize = 260;
constexpr size_t kCommandKeyOffset = 264;
constexpr size_t kStartedByToolOffset = 268;
constexpr size_t kEndOffset = 269;
constexpr size_t kEndOffset2 = 542;
constexpr uint32_t kLockTimeout = 2000;

} // namespace

bool CScriptToolInterface::Create() {
    return m_FileMapping.Create(kMappingName, kBlockSize);
}

CScriptToolInterfaceClient::~CScriptToolInterfaceClient() {
    if (MapView()) {
        m_Block[kRunningOffset] = 0;
    }
    UnmapView();
    m_FileMapping.Close();
}

bool CScriptToolInterfaceClient::MapView() {
    UnmapView();
    if (!m_FileMapping.IsCreated()) {
        return false;
    }
    m_Block = static_cast<uint8_t*>(m_FileMapping.MapView(kLockTimeout));
    if (!m_Block) {
        ErrorPrint("CScriptToolInterfaceClient::MapView() "
                   "共有メモリのミューテックスを取得できないため読み書きを行いません");
    }
    return m_Block != nullptr;
}

void CScriptToolInterfaceClient::UnmapView() {
    m_FileMapping.UnmapView();
    m_Block = nullptr;
}

std::string CScriptToolInterfaceClient::GetScriptName() {
    if (!m_Block) {
        return {};
    }
    const char* name = reinterpret_cast<const char*>(m_Block + kNameOffset);
    return std::string(name, strnlen(name, kNameSize));
}

void CScriptToolInterfaceClient::SetScriptName(const std::string& name) {
    if (!m_Block) {
        return;
    }
    const size_t length = std::min(name.size(), kNameSize - 1);
    std::memcpy(m_Block + kNameOffset, name.data(), length);
    m_Block[kNameOffset + length] = 0;
}

void CScriptToolInterfaceClient::SetByte(size_t offset, uint8_t value) {
    if (m_Block && offset < kBlockSize) {
        m_Block[offset] = value;
    }
}

void CScriptToolInterfaceClient::SetCommandKey(int32_t key) {
    if (m_Block) {
        std::memcpy(m_Block + kCommandKeyOffset, &key, sizeof(key));
    }
}

CScriptToolHelper* CScriptToolHelper::GetInstance() {
    static CScriptToolHelper instance;
    return &instance;
}

CScriptToolHelper::CScriptToolHelper() {
    m_Client.Create();
    if (m_Client.MapView()) {
        m_Client.SetByte(kRunningOffset, 1);
    }
    m_Client.UnmapView();
}

CScriptToolHelper::~CScriptToolHelper() {
    if (m_ToolMode && m_Client.MapView()) {
        m_Client.SetByte(kEndOffset, 1);
        m_Client.SetByte(kEndOffset2, 1);
    }
    m_Client.UnmapView();
}

void CScriptToolHelper::CheckCommandLine() {
    m_ToolMode = false;
    const AppFrame::CAppInitializer* initializer = AppFrame::CAppInitializer::GetInstance();
    if (!initializer || initializer->GetArgument(1) != "SCRIPT_TOOL_EXECUTE") {
        return;
    }
    if (!m_Client.MapView()) {
        m_Client.UnmapView();
        return;
    }
    m_Client.SetByte(kStartedByToolOffset, 1);
    m_Client.UnmapView();
    m_ToolMode = true;
}

bool CScriptToolHelper::HasScriptArguments() const {
    const AppFrame::CAppInitializer* initializer = AppFrame::CAppInitializer::GetInstance();
    return initializer && initializer->GetArgumentCount() > 2;
}

std::string CScriptToolHelper::GetScriptArgument(size_t n) const {
    const AppFrame::CAppInitializer* initializer = AppFrame::CAppInitializer::GetInstance();
    return initializer ? initializer->GetArgument(n + 2) : std::string();
}

std::string CScriptToolHelper::GetPlayScriptName() {
    if (!m_ToolMode || !m_Client.MapView()) {
        return {};
    }
    std::string name = m_Client.GetScriptName();
    m_Client.UnmapView();
    return name;
}

void CScriptToolHelper::WriteScriptName(const std::string& name) {
    if (m_ToolMode && m_Client.MapView()) {
        m_Client.SetScriptName(name);
    }
    m_Client.UnmapView();
}

void CScriptToolHelper::WriteCommandKey(int32_t key) {
    if (m_ToolMode && m_Client.MapView()) {
        m_Client.SetCommandKey(key);
    }
    m_Client.UnmapView();
}

} // namespace QuonGameSDK4th::Base::Auxiliary
