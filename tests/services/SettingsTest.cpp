/*
 * Follows settings between the stored preferences, the toggles and sliders that show them, and the
 * audio, render, camera and look state they control. Initialization carries stored values to the
 * widgets and applies them, while the setters and change handlers go the other way, from a widget
 * or an argument to the store and the running state. ApplyStoredView takes stored values straight
 * to the render state without a panel. On/off settings are stored as 3 for on, and any other value
 * reads as off.
 */
#include "services/Settings.h"

#include "ServicesTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "platform/fps/MouseLook.h"
#include "platform/render/Camera.h"
#include "services/SliderSettings.h"
#include "services/SlidersScript.h"

namespace game {
namespace {

using Prefs = PlayerPrefsManager;

class SettingsTest : public servicestest::ServicesTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it installs the store and the modules that the components
    // below use.
    ServicesTest::SetUp();
    settings = Add<Settings>("Settings");
    // The loop goes over the addresses of the fields, so each one is pointed at a toggle on an
    // object of its own.
    for (auto* t :
         {&settings->AmbientSound, &settings->AmbientMusic, &settings->amplifyColor,
          &settings->lowQualityToggle, &settings->midQualityToggle, &settings->highQualityToggle,
          &settings->lowResToggle, &settings->medResToggle, &settings->highResToggle, &settings->fpsToggle})
      *t = Add<ui::Toggle>("Toggle");
    click = Add<audio::AudioSource>("Click");
    click->clip = "click";
    // With play-on-awake off, a playing source in a test can only come from the settings code.
    click->playOnAwake = false;
    music = Add<audio::AudioSource>("Music");
    music->playOnAwake = false;
    settings->buttonAudioSource = click;
    settings->bgMusicAudioSource = music;
  }
  // The toggles standing for a choice of three, as on/off.
  std::array<bool, 3> Quality() const {
    return {settings->lowQualityToggle->isOn, settings->midQualityToggle->isOn,
            settings->highQualityToggle->isOn};
  }
  std::array<bool, 3> Resolution() const {
    return {settings->lowResToggle->isOn, settings->medResToggle->isOn, settings->highResToggle->isOn};
  }

  Settings* settings = nullptr;
  audio::AudioSource* click = nullptr;
  audio::AudioSource* music = nullptr;
};

TEST_F(SettingsTest, InitializationShowsTheStoredChoicesAndLeavesUnknownOnesAsAuthored) {
  // Authored: the middle toggle of each choice on.
  struct Case {
    int quality, resolution;
    std::array<bool, 3> quality3, resolution3;
  };
  // Quality 0, 3 and 5 stand for low, middle and high, as do heights 506, 720 and 1080.
  const Case cases[] = {
      {0, 506, {true, false, false}, {true, false, false}},
      {3, 720, {false, true, false}, {false, true, false}},
      {5, 1080, {false, false, true}, {false, false, true}},
      // 0 is a stored resolution that was never chosen; 7 and 900 are no choice at all.
      {7, 0, {false, true, false}, {false, true, false}},
      {-1, 900, {false, true, false}, {false, true, false}},
  };
  // The authored state is restored for each case. Without that, the high toggles left on by 5 and
  // 1080 would still be on for the unknown values, which must leave the middle ones on.
  for (const Case& c : cases) {
    for (auto* t : {&settings->lowQualityToggle, &settings->highQualityToggle, &settings->lowResToggle,
                    &settings->highResToggle})
      (*t)->isOn = false;
    settings->midQualityToggle->isOn = true;
    settings->medResToggle->isOn = true;
    Prefs::SetQuality(c.quality);
    Prefs::SetResolution(c.resolution);
    settings->Initialization();
    EXPECT_EQ(Quality(), c.quality3) << "quality " << c.quality;
    EXPECT_EQ(Resolution(), c.resolution3) << "resolution " << c.resolution;
  }
}

