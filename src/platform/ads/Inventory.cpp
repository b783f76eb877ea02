/*
 * Turns the JSON description of ad stock and timings into an Inventory, or throws an error that
 * names the place and what was expected. FromJson walks the keys and passes each value to
 * ReadStock or ReadSeconds, which do the checking.
 */
#include "platform/ads/Inventory.h"

#include <cmath>

namespace ads {

// ReadStock compares its input with these names, so changing one here also changes what the
// settings accept.
const char* StockName(Stock stock) {
  switch (stock) {
    case Stock::kNone:
      return "none";
    case Stock::kReady:
      return "ready";
    case Stock::kSkip:
      return "skip";
    case Stock::kFail:
      return "fail";
    case Stock::kDestroyed:
      return "destroyed";
  }
  return "?";
}

namespace {

Stock ReadStock(const nlohmann::json& v, const std::string& where, const std::string& key,
                bool canBeDestroyed) {
  const std::string accepted = canBeDestroyed ? "\"none\", \"ready\", \"skip\", \"fail\" or \"destroyed\""
                                              : "\"none\", \"ready\", \"skip\" or \"fail\"";
  if (!v.is_string()) throw BadInventory(where + "." + key + ": expected " + accepted + ", got " + v.dump());
  const std::string s = v.get<std::string>();
  for (Stock st : {Stock::kNone, Stock::kReady, Stock::kSkip, Stock::kFail, Stock::kDestroyed}) {
    if (s != StockName(st)) continue;
    // For a network without this stock, "destroyed" leaves the loop and ends in the same error as
    // an unknown word.
    if (st == Stock::kDestroyed && !canBeDestroyed) break;
    return st;
  }
  throw BadInventory(where + "." + key + ": unknown value \"" + s + "\" (expected " + accepted + ")");
}

// The type test comes first because get<double> throws the library's own exception on a
// non-number. Both ends are allowed: 0 and 86400 pass, 86401 does not.
float ReadSeconds(const nlohmann::json& v, const std::string& where, const std::string& key) {
  // A day is far beyond any video; larger values are a typo that would freeze the overlay.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 86400)
    throw BadInventory(where + "." + key + ": expected seconds from 0 to 86400, got " + v.dump());
  return v.get<float>();
}

}  // namespace

Inventory Inventory::FromJson(const nlohmann::json& j, std::string_view whereView) {
  const std::string where(whereView);
  if (!j.is_object())
    throw BadInventory(
        where + ": expected an object with engine, audience, admob, video_seconds, load_seconds; got " +
        j.dump());
  // Starts from the defaults, so {"admob": "none"} keeps the other two ready, with 3 s videos and
  // 0.5 s loads. A throw part-way discards inv, so the caller gets no half-read result.
  Inventory inv;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "engine")
      inv.engine = ReadStock(*it, where, key, false);
    else if (key == "audience")
      inv.audience = ReadStock(*it, where, key, true);
    else if (key == "admob")
      inv.admob = ReadStock(*it, where, key, false);
    else if (key == "video_seconds")
      inv.videoSeconds = ReadSeconds(*it, where, key);
    else if (key == "load_seconds")
      inv.loadSeconds = ReadSeconds(*it, where, key);
    else
      throw BadInventory(where + ": unknown key '" + key +
                         "' (keys: engine, audience, admob, video_seconds, load_seconds)");
  }
  return inv;
}

}  // namespace ads
