/*
 * Parses the arguments and hands them to Run, whose result becomes the exit code; a parse error
 * exits with 2, a help request with 0.
 */
#include "app/CommandLine.h"
#include "app/Runner.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto line = veltra::ParseCommandLine(arguments);
    if (!line) {
        std::fprintf(stderr, "veltra: %s\n\n%s", line.Message().c_str(), veltra::UsageText().c_str());
        return 2;
    }
    if (line->help) {
        std::printf("%s", veltra::UsageText().c_str());
        return 0;
    }
    return veltra::Run(line.Value());
}
