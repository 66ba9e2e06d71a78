// Opening a web address.
#include "engine/base/auxiliary/Shell.h"

#include "platform/system/Shell.h"
#include "platform/text/ShiftJis.h"

namespace QuonGameSDK4th::Base::Auxiliary {

bool ShellOpen(const std::string& operation, const std::string& file) {
    if (!operation.empty() && operation != "open") {
        return false;
    }
    return Platform::System::OpenInBrowser(Platform::Text::ShiftJisToUtf8(file));
}

} // namespace QuonGameSDK4th::Base::Auxiliary
