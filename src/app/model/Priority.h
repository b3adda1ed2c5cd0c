#pragma once

namespace tavix::Priority {

// Lets the calling thread, and the threads it starts from now on (reading a
// large document starts a few), give way to the window's threads when the
// processors are busy: the window's painting spreads its larger fills over
// Qt's global thread pool and waits for them, so every slice a change's
// threads took from those helpers was a slice the window stood still. For
// the change worker's thread; lowering a thread's priority needs no
// privilege, and it is never raised again.
void giveWayToTheWindow();

} // namespace tavix::Priority
