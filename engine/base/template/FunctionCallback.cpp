// The base form of the callable objects.
#include "engine/base/template/FunctionCallback.h"

#include "engine/base/auxiliary/DebugPrint.h"

namespace QuonGameSDK4th::Base::Template {

void function_callback::inner_bind(void*) {
    Auxiliary::ErrorPrint("function_callback::inner_bind() グローバルな関数に対してbindは行えない");
}

} // namespace QuonGameSDK4th::Base::Template
