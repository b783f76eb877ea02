#pragma once
// PlayerController: the player's health, hunger and thirst, zoom state, hit notices and HUD, and the
// pause-menu switch. It sits on the player's root object (tag "Player", layer 11) next to the
// MovementController, the CharacterController, the InputState and the MouseLook; the main camera (with its
// CameraRig) and the weapon holder (with its WeaponInventory) are below it.
//
// Lifecycle:
// - OnCreate copies the HUD references from Exports().hud() when the game provides them (the HUD must
//   exist before the player is instanced; with no HUD the authored references stay), adds an AmmoReadout
//   to the ammo text objects that lack one, and finds the sibling framework components left unset.
// - OnStart reads the stored game mode (Exports().gameType): the wave and warm-up HUD elements are shown
//   for wave survival (2) and hidden otherwise.
// - Tick (every frame, also at time scale 0 so that the menu can be closed): the menu input, the zoom
//   input (while `handleZoomInput`), hunger and thirst, the pain fade, the hit marker and the HUD texts.
// - LateTick: the crosshair (crosshairUiRect, authored at the screen's centre) is shifted over the
//   weapon's CrosshairPoint() as the main camera sees it; with no point it stays where it was authored.
//   The crosshair object is hidden while zoomed (the scope replaces it) and once dead.
//
// Death: the first time `health` reaches 0 or less the player is `dead`: health is held at 0, zoom is
// dropped, movement and look ignore input, and Exports().playerDied runs exactly once. Later damage and
// healing change nothing.
//
// Content: {"type": "PlayerController", "health": 100, "maximumHealth": 100, "invulnerable": false,
//           "usingHunger": false, "usingThirst": false, ...}
#include <string_view>

#include "platform/engine/Registry.h"
#include "platform/fps/GameExports.h"
#include "platform/math/Math.h"

namespace fps {

// What hurt the player: an enemy's bullet, a blast (mine, barrel, grenade), a fall, or anything else.
enum class DamageCause { Other, Shot, Blast, Fall };

class AmmoReadout;
class CameraRig;
class InputState;
class MouseLook;
class MovementController;
class WeaponInventory;

class PlayerController : public engine::Component, public HudRefs {
 public:
  // The store key of the game type (0 story, 1 faction war, 2 wave survival). The game's progress facade
  // names the same key; the framework may not include it, so the text is repeated here.
  static constexpr int kWaveSurvival = 2;

  // --- health ---------------------------------------------------------------------------------------------
  float health = 100;
  float maximumHealth = 100;
  // Damage is ignored while set (the pause menu's "Invulnerable").
  bool invulnerable = false;
  bool dead = false;

  // --- hunger and thirst
  // ------------------------------------------------------------------------------------ While a switch is on
  // its points rise by the rate per second up to the maximum; at the maximum the player loses
  // `starvationDamage` health per second. Switched off, the points stand still and the HUD element is hidden.
  bool usingHunger = false;
  bool usingThirst = false;
  float hungerPoints = 0;
  float maxHungerPoints = 100;
  float hungerRate = 0.2f;
  float thirstPoints = 0;
  float maxThirstPoints = 100;
  float thirstRate = 0.3f;
  float starvationDamage = 1;

  // --- zoom and weapon-facing state
  // ------------------------------------------------------------------------- The scope is up. The weapon
  // writes it too (a reload drops the zoom); the CameraRig reads it.
  bool zoomed = false;
  // Whether this component turns the zoom input into `zoomed` (a weapon that runs its own zoom clears it).
  bool handleZoomInput = true;
  // Zoom input toggles the scope on each press (touch button); otherwise the scope is up while held.
  bool toggleZoom = true;
  bool canBackstab = false;
  // The HUD shows the ammunition readouts (read by the weapon on selection).
  bool showAmmo = true;

