#include <cstdio>

int main() {
    std::puts("caseroll");
    return 0;
}
