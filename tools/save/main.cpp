#include "tools/save/SaveTool.hpp"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // A file-size limit makes the save fail with a message instead of killing the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    return vorlix::SaveTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
