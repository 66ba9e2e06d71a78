// What the picture gallery and its viewer hand each other.
#include "engine/gameframe/CgViewHandOff.h"

namespace QuonGameSDK4th::GameFrameWithScript {

CgViewHandOff& GetCgViewHandOff() {
    static CgViewHandOff handOff;
    return handOff;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
