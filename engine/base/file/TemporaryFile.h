// Files written anew through a temporary beside them, and the temporaries that a crash left behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::File {

// Writes path anew: write fills a new, empty temporary in the same folder, named path + ".tmp" and six
// letters or digits; the temporary is put on the disk and renamed over path, and the folder is put on the
// disk. Killed or cut off at any instant, path is either as it was or whole anew, and at most a temporary is
// left for RemoveLeftovers. A failure (write answering false included) leaves no temporary and path as it
// was, unless only the folder could not be put on the disk: path is then new, but a power cut may undo that.
// The folder must exist. The leftovers of earlier writes of path go after a write that succeeds.
bool WriteThroughTemporary(const std::string& path,
                           const std::function<bool(const std::string& temporary)>& write);

// Removes the temporaries of path that writes cut short left; those that a write of this process is still
// filling stay.
void RemoveLeftovers(const std::string& path);
// The same for several paths of one folder, with one search of the folder.
void RemoveLeftovers(const std::vector<std::string>& paths);

} // namespace QuonGameSDK4th::Base::File
