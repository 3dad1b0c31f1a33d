// The three standard descriptors, made safe before anything else opens a file.
#pragma once

namespace rt {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null (0 for reading, 1 and 2 for
// writing); open ones are left as they are. Otherwise the next file the process opens would
// take the free number, and whatever is written to standard error would land in it: started as
// `bmi 2>&-`, the X connection becomes descriptor 2 and Qt's first warning corrupts its protocol
// stream. Call it first, before any library opens anything.
void OpenClosedStandardStreams();

}  // namespace rt
