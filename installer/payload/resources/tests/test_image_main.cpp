// A stand-in installer image for tests: it only has to be a valid executable that
// carries resources.
int main() {
  return 0;
}
