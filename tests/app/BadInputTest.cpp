// Hostile and unlucky input, given to the real program: every row must end in a clean refusal (exit 2, or
// 1 for `validate`) with one line naming the file, the JSON pointer where there is one, and the fault;
// never a signal, never a hang, never a run that pretends to succeed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include "BuildPaths.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The defaults stand when the shell can't be started:
// code −1 equals no row's expected code, so such a run fails its row instead of passing unnoticed.
struct Outcome {
  bool signalled = false;
  int code = -1;
  std::string output;  // stdout and stderr together
};

// Runs the program through the shell and waits for its end. `args` goes into the command line
// unquoted, so a path with a space in it would split into two arguments.
Outcome Longshot(const std::string& args) {
  std::string cmd =
      "SDL_AUDIODRIVER=dummy timeout 120 " + std::string(LONGSHOT_BINARY) + " " + args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  // Reads to end of file before pclose, since a child with more output than the pipe holds would
  // block. The buffer has no terminating NUL, so exactly the n bytes read are appended.
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
    r.output.append(buf.data(), n);
  int status = pclose(p);
  // `timeout` exits with 124 when the 120 s run out, and a shell reports a child killed by signal
  // n as 128 + n, for example 139 for SIGSEGV (11). From 124 up, a status therefore counts as a
  // hang or crash; 127, command not found, falls in the same range.
  r.signalled = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) >= 124);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A file that can't be opened yields an empty string, not an error.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A temporary folder holding what one row needs: its own copy of the assets to break, scenario files.
struct Fixture {
  fs::path dir;
  // The first call copies the assets and later calls return the same folder, so the edits a row
  // has made survive. The test is only whether the folder exists: a row that writes below assets/
  // before calling this gets no copy.
  fs::path assets() {
    fs::path a = dir / "assets";
    if (!fs::exists(a)) fs::copy(LONGSHOT_ASSETS, a, fs::copy_options::recursive);
    return a;
  }
  // Replaces the whole file and creates its parent folders. The stream is a temporary, closed at
  // the end of its statement, so the text is on disk before the program starts.
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // Puts `object` first among the roots of one of the copied scenes.
  void AddRoot(const std::string& scene, const std::string& object) {
    fs::path p = assets() / "scenes" / (scene + ".json");
    std::string text = ReadAll(p);
    const std::string open = "\"objects\": [";
    // The comma after `object` relies on the scene already having at least one root. As the new
    // root comes first, its faults are reported under /objects/0, which the rows below expect; the
    // existing roots move up by one.
    text.insert(text.find(open) + open.size(), object + ",");
    Write(fs::relative(p, dir).string(), text);
  }
  // A scenario that would play a little of the boot screen, on the copied assets.
  std::string PlayBoot() {
    return "--headless --assets " + assets().string() + " --scenario " +
           Write("ok.json", R"({"start": "Boot", "steps": [{"run": 0.2}]})").string();
  }
  // Runs on the original assets, not a copy, so only the scenario file is written. LONGSHOT_ASSETS
  // must be a string literal, because it is joined to its neighbours by the compiler.
  std::string Scenario(const std::string& text) {
    return "--headless --assets " LONGSHOT_ASSETS " --scenario " + Write("bad.json", text).string();
  }
};

// Nested("[", "", "]", 3) gives [[[]]]: brackets stay balanced, so depth is the only thing wrong
// with the result.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i)
    s += open;
  s += inner;
  for (int i = 0; i < depth; ++i)
    s += close;
  return s;
}

// One case of the table. `args` prepares the files in the fixture and returns the command line; it
// runs only when the loop reaches the row, so each row starts from an empty folder.
struct Row {
  const char* what;
  std::function<std::string(Fixture&)> args;
  int code;
  std::vector<std::string> line;  // one output line must hold all of these
};

