#include "cli/Cli.h"

int main(int argc, char** argv) {
    // The desktop program will take the other command lines; until then they show the usage.
    return zel::RunCli(argc, argv, ZEL_VERSION);
}
