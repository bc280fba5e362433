// The yardstick of the process benchmarks: a C++ program that starts and ends.
int main() { return 0; }
