/*
 * Turns the program's arguments into one run of the game and that run's exit code. Main wraps
 * Dispatch, which parses the arguments into a CommandLine, fills in a default assets folder and
 * hands over to one mode: validation, a scenario, the bot, or the window callback the caller
 * supplies. The headless modes write their result to standard output and their refusals to
 * standard error. They share one scale of exit codes: 0 for success, 1 for a run that finished
 * with a bad result, 2 for input that could not be used.
 */
#include "app/headless/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <tuple>

#include "app/headless/Autoplay.h"
#include "app/headless/ScenarioRunner.h"
#include "app/headless/Session.h"
#include "foundations/GameData.h"
#include "level/CheckClearable.h"
#include "level/CheckLevelLimits.h"
#include "level/LevelManager.h"
#include "platform/device/Settings.h"
#include "platform/engine/Content.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace headless {

// An empty result means carry on with out; a number is the exit code to end with at once, which is
// 0 after --help. On a refusal out may be partly filled, so it must not be used then.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
  CLI::App app{"Longshot: a first-person sniper game.", "longshot"};
  app.set_help_flag("-h,--help", "Show this help");
  // These texts are copied into out only when not empty, so an option left out keeps the default
  // that CommandLine gave its field.
  std::string assets, dataDir, scenario, screenshot, size;
  app.add_flag("--headless", out.headless, "Run without a window (scenarios, the bot, tests)");
  app.add_flag("--autoplay", out.autoplay, "Let the bot play a level (headless) and print a JSON report");
  app.add_option("--scenario", scenario, "Play a scenario file headless and print a JSON report");
  app.add_option("--story", out.story, "Story to start (1 or 2)")->check(CLI::Range(1, 2));
  app.add_option("--level", out.level, "Level of the story to start (1-based)")->check(CLI::PositiveNumber);
  std::string frames, atFrame;
  // Counts are read here, not by CLI11, whose conversion quietly clamps a number beyond 64 bits.
  app.add_option("--frames", frames, "Stop after this many frames");
  app.add_option("--assets", assets, "Folder of scenes, templates, data and settings");
  app.add_option("--data-dir", dataDir, "Folder of the player's progress, log and analytics");
  app.add_option("--seed", out.seed, "Seed of the random source");
  // At most the engine's longest frame: a longer one would be cut short, and game time would lag the
  // seconds a scenario asks for.
  CLI::Option* dtOption =
      app.add_option("--dt", out.dt, "Seconds per frame (headless default 1/60; in the window a fixed step)");
  dtOption->check(CLI::Range(0.0001, static_cast<double>(engine::Time{}.maximumDeltaTime)));
  app.add_option("--screenshot", screenshot, "Write a PNG of frame --at-frame and exit");
  app.add_option("--at-frame", atFrame, "Frame of the screenshot");
  app.add_flag("--fullscreen", out.fullscreen, "Open the window full screen");
  app.add_option("--size", size, "Window size WxH (default 1280x720)");
  app.add_option("--quality", out.quality,
                 "Rendering quality of this window run, 0 (low) to 5 (high), over the stored setting")
      ->check(CLI::Range(0, 5));
  CLI::App* validate = app.add_subcommand("validate", "Check every scene, template and data file");
  std::string validateDir;
  validate->add_option("ASSETS_DIR", validateDir, "Folder to check (default: the game's assets)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the message (or the help); its own exit codes (105 for a value out of range, ...) are
    // folded into the one code every bad input has.
    return app.exit(e) == 0 ? 0 : 2;
  }
  // Records that --dt was given at all, which the value cannot tell: passing the default step
  // explicitly still asks for a fixed one.
  out.fixedStep = dtOption->count() > 0;
  if (!assets.empty()) out.assets = assets;
  if (!dataDir.empty()) out.dataDir = std::filesystem::path(dataDir);
  if (!scenario.empty()) out.scenario = std::filesystem::path(scenario);
  if (!screenshot.empty()) out.screenshot = std::filesystem::path(screenshot);
  // The tuples hold pointers, so although each is copied into the loop, writing through target
  // still reaches out.
  for (auto [name, text, target] :
       {std::tuple{"--frames", &frames, &out.frames}, std::tuple{"--at-frame", &atFrame, &out.atFrame}}) {
    if (text->empty()) continue;
    long long n = 0;
    const char* end = text->data() + text->size();
    auto [after, err] = std::from_chars(text->data(), end, n);
    // All three tests are needed. "10k" stops at the k, so after is not end; a number beyond 64
    // bits sets err; "0" and "-3" parse in full and fail on n < 1.
    if (err != std::errc() || after != end || n < 1) {
      std::cerr << "longshot: " << name << " takes a whole number from 1 to 9223372036854775807 (got '"
                << engine::Printable(*text, 64) << "')\n";
      return 2;
    }
    *target = n;
  }
  // Not-a-number compares false with both ends of a range, so the range check on the option can
  // let it through.
  if (!std::isfinite(out.dt)) {
    std::cerr << "longshot: --dt takes a number of seconds from 0.0001 to 1/3\n";
    return 2;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    // The whole text must be WIDTHxHEIGHT: "1280x720x5" is a mistake, not 1280x720.
    const char* end = size.data() + size.size();
    auto [afterW, errW] = std::from_chars(size.data(), end, w);
    // The end test must come before the character is read: for "1280" the parse stops at the end
    // of the text, where there is no x to look at. For "1280x720" it stops on the x, and the
    // height is read from the character after it.
    bool good = errW == std::errc() && afterW != end && *afterW == 'x';
    if (good) {
      auto [afterH, errH] = std::from_chars(afterW + 1, end, h);
      good = errH == std::errc() && afterH == end;
    }
    if (!good || w < 320 || h < 240 || w > 8192 || h > 8192) {
      std::cerr << "longshot: --size takes WIDTHxHEIGHT, at least 320x240 (got '" << size << "')\n";
      return 2;
    }
    out.size = std::pair{w, h};
  }
  out.validate = validate->parsed();
  // May stay empty; Dispatch then checks the assets folder instead.
  out.validateDir = validateDir;
  // Both or neither. A lone --level 3 would otherwise reach the bot with the story silently set to
  // 1.
  if (out.story.has_value() != out.level.has_value()) {
    std::cerr << "longshot: --story and --level go together\n";
    return 2;
  }
  if (out.scenario && out.autoplay) {
    std::cerr << "longshot: choose --scenario or --autoplay, not both\n";
    return 2;
  }
  if (out.screenshot && out.headless) {
    std::cerr << "longshot: --screenshot needs the window: a headless run draws nothing\n";
    return 2;
  }
  if ((out.scenario || out.autoplay) && !out.headless) {
    std::cerr << "longshot: --scenario and --autoplay run headless; add --headless\n";
    return 2;
  }
  return std::nullopt;
}

