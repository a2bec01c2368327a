#pragma once

namespace zel {

// True when the command line names a scripting subcommand or an option (--help, --version)
// rather than the desktop program, which takes no arguments, "/project*login&password" or
// "postgresql://server/database*login&password".
bool IsCliInvocation(int argc, char** argv);

// Runs the command line's subcommand without a display and returns the process exit code:
// 0 done, 1 refused or wrong usage, 2 the database or file failed.
int RunCli(int argc, char** argv, const char* version);

} // namespace zel