  // --- hit notice, hit marker and pain fade
  // ----------------------------------------------------------------- Game time of the last hit notice
  // (ShowHitMarker); -1 before the first.
  float hitTime = -1;
  // Seconds the hit marker stays up after a hit notice.
  float hitMarkerTime = 0.3f;
  // Game time of the last damage taken; -1 before the first. `lastDamageFrom` is where it came from.
  float lastDamageTime = -1;
  math::Vec3 lastDamageFrom{0, 0, 0};
  // What dealt the last damage; the fail screen names what killed the player.
  DamageCause lastDamageCause = DamageCause::Other;
  // The pain overlay (painFadeObj) shows at `painFadeAlpha` when damage is taken and fades out over
  // `painFadeTime` seconds.
  float painFadeTime = 0.8f;
  float painFadeAlpha = 0.6f;

  // --- game type and pause menu
  // The game mode as read at OnStart.
  int gameType = 0;
  // The pause menu (an immediate-mode GUI component of the game) registers itself with SetMainMenu.
  engine::Ref<engine::Component> mainMenu;
  bool useMainMenu = true;
  bool menuShown = false;
  bool paused = false;
  // The time scale in force when the menu opened; restored when it closes.
  float rememberedTimeScale = 1;
  // Seconds of the level-load fade before RestartMap reloads the scene.
  float restartFadeTime = 0.5f;

  // --- the player's framework components (found on the player at creation when not set) --------------------
  engine::Ref<MovementController> movementController;
  engine::Ref<InputState> inputState;
  engine::Ref<MouseLook> mouseLook;
  engine::Ref<CameraRig> cameraRig;
  engine::Ref<WeaponInventory> weaponInventory;

  // --- operations
  // ------------------------------------------------------------------------------------------- Takes
  // `amount` of health (ignored while invulnerable or dead, or for amount <= 0). `from` is the attacker's
  // position (for the pain notice). Reaching 0 kills the player (see Death above).
  void ApplyDamage(float amount, math::Vec3 from, DamageCause cause = DamageCause::Other);
  // ApplyDamage from the player's own position (bindable: no vector arguments in bindings).
  void TakeDamage(float amount);
  // Adds `amount` of health up to maximumHealth; a dead player is not healed.
  void HealPlayer(float amount);
  // Adds to the points, clamped to 0..maximum (a negative amount feeds or waters the player).
  void AddHunger(float amount);
  void AddThirst(float amount);
  // The weapon's hit notice: hitTime := now and the hit marker shows for hitMarkerTime.
  void ShowHitMarker();
  // Time scale 1, the level-load fade, then a reload of the active scene (at the end of a frame).
  void RestartMap();
  // Opens the registered menu (enables it, remembers the time scale, sets it to 0) or closes it (disables
  // it, clears menuShown and paused, restores the time scale). Does nothing without a menu or while
  // !useMainMenu.
  void ToggleMainMenu();
  void SetMainMenu(engine::Component* menu, bool useMenu);

  bool hitMarkerShown() const { return hitMarkerShown_; }
  // The readouts of the ammo text object and of its shadow (none when that object is none).
  AmmoReadout* ammoText() const;
  AmmoReadout* ammoTextShadow() const;

  void OnCreate() override;
  void OnStart() override;
  void Tick() override;
  void LateTick() override;

  static void Describe(engine::TypeBuilder<PlayerController>& b);

 private:
  void Die();
  engine::Sequence RestartFade();
  void UpdateZoomInput();
  void UpdateHungerAndThirst(float dt);
  void UpdateOverlays(float now);
  void UpdateHud();

  void PlaceCrosshair();

  bool hitMarkerShown_ = false;
  // The crosshair's authored offsets, which the aim shift is added to.
  math::Vec2 crosshairMin_{0, 0};
  math::Vec2 crosshairMax_{0, 0};
  engine::Ref<ui::RectLayout> crosshairBase_;
  bool painShown_ = false;
  bool diedReported_ = false;
  // What the HUD texts show now, so a label is rebuilt only when its value changes.
  int shownHealth_ = -1;
  int shownHunger_ = -1;
  int shownThirst_ = -1;
  int shownHungerActive_ = -1;
  int shownThirstActive_ = -1;
};

}  // namespace fps