TEST_F(SettingsTest, FlagsShowOnOnlyForThreeAndSwitchTheirObjects) {
  Prefs::SetAmbientSound(1);  // any value but 3 reads off
  Prefs::SetAmbientMusic(3);
  Prefs::SetAmbientColor(3);
  settings->Initialization();
  EXPECT_FALSE(settings->AmbientSound->isOn);
  EXPECT_TRUE(settings->AmbientMusic->isOn);
  EXPECT_TRUE(settings->amplifyColor->isOn);
  EXPECT_FALSE(click->gameObject().activeSelf()) << "sound off deactivates the click's object";
  EXPECT_TRUE(music->gameObject().activeSelf());
  EXPECT_EQ(eng.Get<audio::AudioModule>().effectsVolume(), 0.0f) << "and silences the effects";
}

TEST_F(SettingsTest, SwitchingSoundStoresItAndTheClickIsHeardOnlyWhenOn) {
  settings->Initialization();  // nothing stored: sound off
  // The setter reads the toggle, so the toggle has to change before the call, as it would under a
  // player's finger.
  settings->AmbientSound->isOn = true;
  settings->Set_AmbientSound();
  EXPECT_EQ(Prefs::GetAmbientSound(), 3);
  // Initialization had deactivated the click's object, so a playing click shows that the setter
  // activates the object before it plays the sound.
  EXPECT_TRUE(click->isPlaying()) << "the click of the toggle that switched sound on is heard";
  EXPECT_EQ(eng.Get<audio::AudioModule>().effectsVolume(), 1.0f);

  settings->AmbientSound->isOn = false;
  settings->Set_AmbientSound();
  EXPECT_EQ(Prefs::GetAmbientSound(), 0);
  EXPECT_FALSE(click->isPlaying()) << "its object is inactive: the click after switching off is silent";

  settings->AmbientMusic->isOn = false;
  settings->Set_AmbientMusic();
  EXPECT_EQ(Prefs::GetAmbientMusic(), 0);
  EXPECT_FALSE(music->gameObject().activeSelf());
}

TEST_F(SettingsTest, QualityResolutionAndColourReachTheRenderState) {
  // Quality and resolution are passed as the values to store, while the colour setter takes its
  // state from the toggle.
  settings->SetQualityLevel(3);
  settings->SetResolution(506);
  settings->amplifyColor->isOn = true;
  settings->Set_AmplifyColor();
  EXPECT_EQ(Prefs::GetQuality(), 3);
  EXPECT_EQ(Prefs::GetResolution(), 506);
  EXPECT_EQ(Prefs::GetAmbientColor(), 3);
  EXPECT_EQ(Render().quality.level, 3);
  EXPECT_EQ(Render().view.renderHeight, 506);
  EXPECT_TRUE(Render().view.colorGrading);
}

TEST_F(SettingsTest, EveryStartAppliesTheStoredView) {
  // The first four fields are what is stored; the last three are what the render state must then
  // hold. Colour 1 expects no grading, since only 3 means on.
  struct Case {
    bool stored;
    int quality, resolution, color;
    int level, height;
    bool grading;
  };
  const Case cases[] = {
      {false, 0, 0, 0, render::Quality::kHigh, 0, false},  // a fresh install keeps the engine's start level
      {true, 0, 506, 3, 0, 506, true},
      {true, 3, 720, 0, 3, 720, false},
      {true, 5, 1080, 1, 5, 1080, false},
      {true, 9, 640, 0, render::Quality::kHigh, 0, false},  // nothing the settings offer: left alone
  };
  for (const Case& c : cases) {
    // All cases share one engine and one store, so both are put back to a fresh install before
    // each one.
    Store().DeleteAll();
    Render().quality.level = render::Quality::kHigh;
    Render().view = {};
    if (c.stored) {
      Prefs::SetQuality(c.quality);
      Prefs::SetResolution(c.resolution);
      Prefs::SetAmbientColor(c.color);
    }
    Settings::ApplyStoredView(eng);
    EXPECT_EQ(Render().quality.level, c.level) << "quality " << c.quality;
    EXPECT_EQ(Render().view.renderHeight, c.height) << "resolution " << c.resolution;
    EXPECT_EQ(Render().view.colorGrading, c.grading);
  }
}

TEST(SlidersScriptTest, ViewDistanceIsStoredWholeWithHalvesToEven) {
  // 60.5 goes down to 60 and 61.5 up to 62, since a half goes to the even neighbour; rounding
  // halves up would give 61 for the first.
  const std::pair<float, int> cases[] = {{60.4f, 60}, {60.5f, 60}, {61.5f, 62}, {59.6f, 60}, {100, 100}};
  for (auto [value, stored] : cases)
    EXPECT_EQ(SlidersScript::StoredFar(value), stored) << value;
}

