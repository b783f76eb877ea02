/*
 * Runs Device against real child processes and checks what reached them. FakeLauncher writes a
 * shell script that stores its arguments in files, and SpawningDevice points a Device at that
 * script. A test opens an address, waits for the launches to end, then reads the files back.
 * Refusals and failed launches are looked up in the log lines written after a mark. The remaining
 * tests use the recording launcher, which starts no process, and the process-wide default device.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/device/DefaultDevice.h"
#include "platform/device/DefaultSettings.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A temporary folder holding a fake browser launcher: a script that writes how many arguments it got and
// its first one, byte for byte, then exits with `exitStatus`.
class FakeLauncher {
 public:
  // The process id and a random number go into the folder name, so test runs side by side do not
  // share files. The script moves arg1 into place before argc, so once argc exists arg1 is
  // complete too.
  explicit FakeLauncher(int exitStatus = 0) {
    std::random_device seed;
    dir_ = fs::temp_directory_path() /
           ("longshot-device-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    fs::create_directories(dir_);
    script_ = dir_ / "fake-browser";
    // Written to temporary names and renamed, so that a reader never sees half a file.
    std::ofstream(script_) << "#!/bin/sh\n"
                           << "printf '%s' \"$#\" > '" << (dir_ / "argc.tmp").string() << "'\n"
                           << "printf '%s' \"$1\" > '" << (dir_ / "arg1.tmp").string() << "'\n"
                           << "mv '" << (dir_ / "arg1.tmp").string() << "' '" << (dir_ / "arg1").string()
                           << "'\n"
                           << "mv '" << (dir_ / "argc.tmp").string() << "' '" << (dir_ / "argc").string()
                           << "'\n"
                           << "exit " << exitStatus << "\n";
    // The stream above is a temporary, closed at the end of its statement, so the script is fully
    // written before it can run. Without the execute bit set here the launch would fail.
    fs::permissions(script_, fs::perms::owner_all);
  }
  // Takes the error_code overload because an exception leaving a destructor would end the test
  // program.
  ~FakeLauncher() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& Dir() const { return dir_; }
  std::string Program() const { return script_.string(); }
  // A missing file reads as an empty string, the same as an empty one, so callers must wait for
  // the script to end before they compare.
  std::string Read(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path dir_;
  fs::path script_;
};

// The config gets only the script's path. The launcher must therefore outlive the launches, since
// its destructor deletes the script; the tests declare it before the device for that order.
Device SpawningDevice(const FakeLauncher& launcher) {
  return Device(Device::Config{.packageIdentifier = "com.longshot.sniper",
                               .launcher = Device::Launcher::kSpawn,
                               .launcherProgram = launcher.Program()});
}

TEST(DeviceTest, SpawnsTheLauncherWithTheAddressAsOneUnchangedArgumentAndReapsIt) {
  FakeLauncher launcher;
  Device device = SpawningDevice(launcher);
  // Were a shell to see this, it would split it at ';' and '&' and create the file "pwned".
  const std::string address = "https://example.com/p;q?a=1&b=$(touch${IFS}" +
                              (launcher.Dir() / "pwned").string() + ")`touch${IFS}" +
                              (launcher.Dir() / "pwned2").string() + "`|x>y";
  // ${IFS} expands to blanks in a shell, so the address carries working touch commands without
  // holding a space itself.
  ASSERT_TRUE(device.OpenUrl(address));
  // The script runs in another process, so its files can be read only after this wait. The
  // assertion stops the test here, because later comparisons would see half-finished results.
  ASSERT_TRUE(device.WaitForLaunches(30s)) << "the fake launcher never ended";

  EXPECT_EQ(launcher.Read("argc"), "1");
  EXPECT_EQ(launcher.Read("arg1"), address);
  EXPECT_FALSE(fs::exists(launcher.Dir() / "pwned"));
  EXPECT_FALSE(fs::exists(launcher.Dir() / "pwned2"));
  EXPECT_EQ(device.OpenedAddresses(), std::vector<std::string>{address});
  // Reaped: no child of this process is left, not even a zombie.
  errno = 0;
  // With WNOHANG, waitpid gives 0 while a child still runs and a process id for a zombie; only
  // with no child at all does it give -1 and ECHILD. Clearing errno first ties the code to this
  // call.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(DeviceTest, RefusedAddressesAndMissingLaunchersAreLoggedAndNothingStarts) {
  FakeLauncher launcher;
  Device device = SpawningDevice(launcher);
  // The mark limits the later lookup to lines logged from here on, so the count of two belongs to
  // the two refused addresses.
  const auto mark = engine::Log::Mark();
  EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(device.OpenUrl("https://example.com/\nsecond line"));
  EXPECT_EQ(device.RunningLaunches(), 0u);
  EXPECT_FALSE(fs::exists(launcher.Dir() / "argc"));
  EXPECT_TRUE(device.OpenedAddresses().empty());
  const std::vector<std::string> logged = engine::Log::LinesSince(mark);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("'file:///etc/passwd'"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("scheme 'file'"), std::string::npos) << logged[0];
  // The newline must come out as the text \x0A, which keeps an address from spreading over two log
  // lines.
  EXPECT_NE(logged[1].find("https://example.com/\\x0Asecond line"), std::string::npos) << logged[1];

  Device missing(Device::Config{.packageIdentifier = "com.longshot.sniper",
                                .launcher = Device::Launcher::kSpawn,
                                .launcherProgram = (launcher.Dir() / "no-such-browser").string()});
  const auto missingMark = engine::Log::Mark();
  // A program that cannot be started makes OpenUrl itself return false, and the address is not
  // listed as opened.
  EXPECT_FALSE(missing.OpenUrl("https://example.com/"));
  EXPECT_TRUE(missing.OpenedAddresses().empty());
  const std::vector<std::string> missingLog = engine::Log::LinesSince(missingMark);
  ASSERT_EQ(missingLog.size(), 1u);
  EXPECT_NE(missingLog[0].find("no-such-browser"), std::string::npos) << missingLog[0];
}

TEST(DeviceTest, ALauncherThatFailsIsReportedWhenReaped) {
  FakeLauncher launcher(/*exitStatus=*/3);
  Device device = SpawningDevice(launcher);
  const auto mark = engine::Log::Mark();
  // OpenUrl succeeds although the launcher will fail: it tells only that the process started. The
  // exit status, 3 here, is known once WaitForLaunches has reaped it.
  ASSERT_TRUE(device.OpenUrl("https://example.com/"));
  ASSERT_TRUE(device.WaitForLaunches(30s));
  bool reported = false;
  for (const std::string& line : engine::Log::LinesSince(mark)) {
    reported = reported || line.find("exited with status 3") != std::string::npos;
  }
  EXPECT_TRUE(reported);
}

