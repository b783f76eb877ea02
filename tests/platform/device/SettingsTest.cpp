/*
 * Loads settings files from disk and checks both the values and the error texts. The first test
 * reads the shipped settings.json and passes its addresses through CheckAddress, so a bad edit to
 * that file fails here. The second writes one broken file after another into a temporary folder
 * and requires each message to name the file, the place in it and the fault. It ends with a
 * correct file and a missing one.
 */
#include "BuildPaths.h"
#include "platform/device/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/device/AddressCheck.h"

namespace device {
namespace {

namespace fs = std::filesystem;

TEST(SettingsTest, TheShippedFileLoadsWithOpenableAddresses) {
  std::string error;
  const std::optional<Settings> settings =
      Settings::Load(fs::path(LONGSHOT_ASSETS) / "settings.json", &error);
  // The assertion must stop the test on failure, since the lines below read through the optional.
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->PackageIdentifier(), "com.longshot.sniper");
  EXPECT_EQ(settings->StoreDetailsAddress(),
            "https://play.google.com/store/apps/details?id=com.longshot.sniper");
  EXPECT_EQ(settings->RatingStoreAddress(),
            "https://play.google.com/store/apps/details?id=com.longshot.sniper");
  // These four go through the checker itself, so an entry that loads but would be refused when
  // opened is caught.
  for (const std::string& address : {settings->StoreDetailsAddress(), settings->RatingStoreAddress(),
                                     settings->DeveloperPageAddress(), settings->SocialPageAddress()}) {
    EXPECT_TRUE(CheckAddress(address).ok) << address;
  }

  // Another game's identifier goes in the same place; one from content cannot smuggle in parameters.
  EXPECT_EQ(settings->StoreDetailsAddress("com.longshot.other"),
            "https://play.google.com/store/apps/details?id=com.longshot.other");
  // The identifier is percent-encoded: & becomes %26, = becomes %3D and the space %20. It stays
  // one value of id instead of adding a parameter b.
  EXPECT_EQ(settings->StoreDetailsAddress("a&b=c d"),
            "https://play.google.com/store/apps/details?id=a%26b%3Dc%20d");

  // Later sections are reached by pointer; the ads section is marked as test values.
  ASSERT_NE(settings->Get("/ads/testValues"), nullptr);
  EXPECT_EQ(*settings->Get("/ads/testValues"), true);
  EXPECT_TRUE(settings->GetText("/ads/admob/testAppId"));
  EXPECT_EQ(settings->GetText("/addresses/socialPage"), settings->SocialPageAddress());
  // An unknown key, a pointer without its leading slash and a path that cannot be followed to its
  // end all give null, not an exception. GetText also gives no value when the entry exists but is
  // not a text, as with the whole ads section.
  EXPECT_EQ(settings->Get("/ads/nothing"), nullptr);
  EXPECT_EQ(settings->Get("no leading slash"), nullptr);
  EXPECT_EQ(settings->Get("/ads/admob/testDevices/x"), nullptr);
  EXPECT_EQ(settings->GetText("/ads"), std::nullopt);
}

TEST(SettingsTest, ABrokenFileIsRejectedNamingTheFileThePointerAndTheFault) {
  std::random_device seed;
  const fs::path dir = fs::temp_directory_path() /
                       ("longshot-settings-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
  fs::create_directories(dir);
  const fs::path file = dir / "settings.json";
  // Takes the inside of the addresses object, without its braces, and wraps it in a file with a
  // valid package. A case built this way can fail only over its addresses.
  auto withAddresses = [](std::string addresses) {
    return R"({"package": "com.longshot.sniper", "addresses": {)" + addresses + "}}";
  };
  // Loaded after the broken cases to show that the wrapper and the package are accepted, so the
  // failures above it come from the address entries.
  const std::string good = R"("storeDetails": "https://s.example/d?id={package}",
                              "ratingStorePrefix": "https://s.example/d?id=",
                              "developerPage": "https://s.example/dev", "socialPage": "https://social.example/ls")";
  struct Case {
    std::string text;
    std::vector<std::string> named;  // pieces the message must hold besides the file name
  };
  const std::vector<Case> cases = {
      {"{\"package\": \"com.a.b\",\n  \"addresses\": {", {"not valid JSON", "line 2"}},
      {"[1, 2]", {"/: expected an object"}},
      {R"({"addresses": {}})", {"/package: missing"}},
      {R"({"package": 7, "addresses": {}})", {"/package: expected a text, found number 7"}},
      {R"({"package": "Longshot", "addresses": {}})", {"/package: 'Longshot' is not a package identifier"}},
      {R"({"package": "com.longshot.sniper", "addresses": "https://x.example"})",
       {"/addresses: expected an object, found string"}},
      {withAddresses(R"("storeDetails": "https://s.example/d")"), {"/addresses/storeDetails", "{package}"}},
      {withAddresses(R"("storeDetails": "https://s.example/d?id={package}", "ratingStorePrefix": true)"),
       {"/addresses/ratingStorePrefix: expected a text, found boolean"}},
      {withAddresses(
           R"("storeDetails": "https://s.example/d?id={package}", "ratingStorePrefix": "https://s.example/r?id=",
                        "socialPage": "https://social.example")"),
       {"/addresses/developerPage: missing"}},
      {withAddresses(
           R"("storeDetails": "https://s.example/d?id={package}", "ratingStorePrefix": "https://s.example/r?id=",
                        "developerPage": "https://s.example/dev", "socialPage": "ftp://social.example/ls")"),
       {"/addresses/socialPage", "scheme 'ftp'"}},
      {withAddresses(
           R"("storeDetails": "market://details?id={package}", "ratingStorePrefix": "https://s.example/r?id=",
                        "developerPage": "https://s.example/dev", "socialPage": "https://social.example/ls")"),
       {"/addresses/storeDetails", "market://details?id={package}"}},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, which flushes the text before Load
    // opens the file. Truncating removes what a longer earlier case left.
    std::ofstream(file, std::ios::trunc) << c.text;
    std::string error;
    EXPECT_FALSE(Settings::Load(file, &error)) << c.text;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    for (const std::string& piece : c.named)
      EXPECT_NE(error.find(piece), std::string::npos) << error;
  }
  std::ofstream(file, std::ios::trunc) << withAddresses(good);
  std::string error;
  EXPECT_TRUE(Settings::Load(file, &error)) << error;

  // The same error string is used again, so this also needs Load to replace or extend it on
  // failure.
  EXPECT_FALSE(Settings::Load(dir / "missing.json", &error));
  EXPECT_NE(error.find("missing.json: cannot read"), std::string::npos) << error;
  // Only EXPECT checks come before this in the test, and they do not return early, so the folder
  // is removed even when a case fails.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace device
