// A settings file read safely: whatever stands in its place, the read neither blocks nor runs
// away.
#pragma once

#include <string>

namespace rt {

// The bytes of the file at path when it is a regular file of at most limit bytes; empty for
// anything else (missing, unreadable, a folder, a FIFO, a device, a larger file, one that grew
// past limit while read). Never blocks on the file and never throws. The memory it takes
// follows the file's size, not the limit: a 64 MiB limit on an 84 KB file takes 84 KB.
std::string ReadSettingsFile(const std::string& path, long limit);

}  // namespace rt
