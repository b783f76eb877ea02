#pragma once
// A component whose operations record their calls, and a scene loader for the widget tests.
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"

namespace uitest {

// Registered as "UiProbe". Every operation appends "Object.Op(value)" to the shared log.
class UiProbe : public engine::Component {
 public:
  void Clicked();
  void Flag(bool on);
  void Amount(float value);
  void Level(int number);
  void Name(std::string text);
  void Pair(int a, int b);
  static void Describe(engine::TypeBuilder<UiProbe>& b);
};

std::vector<std::string>& Calls();

// Loads `sceneJson` as the scene "Menus" into `engine`; returns the load error ("" when it loaded).
std::string LoadScene(engine::Engine& engine, const char* sceneJson);

}  // namespace uitest