// Loads through a bare engine, without a Session. ValidateAll calls levelLimits back with a file's
// objects, and what the callback appends joins the same list of faults. One fault is enough for
// exit code 1.
int RunValidate(const std::filesystem::path& assets) {
  engine::Engine eng;
  eng.content().SetAssetsDir(assets);
  // The level configurations of the story scenes must keep the limits their set-up relies on.
  auto levelLimits = [&eng](const std::filesystem::path& file, const std::vector<engine::GameObject*>& roots,
                            const engine::Content::ComponentPointers& pointers,
                            std::vector<std::string>& faults) {
    std::vector<const game::LevelManager*> managers;
    // A std::function rather than auto, because the lambda has to call itself by name to walk down
    // the children. Managers are gathered parent first, then child by child.
    std::function<void(engine::GameObject&)> collect = [&](engine::GameObject& o) {
      for (auto* m : o.GetComponents<game::LevelManager>())
        managers.push_back(m);
      for (std::size_t i = 0; i < o.childCount(); ++i)
        collect(*o.child(i));
    };
    for (auto* r : roots)
      collect(*r);
    // A file without a level manager has no level limits to keep, so it ends here.
    if (managers.empty()) return;
    const game::GameData* data = nullptr;
    // If the type is not registered or the file does not load, data stays null and the limits are
    // still checked with that null.
    if (const engine::TypeInfo* t = engine::Registry::Global().Find("GameData")) {
      try {
        data = static_cast<const game::GameData*>(eng.content().FindData("GameData", *t));
      } catch (const std::exception&) {
        // Reported with the data files.
      }
    }
    std::string stem = file.stem().string();
    // Matched on the exact file name without its extension; 0 stands for a file that is neither
    // story's level scene.
    int story = stem == "StoryOne_Levels" ? 1 : stem == "StoryTwo_Levels" ? 2 : 0;
    const game::LevelLimitsParams params{
        .sceneName = file.string(),
        .gameDataFile = (eng.content().assetsDir() / "data" / "GameData.json").string(),
        .pointerOf =
            [&pointers](const engine::Component& c) {
              // A component that is not in the map gets an empty pointer text instead of an
              // exception.
              auto it = pointers.find(&c);
              return it == pointers.end() ? std::string() : it->second;
            },
        .story = story};
    for (auto& f : game::CheckLevelLimits(managers, data, params))
      faults.push_back(f);
    for (auto& f : game::CheckClearable(managers, roots,
                                        {.sceneName = params.sceneName, .pointerOf = params.pointerOf}))
      faults.push_back(f);
  };
  std::vector<std::string> faults = eng.content().ValidateAll(levelLimits);
  std::error_code ec;
  // With ec passed, a failed lookup counts as absent instead of throwing. A missing settings file
  // is no fault; one that does not load is.
  if (std::filesystem::exists(assets / "settings.json", ec)) {
    std::string error;
    if (!device::Settings::Load(assets / "settings.json", &error)) faults.push_back(error);
  }
  for (auto& f : faults)
    std::cout << f << "\n";
  if (faults.empty()) {
    std::cout << "longshot validate: " << assets.string() << ": every scene, template and data file loads\n";
    return 0;
  }
  std::cout << "longshot validate: " << faults.size() << " fault(s)\n";
  return 1;
}

