// The fuzz targets' start-up settings: there is no application initializer, so every setting reads as absent
// and the user data folder is the default one. The real initializer would bring the whole application frame.
#include "engine/base/appframe/AppInitializer.h"

namespace QuonGameSDK4th::Base::AppFrame {

CAppInitializer* CAppInitializer::GetInstance() {
    return nullptr;
}

// Never runs, as no initializer is made; defined here so that the class has its type information.
CAppInitializer::~CAppInitializer() = default;

} // namespace QuonGameSDK4th::Base::AppFrame
