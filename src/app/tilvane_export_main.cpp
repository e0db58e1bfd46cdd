#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/export_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status =
        tilvane::RunExportCommand(args, std::cout, std::cerr, tilvane::ExitCleanup::LeaveToExit);
    // Nothing is left to free or close but the output: a big sheet's memory
    // goes back with the process, not piece by piece.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