// The exit code is the runner's own once it has run. A file that cannot be read, or an exception
// during the run, gives 2 and no report.
int RunScenario(const CommandLine& cl) {
  std::string error;
  // Read before the Session is built, so an unreadable file is refused without starting one.
  std::optional<engine::Json> read = engine::ReadJsonFile(*cl.scenario, &error);
  if (!read) {
    std::cerr << "longshot: " << error << "\n";
    return 2;
  }
  engine::Json scenario = std::move(*read);
  SessionOptions options{.assets = cl.assets, .dataDir = cl.dataDir, .seed = cl.seed, .dt = cl.dt};
  engine::Json report;
  int code = 0;
  try {
    Session session(options);
    ScenarioRunner runner(session);
    code = runner.Run(scenario, report, cl.scenario->parent_path());
  } catch (const std::exception& e) {
    std::cerr << "longshot: " << e.what() << "\n";
    return 2;
  }
  std::cout << engine::DumpJson(report, 2) << std::endl;
  // The report has already gone to standard output; for code 2 its error text is repeated on
  // standard error, with the scenario's name in front.
  if (code == 2)
    std::cerr << "longshot: " << engine::Printable(cl.scenario->string()) << ": " << report.value("error", "")
              << "\n";
  return code;
}

int RunAutoplayCommand(const CommandLine& cl) {
  AutoplayOptions options;
  options.story = cl.story.value_or(1);
  options.level = cl.level.value_or(1);
  // 0 selects the bot's own limit. It can only come from leaving --frames out, since the parser
  // refuses 0.
  options.frameLimit = cl.frames.value_or(0);
  SessionOptions sessionOptions{.assets = cl.assets, .dataDir = cl.dataDir, .seed = cl.seed, .dt = cl.dt};
  // Declared outside the try block because the session is gone by the time the report is written.
  AutoplayReport r;
  try {
    Session session(sessionOptions);
    r = RunAutoplay(session, options);
  } catch (const std::exception& e) {
    std::cerr << "longshot: " << e.what() << "\n";
    return 2;
  }
  engine::Json report = {{"outcome", r.outcome},
                         {"story", options.story},
                         {"level", options.level},
                         {"shotsFired", r.shotsFired},
                         {"hits", r.hits},
                         {"headshots", r.headshots},
                         {"timeTaken", r.timeTaken},
                         {"cashEarned", r.cashEarned},
                         {"enemies_left", r.enemiesLeft},
                         {"frames", r.frames}};
  if (!r.error.empty()) report["error"] = r.error;
  std::cout << engine::DumpJson(report, 2) << std::endl;
  // A level that could not start still prints its report, error included, before ending with 2.
  if (!r.error.empty()) {
    std::cerr << "longshot: " << engine::Printable(r.error) << "\n";
    return 2;
  }
  // Only a completed level counts as success; "failed", "time-over" and "unfinished" all give 1.
  return r.outcome == "complete" ? 0 : 1;
}

// The window callback runs inside this try as well, so an exception from the windowed game also
// ends in exit code 2.
int Main(int argc, char** argv, const std::function<int(const CommandLine&)>& window) {
  // The one place that catches what slipped past the loaders (a JSON library's type or range error, a
  // filesystem error): bad input ends in a refusal, never in an abort.
  try {
    return Dispatch(argc, argv, window);
  } catch (const std::exception& e) {
    std::cerr << "longshot: " << engine::Printable(e.what()) << "\n";
  } catch (...) {
    std::cerr << "longshot: stopped by an unknown fault\n";
  }
  return 2;
}

// The order of the tests decides which mode wins: validate comes before everything else, so other
// mode options given with it are ignored.
int Dispatch(int argc, char** argv, const std::function<int(const CommandLine&)>& window) {
  CommandLine cl;
  if (auto code = ParseCommandLine(argc, argv, cl)) return *code;
  // argv[0] exists only when argc is above 0, hence the null.
  if (cl.assets.empty()) cl.assets = DefaultAssetsDir(argc > 0 ? argv[0] : nullptr);
  // Validating a folder named on the command line needs no assets folder, so "validate DIR" goes
  // on even when none is found.
  if (cl.assets.empty() && !(cl.validate && !cl.validateDir.empty())) {
    std::cerr << "longshot: no assets folder found beside the program (looked for assets/ next to it, one "
                 "folder up, and share/longshot/assets under its prefix); pass --assets DIR\n";
    return 2;
  }
  if (cl.validate) return RunValidate(cl.validateDir.empty() ? cl.assets : cl.validateDir);
  if (cl.scenario) return RunScenario(cl);
  if (cl.autoplay) return RunAutoplayCommand(cl);
  // Reached only when --headless came with neither a scenario nor the bot, which leaves nothing to
  // run.
  if (cl.headless) {
    std::cerr << "longshot: --headless runs --scenario FILE or --autoplay\n";
    return 2;
  }
  if (!window) {
    std::cerr << "longshot: this build has no window; run with --headless --scenario FILE\n";
    return 2;
  }
  // Only the window run gets a default data folder. The headless modes have returned by now, with
  // dataDir left unset unless --data-dir gave one.
  if (!cl.dataDir) cl.dataDir = DefaultDataDir();
  return window(cl);
}

}  // namespace headless
