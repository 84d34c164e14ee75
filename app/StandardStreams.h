#pragma once
// Standard input, output and error as the program expects them, even when it was started
// without them (`calculator 2>&-`, as some launchers and service managers start programs).
namespace calc
{

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null. Otherwise the next
// descriptor the program opens takes that number, and whatever the toolkit prints to
// standard error lands in it. Call first in main, before anything opens a descriptor.
void OpenClosedStandardStreams();

} // namespace calc
