// The window-change listeners: order of notices and changes to the list during a notice.
#include "game/app/ChangeWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

// Records its notices in a shared log; an optional action runs inside OnAfterChange.
class LogListener : public IChangeWindow {
public:
    LogListener(std::string name, std::vector<std::string>* log) : m_Name(std::move(name)), m_Log(log) {}
    void OnBeforeChange() override { m_Log->push_back(m_Name + ".before"); }
    void OnAfterChange() override {
        m_Log->push_back(m_Name + ".after");
        if (m_DuringAfter) {
            m_DuringAfter();
        }
    }
    void OnChangeEnd() override { m_Log->push_back(m_Name + ".end"); }

    std::function<void()> m_DuringAfter;

private:
    std::string m_Name;
    std::vector<std::string>* m_Log;
};

// The manager is process-wide: every test leaves it as it found it.
class ChangeWindowManagerTest : public testing::Test {
protected:
    void TearDown() override {
        for (LogListener* listener : {&a, &b, &c}) {
            m_Manager->RemoveListener(listener);
            m_Manager->RemoveListener(listener);
        }
    }
    std::vector<std::string> Notices() {
        m_Log.clear();
        m_Manager->NotifyBeforeChange();
        m_Manager->NotifyAfterChange();
        m_Manager->NotifyChangeEnd();
        return m_Log;
    }

    CChangeWindowManager* m_Manager = CChangeWindowManager::GetInstance();
    std::vector<std::string> m_Log;
    LogListener a{"a", &m_Log};
    LogListener b{"b", &m_Log};
    LogListener c{"c", &m_Log};
};

TEST_F(ChangeWindowManagerTest, NoticesGoInOrderOfAdditionAndTwiceAddedListenerOnce) {
    EXPECT_EQ(m_Manager, CChangeWindowManager::GetInstance());
    m_Manager->AddListener(&b);
    m_Manager->AddListener(&a);
    m_Manager->AddListener(&b);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"b.before", "a.before", "b.after", "a.after", "b.end", "a.end"}));
}

TEST_F(ChangeWindowManagerTest, RemovalTakesTheListenerOutAndAnAbsentOneChangesNothing) {
    m_Manager->AddListener(&a);
    m_Manager->AddListener(&b);
    m_Manager->RemoveListener(&c);
    m_Manager->RemoveListener(&a);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"b.before", "b.after", "b.end"}));
    // Added again after removal, it goes to the end.
    m_Manager->AddListener(&a);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"b.before", "a.before", "b.after", "a.after", "b.end", "a.end"}));
}

TEST_F(ChangeWindowManagerTest, AddingAndRemovingDuringANoticeIsIgnored) {
    m_Manager->AddListener(&a);
    m_Manager->AddListener(&b);
    // A rebuilding listener removes and re-adds itself, and adds another: its earlier entry stays.
    a.m_DuringAfter = [&] {
        m_Manager->RemoveListener(&a);
        m_Manager->AddListener(&a);
        m_Manager->AddListener(&c);
        m_Manager->RemoveListener(&b);
    };
    EXPECT_EQ(Notices(), (std::vector<std::string>{"a.before", "b.before", "a.after", "b.after", "a.end", "b.end"}));
    a.m_DuringAfter = nullptr;
    // Once the notices are over, the list changes again.
    m_Manager->RemoveListener(&a);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"b.before", "b.after", "b.end"}));
}

} // namespace
} // namespace CorvelTest
