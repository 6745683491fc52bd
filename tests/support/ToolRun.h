#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

// What a command-line tool did: its exit code (-1 when it did not exit normally) and its stdout and
// stderr together.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Runs exe with one argument (single-quoted for the shell; tests pass plain paths).
inline ToolRun runTool(const std::string& exe, const std::string& argument) {
    ToolRun run;
    const std::string command = exe + " '" + argument + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace test_support
