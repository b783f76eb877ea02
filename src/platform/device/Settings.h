#pragma once
// Settings: the game's fixed configuration — the application's package identifier, the addresses the menus
// open and, in later sections, the ad networks' identifiers — read from assets/settings.json.
//
// File layout (every listed key is required; other keys and sections are kept and reachable by Get()):
//   {
//     "package": "com.longshot.sniper",                      an Android-style package identifier
//     "addresses": {
//       "storeDetails": "https://...details?id={package}",   a store details page; {package} is replaced
//       "ratingStorePrefix": "https://...details?id=",       the rating page: this prefix + the package
//       "developerPage": "https://...",                      the maker's page on the store
//       "socialPage": "https://..."                          the maker's social network page
//     },
//     "ads": { ... }                                         read by the ad services through Get()
//   }
//
// Loading checks the whole file before anything uses it: a file that cannot be read, is not JSON, misses a
// required key, holds a value of the wrong kind, a malformed package identifier or an address that
// CheckAddress() refuses (after the package is put in) is rejected with one message naming the file, the
// JSON pointer of the fault and what to write instead. Nothing half-loaded is ever returned.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace device {

class Settings {
 public:
  // Reads and checks `file`. On a fault returns nothing, logs the message as an error and, when `error` is
  // given, stores it there too.
  static std::optional<Settings> Load(const std::filesystem::path& file, std::string* error = nullptr);
  // The same checks on a parsed document; `source` names it in messages (normally the file's path).
  static std::optional<Settings> FromJson(nlohmann::json document, std::string_view source,
                                          std::string* error = nullptr);

  // An empty configuration (no file): every address is empty, and so refused by Device::OpenUrl().
  Settings() = default;

  const std::string& PackageIdentifier() const { return package_; }
  // The store's details page of this application.
  std::string StoreDetailsAddress() const { return StoreDetailsAddress(package_); }
  // The store's details page of another application (the menus advertise the maker's other games). Bytes of
  // `packageIdentifier` other than letters, digits and "-._~" are percent-encoded, so that an identifier
  // from content can neither add query parameters nor break the address.
  std::string StoreDetailsAddress(std::string_view packageIdentifier) const;
  // The page the rating prompt opens: the rating prefix followed by this application's package identifier.
  std::string RatingStoreAddress() const { return ratingPrefix_ + package_; }
  const std::string& DeveloperPageAddress() const { return developerPage_; }
  const std::string& SocialPageAddress() const { return socialPage_; }

  // Any value of the file by JSON pointer ("/ads/admob/testAppId"); null when absent or when the pointer
  // is malformed. The pointer stays valid as long as this Settings object.
  const nlohmann::json* Get(std::string_view jsonPointer) const;
  // The text at `jsonPointer`, or nothing when absent or not a text.
  std::optional<std::string> GetText(std::string_view jsonPointer) const;

  // Where the settings came from ("" for an empty configuration).
  const std::string& Source() const { return source_; }

  static constexpr std::string_view kPackagePlaceholder = "{package}";

 private:
  nlohmann::json document_;
  std::string source_;
  std::string package_;
  std::string storeDetails_;  // with kPackagePlaceholder in it
  std::string ratingPrefix_;
  std::string developerPage_;
  std::string socialPage_;
};

}  // namespace device
