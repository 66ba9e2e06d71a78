// The sound devices of the windows and their registry.
#include "engine/base/sound/DirectSoundManager.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/sound/WaveSoundDS.h"
#include "engine/base/thread/ComInitialize.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Sound {

namespace Audio = Platform::Audio;
using Auxiliary::ErrorPrint;

namespace {

// The hardware setting is on only for a driver that mixes enough 16-bit stereo voices itself.
bool MixesInHardware(const DSCAPS& caps) {
    const uint32_t wanted = Audio::CapsFlags::Secondary16Bit | Audio::CapsFlags::SecondaryStereo;
    return (caps.dwFlags & wanted) == wanted && caps.dwMaxHwMixingAllBuffers > 16;
}

} // namespace

CDirectSound::CDirectSound(HWND window) : m_HWnd(window) {}

CDirectSound::~CDirectSound() {
    _Release();
}

bool CDirectSound::_Initialize() {
    if (!Thread::CoInitializeThread()) {
        return false;
    }
    m_ComInitialized = true;
    if (Audio::CreateSoundDevice(&m_DirectSound) != Audio::Result::Ok) {
        ErrorPrint("CDirectSound::_Initialize() CoCreateInstanceに失敗しました");
        _Release();
        return false;
    }
    if (m_DirectSound->Initialize(nullptr) != Audio::Result::Ok) {
        ErrorPrint("CDirectSound::_Initialize() Initializeに失敗しました");
        m_DirectSound->Release();
        m_DirectSound = nullptr;
        _Release();
        return false;
    }
    m_Caps = DSCAPS();
    m_Caps.dwSize = Audio::kDeviceCapsSize;
    if (m_DirectSound->GetCaps(&m_Caps) != Audio::Result::Ok) {
        m_Caps = DSCAPS();
    }
    CDirectSoundConfig::_GetInnerConfig()->hardware = MixesInHardware(m_Caps);

    if (m_DirectSound->SetCooperativeLevel(m_HWnd, Audio::CooperativeLevel::Priority) == Audio::Result::Ok) {
        if (_CreatePrimaryBuffer()) {
            m_Initialized = true;
            return true;
        }
        ErrorPrint("CDirectSound::_Initialize() PrimaryBuffer作成に失敗しました");
    } else {
        ErrorPrint("CDirectSound::_Initialize() SetCooperativeLevel(DSSCL_PRIORITY)に失敗しました");
    }
    if (m_DirectSound->SetCooperativeLevel(m_HWnd, Audio::CooperativeLevel::Normal) == Audio::Result::Ok) {
        m_Initialized = true;
        return true;
    }
    ErrorPrint("CDirectSound::_Initialize() SetCooperativeLevel(DSSCL_NORMAL)に失敗しました");
    _Release();
    return false;
}

bool CDirectSound::_CreatePrimaryBuffer() {
    _ReleasePrimaryBuffer();
    WAVEFORMATEX format;
    format.wFormatTag = Audio::kFormatPcm;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = 176400;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = sizeof(WAVEFORMATEX);
    m_PrimaryBuffer = new CDirectSoundPrimaryBuffer(this);
    if (!m_PrimaryBuffer->CreatePrimary(&format)) {
        _ReleasePrimaryBuffer();
        return false;
    }
    if (m_PrimaryBuffer->Play(true) != 1) {
        ErrorPrint("CDirectSound::_CreatePrimaryBuffer() プライマリバッファ再生失敗");
    }
    return true;
}

void CDirectSound::_ReleasePrimaryBuffer() {
    if (m_PrimaryBuffer != nullptr) {
        m_PrimaryBuffer->Stop();
        m_PrimaryBuffer->Release();
        delete m_PrimaryBuffer;
        m_PrimaryBuffer = nullptr;
    }
}

void CDirectSound::_Release() {
    _ReleasePrimaryBuffer();
    if (m_DirectSound != nullptr) {
        m_DirectSound->SetCooperativeLevel(m_HWnd, Audio::CooperativeLevel::Normal);
        m_DirectSound->Release();
        m_DirectSound = nullptr;
    }
    m_Initialized = false;
    if (m_ComInitialized) {
        m_ComInitialized = false;
        Thread::CoUninitializeThread();
    }
}

CDirectSoundManager* CDirectSoundManager::GetInstance() {
    static CDirectSoundManager instance;
    return &instance;
}

bool CDirectSoundManager::Initialize(HWND window) {
    return GetInstance()->Add(window);
}

CDirectSound* CDirectSoundManager::Find(HWND window) {
    return GetInstance()->Get(window);
}

void CDirectSoundManager::Release(HWND window) {
    GetInstance()->Remove(window);
}

CDirectSoundManager::~CDirectSoundManager() {
    if (!m_Devices.empty()) {
        ErrorPrint("CDirectSoundManager::~CDirectSoundManager() DirectSoundが解放されずにいるものがあります");
        for (CDirectSound* device : m_Devices) {
            delete device;
        }
    }
}

bool CDirectSoundManager::Add(HWND window) {
    Thread::CCriticalLock lock(&m_Section);
    if (Get(window) != nullptr) {
        ErrorPrint("CDirectSoundManager::Initialize() hWndにDirectSoundが複数作成されようとしました");
        return false;
    }
    auto* device = new CDirectSound(window);
    if (!device->_Initialize()) {
        ErrorPrint("CDirectSound::CDirectSound() DirectSound作成に失敗しました");
    }
    if (device->GetDirectSound() == nullptr) {
        delete device;
        return false;
    }
    m_Devices.push_back(device);
    return true;
}

CDirectSound* CDirectSoundManager::Get(HWND window) {
    Thread::CCriticalLock lock(&m_Section);
    for (CDirectSound* device : m_Devices) {
        if (device->GetHWnd() == window) {
            return device;
        }
    }
    return nullptr;
}

void CDirectSoundManager::Remove(HWND window) {
    Thread::CCriticalLock lock(&m_Section);
    const auto found = std::find_if(m_Devices.begin(), m_Devices.end(),
                                    [window](CDirectSound* device) { return device->GetHWnd() == window; });
    if (found == m_Devices.end()) {
        return;
    }
    CDirectSound* device = *found;
    CWaveSoundDSManager::GetInstance()->ReleaseDevice(device);
    delete device;
    m_Devices.erase(std::find(m_Devices.begin(), m_Devices.end(), device));
}

} // namespace QuonGameSDK4th::Base::Sound