TEST(DeviceTest, RecordingDeviceRecordsAddressesAndKeepsTheOtherServicesState) {
  Device device(Device::Config{.packageIdentifier = "com.longshot.sniper"});
  EXPECT_EQ(device.GetConfig().launcher, Device::Launcher::kRecord);
  // The scheme is matched without regard to case, yet the address is recorded exactly as given,
  // capitals included.
  EXPECT_TRUE(device.OpenUrl("HTTPS://play.google.com/store/apps/details?id=com.longshot.sniper"));
  EXPECT_FALSE(device.OpenUrl("javascript:alert(1)"));
  EXPECT_EQ(device.OpenedAddresses(),
            std::vector<std::string>{"HTTPS://play.google.com/store/apps/details?id=com.longshot.sniper"});
  EXPECT_EQ(device.RunningLaunches(), 0u);

  int forwarded = 0;
  // No handler is set yet, but the call still counts. Two calls therefore give a count of 2 while
  // the handler sees only the second.
  device.Vibrate();
  device.SetVibrateHandler([&forwarded] { ++forwarded; });
  device.Vibrate();
  EXPECT_EQ(device.VibrateCount(), 2);
  EXPECT_EQ(forwarded, 1);

  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());

  EXPECT_FALSE(device.ScreenNeverSleeps());
  device.SetScreenNeverSleeps(true);
  EXPECT_TRUE(device.ScreenNeverSleeps());
  EXPECT_EQ(device.PackageIdentifier(), "com.longshot.sniper");
}

TEST(DeviceTest, TheDefaultDeviceRecordsWithTheSettingsPackageAndCanBeReset) {
  // The default device is shared by the whole process, so an earlier test may have changed it. The
  // reset gives a known start.
  ResetDefaultDevice();
  EXPECT_EQ(DefaultDevice().GetConfig().launcher, Device::Launcher::kRecord);
  EXPECT_EQ(DefaultDevice().PackageIdentifier(), DefaultSettings().PackageIdentifier());
  EXPECT_EQ(DefaultDevice().PackageIdentifier(), "com.longshot.sniper");
  DefaultDevice().Quit();
  // Quit above sets the flag so that the reset has something to clear. It also leaves no quit
  // request behind for later tests.
  ResetDefaultDevice();
  EXPECT_FALSE(DefaultDevice().QuitRequested());
}

}  // namespace
}  // namespace device
