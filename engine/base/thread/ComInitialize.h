// COM initialisation counted per thread: the first call on a thread initialises, the last release undoes it.
#pragma once

namespace QuonGameSDK4th::Base::Thread {

// False, and no count kept for the thread, when the first initialisation fails.
bool CoInitializeThread();
// Nothing on a thread that holds no count.
void CoUninitializeThread();

} // namespace QuonGameSDK4th::Base::Thread
