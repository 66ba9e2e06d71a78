// A display whose modes and switches the test controls.
#pragma once

#include "platform/window/Display.h"

#include <set>
#include <tuple>
#include <vector>

namespace CorvelTest {

class FakeDisplay : public Platform::Window::IDisplay {
public:
    FakeDisplay() { Platform::Window::SetDisplay(this); }
    ~FakeDisplay() override { Platform::Window::SetDisplay(nullptr); }
    FakeDisplay(const FakeDisplay&) = delete;
    FakeDisplay& operator=(const FakeDisplay&) = delete;

    Platform::Window::DisplayMode GetDesktopMode() override { return m_Desktop; }
    int GetDesktopBits() override { return m_Desktop.bits; }
    bool IsModeAvailable(int width, int height, int bits) override {
        return m_Missing.count({width, height, bits}) == 0 && (bits == 16 || bits == 32);
    }
    bool ChangeMode(int width, int height, int bits) override {
        m_Changes.push_back(bits);
        if (!IsModeAvailable(width, height, bits)) {
            return false;
        }
        m_Changed = true;
        return true;
    }
    bool RestoreMode() override {
        m_Changes.push_back(0);
        m_Changed = false;
        return true;
    }

    Platform::Window::DisplayMode m_Desktop{1920, 1080, 32, 60};
    std::set<std::tuple<int, int, int>> m_Missing;
    std::vector<int> m_Changes; // the depth of every change, 0 for each return to the desktop
    bool m_Changed = false;
};

} // namespace CorvelTest
