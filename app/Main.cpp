#include <cstdio>
int main() { std::puts("SUMMARY {}"); return 0; }
