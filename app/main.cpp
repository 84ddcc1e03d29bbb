/*
 * Installs signal handling before the runner starts, then exits with the runner's code.
 */
#include <iostream>

#include "app/GameRunner.h"
#include "engine/platform/Signals.h"

int main(int argc, char** argv) {
    bf::Signals::Install();
    bf::app::GameRunner runner(std::cout, std::cerr);
    return runner.Main(argc, argv);
}