TEST(BadInput, EveryBadInputEndsInOneCleanRefusal) {
  const std::string kAutoplay = "--headless --autoplay --frames 5 ";
  const Row rows[] = {
      {"ill-formed UTF-8 in a scene, played by a scenario",
       [](Fixture& f) {
         // The byte 0xFF occurs nowhere in UTF-8. The inserted text has no line break, so the
         // fault stays on the line where the objects array opens.
         f.AddRoot("Boot", "{\"name\": \"Bad\xff\"}");
         return f.PlayBoot();
       },
       2,
       {"Boot.json", "line 2", "ill-formed UTF-8"}},
      {"ill-formed UTF-8 in a story scene, played by the bot",
       [&](Fixture& f) {
         // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte.
         f.AddRoot("StoryOne_Levels", "{\"name\": \"\xc3\x28\"}");
         return kAutoplay + "--assets " + f.assets().string();
       },
       2,
       {"StoryOne_Levels.json", "ill-formed UTF-8"}},
      {"a number beyond double range in a scenario",
       [](Fixture& f) { return f.Scenario(R"({"steps": [{"run": 1e999}]})"); },
       2,
       {"bad.json", "1e999"}},
      {"a number beyond double range in settings.json, validated",
       [](Fixture& f) {
         fs::path s = f.assets() / "settings.json";
         std::string text = ReadAll(s);
         // Goes in right after the first brace, and its trailing comma needs another member to
         // follow. A double ends near 1.8e308.
         text.insert(text.find('{') + 1, "\"x\": -1e400,");
         f.Write("assets/settings.json", text);
         return "validate " + f.assets().string();
       },
       1,
       {"settings.json", "1e400"}},
      {"a number beyond double range in settings.json, at start",
       [](Fixture& f) {
         // This creates the assets folder, so PlayBoot finds it present and copies nothing: the
         // program starts with settings.json alone.
         f.Write("assets/settings.json", "{\"package\": 1e999}");
         return f.PlayBoot();
       },
       2,
       {"settings.json", "1e999"}},
      {"a folder given as the scenario",
       [](Fixture& f) { return "--headless --scenario " + f.dir.string(); },
       2,
       {"is a folder"}},
      {"a scene file that is a folder",
       [](Fixture& f) {
         fs::path boot = f.assets() / "scenes" / "Boot.json";
         // The file has to go first, as a folder can't be created under a name already taken by a
         // file.
         fs::remove(boot);
         fs::create_directory(boot);
         return f.PlayBoot();
       },
       2,
       {"Boot.json", "is a folder"}},
      {"20,000 nested children in a scene",
       [](Fixture& f) {
         f.AddRoot("Boot", Nested("{\"name\": \"x\", \"children\": [", "{\"name\": \"x\"}", "]}", 20000));
         return f.PlayBoot();
       },
       2,
       {"Boot.json", "deeper than 256"}},
      {"a deep expected value",
       [](Fixture& f) {
         return f.Scenario("{\"steps\": [{\"expect\": {\"field\": {\"#GameStateManager.minutes\": " +
                           Nested("[", "", "]", 100000) + "}}}]}");
       },
       2,
       {"bad.json", "deeper than 256"}},
      {"deep call arguments",
       [](Fixture& f) {
         return f.Scenario("{\"steps\": [{\"call\": \"#X.Y\", \"args\": " + Nested("[", "", "]", 100000) +
                           "}]}");
       },
       2,
       {"bad.json", "deeper than 256"}},
      {"a template named by an absolute path",
       [](Fixture& f) {
         // The target really exists, so the refusal has to come from where it lies and not from a
         // missing file.
         f.Write("Outside.json", R"({"name": "Outside"})");
         f.AddRoot("Boot", "{\"template\": \"" + (f.dir / "Outside").string() + "\"}");
         return f.PlayBoot();
       },
       2,
       {"Boot.json", "/objects/0/template", "inside the assets folder"}},
      {"a template named by a path up and out",
       [](Fixture& f) {
         f.Write("Outside.json", R"({"name": "Outside"})");
         f.AddRoot("Boot", R"({"template": "../../Outside"})");
         return f.PlayBoot();
       },
       2,
       {"Boot.json", "/objects/0/template", "inside the assets folder"}},
      {"a 2 MB component type name",
       [](Fixture& f) {
         f.AddRoot("Boot", "{\"name\": \"L\", \"components\": [{\"type\": \"" + std::string(2'000'000, 'A') +
                               "\"}]}");
         return f.PlayBoot();
       },
       2,
       {"Boot.json", "/objects/0/components/0/type", "at most 256 bytes"}},
      {"a float field beyond float range",
       [](Fixture& f) {
         // 1e300 fits a double but not a float, which ends near 3.4e38, so the number parses and
         // only the field can refuse it.
         f.AddRoot("Boot", R"({"name": "Far", "position": [1e300, 0, 0]})");
         return f.PlayBoot();
       },
       2,
       {"Boot.json", "/objects/0/position/0", "outside the range"}},
      {"a key holding a NUL",
       [](Fixture& f) {
         // In a raw string the escape reaches the file as six characters, and the JSON parser
         // turns it into the NUL. The expected line holds it escaped again.
         f.AddRoot("Boot", R"({"name": "K", "bad\u0000key": 1})");
         return f.PlayBoot();
       },
       2,
       {"Boot.json", "/objects/0/bad\\u0000key", "unknown key"}},
      {"a stored value beyond 32 bits",
       [](Fixture& f) { return f.Scenario(R"({"store": {"Cash": 4294967296}, "steps": []})"); },
       2,
       {"bad.json", "store.Cash", "32-bit"}},
      {"a stored level of INT_MIN plays, logged, without overflow",
       [](Fixture& f) {
         // The one row that expects success: the lowest 32-bit int is a legal stored value, yet
         // negating it or subtracting 1 would overflow.
         return f.Scenario(R"({"start": "StoryOne_Levels", "store": {"Map": 1,
             "CurrentLevelOfStoryOne": -2147483648}, "steps": [{"frames": 3}]})");
       },
       0,
       {"level -2147483648 of story 1 has no entry"}},
      {"--dt nan", [](Fixture& f) { return f.Scenario(R"({"steps": []})") + " --dt nan"; }, 2, {"--dt"}},
      {"a level the story does not have",
       [&](Fixture&) { return kAutoplay + "--story 1 --level 999"; },
       2,
       {"there is no level 999"}},
      {"a level configuration beyond its limits, validated",
       [](Fixture& f) {
         fs::path s = f.assets() / "scenes" / "StoryOne_Levels.json";
         std::string text = ReadAll(s);
         // 20 is the length of the text replaced, quotes included. Only the first match changes,
         // and the expected pointer names that component.
         text.replace(text.find("\"testingGame\": false"), 20, "\"testingGame\": true");
         f.Write("assets/scenes/StoryOne_Levels.json", text);
         return "validate " + f.assets().string();
       },
       1,
       {"StoryOne_Levels.json: /objects/4/children/0/components/0/testingGame: ", "testingGame is on"}},
      {"a designer table short of a level, validated",
       [](Fixture& f) {
         fs::path d = f.assets() / "data" / "GameData.json";
         std::string text = ReadAll(d);
         const std::string cash = "\"levelCash_StoryOne\": [";
         const std::size_t at = text.find(cash) + cash.size();
         // Erases the first entry together with its comma: from "[5, 6" the "5," goes. That leaves
         // 11 entries for 12 levels in a file that is still valid JSON.
         text.erase(at, text.find(',', at) + 1 - at);
         f.Write("assets/data/GameData.json", text);
         return "validate " + f.assets().string();
       },
       1,
       {"GameData.json: /levelCash_StoryOne: ", "has 11 entries for 12 levels"}},
      {"validate on an empty folder",
       [](Fixture& f) { return "validate " + f.dir.string(); },
       1,
       {"holds no JSON file"}},
      {"--size with a third part",
       [&](Fixture&) { return kAutoplay + "--size 1280x720x5"; },
       2,
       {"--size", "1280x720x5"}},
      {"--frames beyond 64 bits",
       [](Fixture&) { return "--headless --autoplay --frames 99999999999999999999999"; },
       2,
       {"--frames"}},
      {"--screenshot headless",
       [&](Fixture& f) { return kAutoplay + "--screenshot " + (f.dir / "x.png").string(); },
       2,
       {"--screenshot", "headless"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The process id keeps test processes running side by side apart. Rows of one process share
    // the name, hence the removal both before and after each row.
    Fixture f{fs::temp_directory_path() / ("longshot-bad-" + std::to_string(::getpid()))};
    fs::remove_all(f.dir);
    fs::create_directories(f.dir);
    Outcome r = Longshot(row.args(f));
    EXPECT_FALSE(r.signalled) << "no signal, no hang";
    // Output is cut to 2000 characters, as a program that echoed its input could print megabytes
    // here.
    EXPECT_EQ(r.code, row.code) << r.output.substr(0, 2000);
    bool named = false;
    std::istringstream lines(r.output);
    // Looks for a single line holding all the parts; parts spread over several lines don't count.
    // The search stops at the first such line.
    for (std::string l; std::getline(lines, l) && !named;) {
      bool all = true;
      for (const std::string& n : row.line)
        all = all && l.find(n) != std::string::npos;
      named = all;
    }
    EXPECT_TRUE(named) << "no line names all of the fault: " << r.output.substr(0, 2000);
    // Reached after failed checks too, because EXPECT, unlike ASSERT, lets the test go on to the
    // next row.
    fs::remove_all(f.dir);
  }
}

}  // namespace
