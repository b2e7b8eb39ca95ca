// The window program's standard streams where the system gives a window
// program none (Windows: a program built for the GUI subsystem starts
// without a console, so that a double click opens no black window).
#pragma once

namespace vantor::platform {

// Started from a console (a command prompt), write standard output and
// standard error to it, so that --help, --version and fatal lines show
// there; streams redirected to a file or pipe stay as they are. Nothing
// to do on systems where every program has its streams.
void UseParentConsole();

}  // namespace vantor::platform
