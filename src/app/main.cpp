#include "app/headless/CommandLine.h"

int main(int argc, char** argv) {
  return headless::Main(argc, argv, nullptr);
}
