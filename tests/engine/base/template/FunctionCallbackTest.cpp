// Callable objects and their shared handle.
#include "engine/base/template/FunctionCallback.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::Base::Template {
namespace {

// Polymorphic like the engine's callback targets.
class CTarget {
public:
    virtual ~CTarget() = default;
    void Hit() { ++m_Hits; }
    int m_Hits = 0;
};

// Counts its own destruction.
class CTracked : public function_callback_v {
public:
    explicit CTracked(int* deaths) : m_Deaths(deaths) {}
    ~CTracked() override { ++*m_Deaths; }
    void Call() override {}
    int* m_Deaths;
};

TEST(FunctionCallback, MemberCallbackCallsAndRebinds) {
    CTarget first, second;
    function_callback_vm0<CTarget> callback(&first, &CTarget::Hit);
    callback.Call();
    callback.inner_bind(&second);
    callback.Call();
    callback.Call();
    EXPECT_EQ(first.m_Hits, 1);
    EXPECT_EQ(second.m_Hits, 2);
}

TEST(FunctionCallback, HandleDeletesTheCallbackWithItsLastCopy) {
    int deaths = 0;
    {
        function_callback_obj<void> a;
        EXPECT_TRUE(a.IsEmpty());
        a.Set(new CTracked(&deaths));
        function_callback_obj<void> b = a;
        a.Set(new CTracked(&deaths)); // replaces the shared callback for both handles
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(a.Get(), b.Get());
        {
            function_callback_obj<void> c;
            c = b;
        }
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(FunctionCallback, BindingAFreeCallbackIsReported) {
    CorvelTest::LogCapture log;
    int deaths = 0;
    CTracked free(&deaths);
    free.inner_bind(nullptr);
    EXPECT_TRUE(log.Contains("function_callback::inner_bind() グローバルな関数に対してbindは行えない"));
}

} // namespace
} // namespace QuonGameSDK4th::Base::Template
