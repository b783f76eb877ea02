#pragma once
// A test starts with an empty in-memory store and an empty export table, and gives back whatever table
// it found, so that the framework's parts never see state left by an earlier test in the same binary.
#include <gtest/gtest.h>

#include "platform/fps/GameExports.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"

namespace testsupport {

class FreshStateFixture : public ::testing::Test {
 public:
  void SetUp() override {
    store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
    savedExports = fps::Exports();
    fps::Exports() = {};
  }
  void TearDown() override {
    fps::Exports() = savedExports;
    store::SetDefaultStore(nullptr);
  }

  fps::GameExports savedExports;
};

}  // namespace testsupport
