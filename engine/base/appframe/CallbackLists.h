// The process-wide lists of start-up and exit callbacks.
#pragma once

#include "engine/base/template/FunctionCallback.h"

#include <vector>

namespace QuonGameSDK4th::Base::AppFrame {

// Registered from static initialisers and singleton constructors on the main thread; not locked.
class AppCallbackLists {
public:
    static AppCallbackLists* GetInstance();

    // A null callback is ignored; the list owns the callback from now on.
    void AddStartupCallback(Template::function_callback* callback);
    void AddExitCallback(Template::function_callback* callback);
    // Call every callback in registration order, then empty the list.
    void RunStartupCallbacks();
    void RunExitCallbacks();

private:
    static void _Run(std::vector<Template::function_callback_obj<void>>& list);

    std::vector<Template::function_callback_obj<void>> m_Startup;
    std::vector<Template::function_callback_obj<void>> m_Exit;
};

} // namespace QuonGameSDK4th::Base::AppFrame
