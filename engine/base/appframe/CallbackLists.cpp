// The start-up and exit callback lists.
#include "engine/base/appframe/CallbackLists.h"

namespace QuonGameSDK4th::Base::AppFrame {

AppCallbackLists* AppCallbackLists::GetInstance() {
    // Never destroyed: threads that end while the process exits still reach it.
    static AppCallbackLists* instance = new AppCallbackLists;
    return instance;
}

void AppCallbackLists::AddStartupCallback(Template::function_callback* callback) {
    if (callback) {
        m_Startup.emplace_back(callback);
    }
}

void AppCallbackLists::AddExitCallback(Template::function_callback* callback) {
    if (callback) {
        m_Exit.emplace_back(callback);
    }
}

void AppCallbackLists::_Run(std::vector<Template::function_callback_obj<void>>& list) {
    // A callback may register another; the one it adds runs with the next pass.
    std::vector<Template::function_callback_obj<void>> running;
    running.swap(list);
    for (const Template::function_callback_obj<void>& callback : running) {
        callback.Call();
    }
}

void AppCallbackLists::RunStartupCallbacks() {
    _Run(m_Startup);
}

void AppCallbackLists::RunExitCallbacks() {
    _Run(m_Exit);
}

} // namespace QuonGameSDK4th::Base::AppFrame
