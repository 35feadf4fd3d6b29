#pragma once

// Runs the player: toolkit, libmpv, the libVLC bridge, window management, then the interface.
// Returns the process exit code.
int runPlayer(int argc, char **argv);
