/*
 * Runs JsonLinesSink against real files in a temporary folder and reads the result back with
 * EventFile. Events go through a reporter to the file and to a RecordingSink at once, so the
 * memory copy serves as the reference for the file's content. Further tests make the sink fail to
 * open its file and feed the reader damaged lines, checking the log through a mark taken
 * beforehand.
 */
#include "platform/analytics/JsonLinesSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/analytics/AnalyticsReporter.h"
#include "platform/analytics/EventFile.h"
#include "platform/analytics/RecordingSink.h"
#include "platform/engine/Log.h"

namespace analytics {
namespace {

namespace fs = std::filesystem;

class JsonLinesSinkTest : public testing::Test {
 protected:
  JsonLinesSinkTest() {
    std::random_device seed;
    // The process id and a random number keep test processes that run at the same time out of each
    // other's folder. This forms the path without creating the folder, so a test that needs it
    // calls create_directories itself.
    dir_ = fs::temp_directory_path() /
           ("longshot-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
  }
  ~JsonLinesSinkTest() override {
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, which matters in a
    // destructor; a folder that was never created is not an error.
    fs::remove_all(dir_, ec);
  }
  static std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir_;
};

TEST_F(JsonLinesSinkTest, WritesOneObjectPerLineThatReadsBackAsSent) {
  AnalyticsReporter reporter;
  auto file = std::make_shared<JsonLinesSink>(JsonLinesSink::InDataFolder(dir_ / "data"));
  auto memory = std::make_shared<RecordingSink>();
  reporter.AddSink(file);
  reporter.AddSink(memory);
  EXPECT_FALSE(fs::exists(file->File())) << "the file is created by the first event, not before";

  reporter.Send("level_start_1", {{"level_index", "1"}});
  // The line break inside the name and the value has to be escaped by the writer, or getline below
  // would see more than three lines and parse would throw on the pieces.
  reporter.Send("odd \"text\"\nline", {{"quote\"key", "new\nline\ttab"}, {"unicode", "Ünïcødé ☃"}});
  reporter.Send("no_params");
  EXPECT_EQ(file->File().filename(), "analytics.jsonl");
  EXPECT_FALSE(file->Failed());

  // Flushed per event: the file holds three whole lines while the sink is still open.
  std::istringstream lines(ReadAll(file->File()));
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    const nlohmann::json value = nlohmann::json::parse(line);
    ASSERT_TRUE(value.is_object());
    EXPECT_EQ(value.size(), 3u) << line;
    EXPECT_TRUE(value.at("event").is_string());
    EXPECT_TRUE(value.at("params").is_object());
    EXPECT_TRUE(value.at("time").is_string());
  }
  EXPECT_EQ(count, 3);

  const EventFile back = EventFile::Read(file->File());
  EXPECT_TRUE(back.found);
  EXPECT_TRUE(back.skipped.empty());
  EXPECT_EQ(back.events, memory->Events());

  // A second sink on the same file appends rather than replacing.
  AnalyticsReporter later;
  later.AddSink(std::make_shared<JsonLinesSink>(file->File()));
  later.Send("level_complete_1", {{"level_index", "1"}});
  EXPECT_EQ(EventFile::Read(file->File()).events.size(), 4u);
}

TEST_F(JsonLinesSinkTest, AnUnwritableFileIsLoggedOnceAndNeverStopsTheGame) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "plain-file") << "not a folder";
  // Two ways to be unwritable: the first path has a plain file where its folder should be, the
  // second is itself a folder.
  for (const fs::path& file : {dir_ / "plain-file" / "analytics.jsonl", fs::path(dir_)}) {
    JsonLinesSink sink(file);
    const auto mark = engine::Log::Mark();
    // Three deliveries against the one log line expected below: the failure is reported once, not
    // per event.
    for (int i = 0; i < 3; ++i)
      sink.Deliver(Event{.name = "level_start_1", .params = {}, .time = ""});
    EXPECT_TRUE(sink.Failed()) << file;
    const std::vector<std::string> logged = engine::Log::LinesSince(mark);
    ASSERT_EQ(logged.size(), 1u) << file;
    EXPECT_NE(logged[0].find(file.string()), std::string::npos) << logged[0];
  }
}

TEST_F(JsonLinesSinkTest, ReadingSkipsAndReportsMalformedLines) {
  fs::create_directories(dir_);
  const fs::path file = dir_ / "analytics.jsonl";
  std::ofstream(file) << R"({"event":"level_start_1","params":{"level_index":"2"},"time":"t"})"
                         "\n"
                      << "\n"  // blank: ignored
                      << R"({"event":"level_fail_1","params":{"level_index":2}})"
                         "\n"        // 3: number param
                      << "[1, 2]\n"  // 4: not an object
                      << R"({"params":{}})"
                         "\n"  // 5: no name
                      << R"({"event":"level_complete_1","params":{"level_index":"2"}})"
                         "\n"
                      << R"({"event":"level_complete_1","par)";  // 7: cut short by a crash
  const auto mark = engine::Log::Mark();
  const EventFile back = EventFile::Read(file);

  ASSERT_EQ(back.events.size(), 2u);
  EXPECT_EQ(back.events[0], (Event{.name = "level_start_1", .params = {{"level_index", "2"}}, .time = "t"}));
  EXPECT_EQ(back.events[1].name, "level_complete_1");
  EXPECT_EQ(back.events[1].time, "");
  ASSERT_EQ(back.skipped.size(), 4u);
  EXPECT_EQ(back.skipped[0].line, 3u);
  EXPECT_NE(back.skipped[0].why.find("level_index"), std::string::npos) << back.skipped[0].why;
  EXPECT_EQ(back.skipped[1].line, 4u);
  EXPECT_EQ(back.skipped[2].line, 5u);
  EXPECT_EQ(back.skipped[3].line, 7u);
  EXPECT_EQ(engine::Log::LinesSince(mark).size(), 4u);

  EXPECT_FALSE(EventFile::Read(dir_ / "missing.jsonl").found);
}

}  // namespace
}  // namespace analytics
