// pulsedisc-cli: renders an encoder wheel from the window's entries given as options.
#include <iostream>
#include <string>
#include <vector>

#include "uCliRun.h"

int main(int argc, char** argv) {
    const std::vector<std::string> Args(argv + 1, argv + argc);
    return int(pulsedisc::RunCli(Args, std::cout, std::cerr));
}
