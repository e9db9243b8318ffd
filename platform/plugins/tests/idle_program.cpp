// A program that waits until it is ended: the running client in the stopping tests.
#include <windows.h>

int main() {
  ::Sleep(INFINITE);
  return 0;
}
