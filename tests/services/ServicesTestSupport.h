/*
 * Gives each service test an empty store and an engine of its own, so preferences written by one
 * test do not reach the next. A derived fixture that overrides SetUp has to call this one first.
 */
#pragma once
// A bare engine with the modules the services use, a fresh in-memory store, and helpers to build objects.
#include <gtest/gtest.h>

#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"

namespace servicestest {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
    // The returned modules are ignored; the calls only make sure each is present before a test
    // adds components.
    eng.Get<input::InputModule>();
    eng.Get<gui::GuiModule>();
    eng.Get<render::RenderModule>();
    eng.Get<audio::AudioModule>();
  }
  void TearDown() override { store::SetDefaultStore(nullptr); }

  template <class T>
  T* Add(const char* name, engine::GameObject* parent = nullptr) {
    return eng.CreateObject(name, parent)->AddComponent<T>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      eng.Frame(1.0f / 60);
  }
  store::KeyValueStore& Store() { return store::DefaultStore(); }
  render::RenderModule& Render() { return eng.Get<render::RenderModule>(); }

  engine::Engine eng;
};

}  // namespace servicestest
