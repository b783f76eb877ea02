#pragma once
// The desktop front end's entry point, handed to headless::Main: the game in a window.
//
//   longshot [--size WxH] [--fullscreen] [--story N --level N] [--frames N] [--screenshot FILE --at-frame N]
//
// It sets up a session like a headless run (data folder, store, log, analytics, the platform's modules)
// on the player's data folder, opens the window, the sound device and the devices' input, starts the first
// scene of the build list (or, with --story and --level, that story's level scene with the story and level
// chosen in the store), and runs the engine's frame loop on real frame time at the display's refresh rate
// until the window closes or the game quits. --frames stops after that many frames; --screenshot writes a
// PNG of frame --at-frame (default 1) and stops. At the end it logs the frame rate.
//
// For repeatable runs of the window (end-to-end tests), the environment variable LONGSHOT_INPUT_SCRIPT may
// name an event script (core/EventScript.h) whose events are delivered like the devices' own.
//
// Exit codes: 0 after a normal end, 1 when the window, GL or the screenshot fails, 2 for bad input (a scene
// or event script that does not load).
namespace headless {
struct CommandLine;
}

namespace desktop {

int RunWindow(const headless::CommandLine& commandLine);

}  // namespace desktop
