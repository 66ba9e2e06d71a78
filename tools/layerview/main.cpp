// The layer viewer's entry point: shows talk picture layers, or the devil page, in the engine's window, and
// with --shot writes the back buffer after that many frames and exits.
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/thread/ThreadManager.h"
#include "tools/layerview/LayerViewApp.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

int main(int argc, char** argv) {
    Tools::LayerView::Options options;
    std::string error;
    if (!Tools::LayerView::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), &options,
                                          &error)) {
        std::cerr << "layerview: " << error << "\n" << Tools::LayerView::Usage();
        return 2;
    }
    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    // The game's application object behind the devil page reads the game folder's start-up settings; they
    // are read here, and the folder stays the current one rather than the program's.
    std::optional<QuonGameSDK4th::Base::AppFrame::CAppInitializer> initializer;
    if (options.devilHeroine >= 0) {
        const std::filesystem::path here = std::filesystem::current_path();
        initializer.emplace("layerview");
        std::filesystem::current_path(here);
    }
    int exitCode = 1;
    {
        Tools::LayerView::CLayerViewApp app(options);
        if (app.Run()) {
            QuonGameSDK4th::Base::Thread::CThreadManager::GetInstance()->WaitAll();
            exitCode = app.GetExitCode();
        } else {
            QuonGameSDK4th::Base::Thread::CThreadManager::GetInstance()->StopAll();
        }
    }
    return exitCode;
}
