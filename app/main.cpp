#include <iostream>

#include "app/GameRunner.h"

int main(int argc, char** argv) {
    bf::app::GameRunner runner(std::cout, std::cerr);
    return runner.Main(argc, argv);
}
