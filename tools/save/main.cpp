#include "tools/save/SaveTool.hpp"

#include <iostream>

int main(int argc, char** argv) {
    return vorlix::SaveTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
