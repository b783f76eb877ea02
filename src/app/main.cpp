/*
 * Passes the arguments to headless::Main, with a window runner only in desktop builds.
 */
#include "app/headless/CommandLine.h"
#ifdef LONGSHOT_DESKTOP
#include "app/desktop/WindowMain.h"
#endif

int main(int argc, char** argv) {
#ifdef LONGSHOT_DESKTOP
  return headless::Main(argc, argv, desktop::RunWindow);
#else
  return headless::Main(argc, argv, nullptr);
#endif
}
