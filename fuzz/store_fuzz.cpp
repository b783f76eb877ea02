// The store's open path fuzzed: the input is the bytes of progress.db found at start. Whatever they are,
// the store opens, a set is read back, and a file that is set aside keeps every byte it had.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = [] {
    engine::Log::SetEcho(false);
    fs::path d = fs::temp_directory_path() / ("longshot-store-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  for (auto& e : fs::directory_iterator(dir))
    fs::remove_all(e.path());
  const fs::path file = dir / "progress.db";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // On a full disk the input itself may land short; what is set aside must keep what was there.
  std::error_code ec;
  const auto written = fs::file_size(file, ec);
  if (ec) return 0;
  {
    auto store = store::KeyValueStore::Open(file);
    store->All();
    store->GetInt("Cash");
    store->SetInt("FuzzProbe", 12345);
    if (!store->InMemory() && store->GetInt("FuzzProbe") != 12345)
      fuzz::Broken("a set on a file store was not read back");
  }
  for (auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos &&
        fs::file_size(e.path()) != written)
      fuzz::Broken("a file set aside lost bytes: " + name);
  }
  return 0;
}