TEST_F(SettingsTest, SlidersTakeTheStoredValuesAndApplyChangesToTheLookAndTheCamera) {
  auto* cam = Add<render::Camera>("Camera");
  cam->isMain = true;
  cam->farClipPlane = 1000;
  auto* look = Add<fps::MouseLook>("Player");
  Prefs::SetSensitivity(4.25f);
  Prefs::SetFAR(80);

  auto* panel = eng.CreateObject("Panel");
  // The panel stays inactive while its sliders are attached, because activating it is what reads
  // the store and needs them in place.
  panel->SetActive(false);
  auto* sliders = panel->AddComponent<SlidersScript>();
  sliders->sensitivitySlider = Add<ui::Slider>("Sensitivity");
  sliders->sensitivitySlider->maxValue = 10;
  sliders->farSlider = Add<ui::Slider>("Far");
  sliders->farSlider->maxValue = 200;
  panel->SetActive(true);  // activation initialises
  EXPECT_FLOAT_EQ(sliders->sensitivitySlider->value, 4.25f);
  EXPECT_FLOAT_EQ(sliders->farSlider->value, 80);
  EXPECT_FLOAT_EQ(look->sensitivity, 4.25f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 80);

  // Drag only moves the slider here; the change handler is called by hand afterwards and picks up
  // the new value.
  sliders->farSlider->Drag(61.5f);
  sliders->OnChangeFOV();
  sliders->sensitivitySlider->Drag(1.75f);
  sliders->OnChangeSensitivity();
  EXPECT_EQ(Prefs::GetFAR(), 62);
  // The camera gets the rounded distance that was stored, 62, not the slider's 61.5. Sensitivity
  // is not rounded and keeps its 1.75.
  EXPECT_FLOAT_EQ(cam->farClipPlane, 62);
  EXPECT_FLOAT_EQ(Prefs::GetSensitivity(), 1.75f);
  EXPECT_FLOAT_EQ(look->sensitivity, 1.75f);
}

TEST_F(SettingsTest, APanelWithoutSlidersOrClickChangesNothingAndDoesNotFail) {
  auto* sliders = Add<SlidersScript>("Bare");
  sliders->Initialization();
  sliders->OnChangeFOV();
  sliders->OnChangeSensitivity();
  // The keys must be absent altogether: without a slider a handler may not even write a default.
  EXPECT_FALSE(Store().HasKey("FAR"));
  EXPECT_FALSE(Store().HasKey("Sensitivity"));
}

TEST_F(SettingsTest, ZoomSliderMinimumFollowsTheWeaponAndLeavingResetsIt) {
  // Weapons 0 to 3 each set a minimum of their own; 4 and -1 have none, so the slider keeps the
  // 0.5 it is given below.
  const std::pair<int, float> cases[] = {{0, 6}, {1, 2}, {2, 8}, {3, 1}, {4, 0.5f}, {-1, 0.5f}};
  for (auto [gun, minimum] : cases) {
    Prefs::SetCurrentlySelectedGun(gun);
    auto* panel = eng.CreateObject("Zoom");
    // The weapon is stored before the panel is activated, because the minimum is chosen on
    // activation.
    panel->SetActive(false);
    auto* zoom = panel->AddComponent<SliderSettings>();
    zoom->slider = Add<ui::Slider>("Slider");
    zoom->slider->minValue = 0.5f;
    zoom->slider->maxValue = 10;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(zoom->slider->minValue, minimum) << "weapon " << gun;
    // 9 is below the maximum of 10 and counts as zooming. Leaving the panel puts the slider back
    // at 10, and the handler then turns shouldZoom off.
    zoom->slider->Drag(9);
    zoom->OnChangeFunction();
    EXPECT_TRUE(zoom->shouldZoom);
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(zoom->slider->value, 10) << "leaving the panel drops the zoom";
    zoom->OnChangeFunction();
    EXPECT_FALSE(zoom->shouldZoom);
  }
}

}  // namespace
}  // namespace game
