#include "StandardStreams.h"

#include <cerrno>

#include <fcntl.h>

namespace calc
{

void OpenClosedStandardStreams()
{
    // In ascending order every lower descriptor is open by the time a closed one is found,
    // so open, which takes the lowest free number, gives exactly that one.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", O_RDWR);
}

} // namespace calc
