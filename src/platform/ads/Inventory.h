#pragma once
// What each simulated ad network has to give in this run, and how long its loads and videos take.
//
// Players get it from assets/settings.json ("/ads/inventory"), scenarios from their "ads" field; both use
// the same keys:
//   {"engine": "ready", "audience": "skip", "admob": "none", "video_seconds": 3, "load_seconds": 0.5}
// Stock per network: "none" (nothing to show), "ready" (plays to its end and pays), "skip" (the viewer
// closes it early), "fail" (the load or the show fails), and for the Audience Network only "destroyed"
// (its activity goes away without a close). Seconds are unscaled: a paused game does not stop a video.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ads {

enum class Stock { kNone, kReady, kSkip, kFail, kDestroyed };

const char* StockName(Stock stock);

struct Inventory {
  Stock engine = Stock::kReady;
  Stock audience = Stock::kReady;
  Stock admob = Stock::kReady;
  float videoSeconds = 3.0f;
  float loadSeconds = 0.5f;

  // Reads the keys above over the defaults. An unknown key, an unknown stock, a stock a network does not
  // have, or a negative, non-numeric or absurd length throws BadInventory naming `where`, the key and the
  // accepted values.
  static Inventory FromJson(const nlohmann::json& j, std::string_view where);
};

class BadInventory : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ads
