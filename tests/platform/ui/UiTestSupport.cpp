/*
 * Lets widget tests see which operations a scene's bindings called: a probe turns each call into a
 * line of text in one log, and loading a scene empties that log first.
 */
#include "UiTestSupport.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace uitest {

std::vector<std::string>& Calls() {
  // One log serves the whole process, so entries outlive a test until someone clears them.
  static std::vector<std::string> calls;
  return calls;
}

namespace {
void Record(const engine::Component& c, const std::string& call) {
  Calls().push_back(c.gameObject().name() + "." + call);
}
std::string Number(float v) {
  std::ostringstream s;
  // A stream drops trailing zeros, giving "60.5" where std::to_string would give "60.500000".
  s << v;
  return s.str();
}
}  // namespace

void UiProbe::Clicked() {
  Record(*this, "Clicked()");
}
void UiProbe::Flag(bool on) {
  Record(*this, std::string("Flag(") + (on ? "true" : "false") + ")");
}
void UiProbe::Amount(float value) {
  Record(*this, "Amount(" + Number(value) + ")");
}
void UiProbe::Level(int number) {
  Record(*this, "Level(" + std::to_string(number) + ")");
}
void UiProbe::Name(std::string text) {
  Record(*this, "Name(" + text + ")");
}
void UiProbe::Pair(int a, int b) {
  Record(*this, "Pair(" + std::to_string(a) + "," + std::to_string(b) + ")");
}

void UiProbe::Describe(engine::TypeBuilder<UiProbe>& b) {
  // The order of registration shows in the error text that lists a type's operations, which
  // ValueBindingTest compares.
  b.Op("Clicked", &UiProbe::Clicked)
      .Op("Flag", &UiProbe::Flag)
      .Op("Amount", &UiProbe::Amount)
      .Op("Level", &UiProbe::Level)
      .Op("Name", &UiProbe::Name)
      .Op("Pair", &UiProbe::Pair);
}
LONGSHOT_REGISTER(UiProbe);

std::string LoadScene(engine::Engine& engine, const char* sceneJson) {
  Calls().clear();
  engine.content().AddScene("Menus", engine::Json::parse(sceneJson));
  engine.LoadSceneNow("Menus");
  return engine.lastLoadError();
}

}  // namespace uitest
