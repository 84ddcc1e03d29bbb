#include <cstdio>

int main() {
    std::puts("bonefield: the game runner arrives with the bootstrap");
    return 0;
}
