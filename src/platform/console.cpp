#include "platform/console.h"

namespace vantor::platform {

// A program started from a terminal writes to it already; one started
// from a desktop entry writes wherever the session sends its output.
void UseParentConsole() {}

}  // namespace vantor::platform
