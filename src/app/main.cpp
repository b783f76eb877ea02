#include <cstdio>

int main() {
  std::fputs("longshot: the game is not assembled yet\n", stderr);
  return 2;
}
