#include "FramePath.h"

#include <cstdlib>

namespace calc
{

void SendFramesThroughTheSocket()
{
    // Read by the toolkit's X plugin when it connects.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
}

} // namespace calc
