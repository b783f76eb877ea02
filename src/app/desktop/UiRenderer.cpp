/*
 * Turns the game's widgets, immediate-mode GUI commands, touch controls and scope view into
 * triangles, lines and text appended to an ImGui draw list, in pixels with y down. Canvas objects
 * go through DrawCanvases, which picks a tint from the widget's state, then draws picture,
 * minimap, widget parts and text in that order, so later parts cover earlier ones. Pictures have
 * no bitmaps: a sprite name selects a Shape, and partial fills become a fan of points or a clip
 * rectangle. The members fan_, lines_ and ellipsized_ are scratch buffers that the next use
 * overwrites, so a result has to be drawn before the next one is computed.
 */
#include "app/desktop/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/desktop/core/FillGeometry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/gui/Gui.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiModule.h"
#include "platform/widgets/MinimapView.h"

namespace desktop {

namespace {

// The tints multiply red, green and blue, so they darken any authored colour in proportion; only
// the disabled state also lowers the alpha.
constexpr float kPressedTint = 0.7f;
constexpr float kHoverTint = 0.95f;
constexpr float kDisabledTint = 0.78f;
constexpr float kDisabledAlpha = 0.5f;

// Converts a 0 to 1 colour to ImGui's packed bytes. Each channel is clamped after the tint is
// applied and then rounded, so 0.5 becomes 127.5 and then 128, and a value of 1.3 cannot overflow
// into a neighbouring channel.
ImU32 Pack(const math::Color& c, float tint = 1, float alpha = 1) {
  auto Byte = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(Byte(c.r * tint), Byte(c.g * tint), Byte(c.b * tint), Byte(c.a * alpha));
}

ImVec2 V(math::Vec2 p) {
  return {p.x, p.y};
}
ImVec2 Min(const gui::Rect& r) {
  return {r.x, r.y};
}
ImVec2 Max(const gui::Rect& r) {
  return {r.x + r.width, r.y + r.height};
}

// The band of a Ring picture.
float RingThickness(const gui::Rect& r) {
  // 12% of the shorter side, but at least 1.5 pixels so that small rings stay visible: a 100 pixel
  // ring has a band of 12. Full and partly filled rings both take their width from here, so the
  // band does not jump when a countdown starts.
  return std::max(1.5f, std::min(r.width, r.height) * 0.12f);
}

// Shrinks a rectangle on all four sides. The size stops at zero but the corner still moves the
// whole way: a width of 6 inset by 4 gives x + 4 and width 0.
gui::Rect Inset(const gui::Rect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

// What a sprite name can be drawn as. kUnknown looks like kRect but stays a value of its own so
// that DrawShape can report the name.
enum class Shape {
  kRect,
  kRounded,
  kEllipse,
  kRing,
  kCrosshair,
  kHitMarker,
  kCheck,
  kEdgeTop,
  kEdgeBottom,
  kEdgeLeft,
  kEdgeRight,
  kChevronUp,
  kChevronDown,
  kChevronLeft,
  kChevronRight,
  kUnknown
};

// Exact, case-sensitive match; several names share one shape. An empty name counts as a plain
// rectangle and gives no warning. A new shape needs a line here and a case in DrawShape.
Shape ShapeOf(std::string_view sprite) {
  if (sprite.empty() || sprite == "Rect") return Shape::kRect;
  if (sprite == "Rounded" || sprite == "Panel" || sprite == "Button" || sprite == "Background" ||
      sprite == "UISprite")
    return Shape::kRounded;
  if (sprite == "Circle" || sprite == "Knob" || sprite == "Dot") return Shape::kEllipse;
  if (sprite == "Ring") return Shape::kRing;
  if (sprite == "Crosshair") return Shape::kCrosshair;
  if (sprite == "HitMarker") return Shape::kHitMarker;
  if (sprite == "Check" || sprite == "Checkmark") return Shape::kCheck;
  // Edges: the colour at the named side of the rectangle, fading to nothing across it (a damage vignette
  // that leaves the middle of the screen clear).
  if (sprite == "EdgeTop") return Shape::kEdgeTop;
  if (sprite == "EdgeBottom") return Shape::kEdgeBottom;
  if (sprite == "EdgeLeft") return Shape::kEdgeLeft;
  if (sprite == "EdgeRight") return Shape::kEdgeRight;
  // Chevrons: a filled arrowhead pointing to the named side (where a shot came from).
  if (sprite == "ChevronUp") return Shape::kChevronUp;
  if (sprite == "ChevronDown") return Shape::kChevronDown;
  if (sprite == "ChevronLeft") return Shape::kChevronLeft;
  if (sprite == "ChevronRight") return Shape::kChevronRight;
  return Shape::kUnknown;
}

// A quarter of the shorter side, capped at 8 pixels: a 20 pixel high button gets corners of 5, and
// anything from 32 up gets 8.
float Rounding(const gui::Rect& r) {
  return std::min(8.0f, 0.25f * std::min(r.width, r.height));
}

// Three points given as fractions of the rectangle, so the tick stretches with it; the stroke
// follows the shorter side and never drops below 1.5 pixels.
void CheckMark(ImDrawList& list, const gui::Rect& r, ImU32 color) {
  const float s = std::min(r.width, r.height);
  const ImVec2 points[] = {{r.x + r.width * 0.18f, r.y + r.height * 0.52f},
                           {r.x + r.width * 0.42f, r.y + r.height * 0.76f},
                           {r.x + r.width * 0.82f, r.y + r.height * 0.26f}};
  list.AddPolyline(points, 3, color, 0, std::max(1.5f, s * 0.14f));
}

// A triangle pointing `degrees` clockwise from up (screen y down), `size` pixels long, centred on `at`.
void Arrow(ImDrawList& list, ImVec2 at, float degrees, float size, ImU32 color) {
  const float a = degrees * math::kDegToRad;
  // f points forward and r to the arrow's right. With y down, 0 degrees gives f = (0, -1) and r =
  // (1, 0), and 90 degrees gives f = (1, 0) and r = (0, 1). The tip lies 0.6 of the size ahead of
  // the centre and the base 0.4 behind it, 0.7 of the size wide.
  const ImVec2 f{std::sin(a), -std::cos(a)}, r{-f.y, f.x};
  const ImVec2 tip{at.x + f.x * size * 0.6f, at.y + f.y * size * 0.6f};
  const ImVec2 left{at.x - f.x * size * 0.4f - r.x * size * 0.35f,
                    at.y - f.y * size * 0.4f - r.y * size * 0.35f};
  const ImVec2 right{at.x - f.x * size * 0.4f + r.x * size * 0.35f,
                     at.y - f.y * size * 0.4f + r.y * size * 0.35f};
  list.AddTriangleFilled(tip, right, left, color);
}

}  // namespace

// The disc and its cross are fitted into `rect`, using the shorter side, while blips are placed
// from the corner of the view's own rect. The two rectangles have to agree for the blips to land
// on the disc.
void UiRenderer::DrawMinimap(ImDrawList& list, const widgets::MinimapView& view, const gui::Rect& rect) {
  const ImVec2 c{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  const float radius = std::min(rect.width, rect.height) * 0.5f;
  if (radius <= 0) return;
  list.AddCircleFilled(c, radius, IM_COL32(12, 22, 16, 170), 48);
  list.AddCircle(c, radius, IM_COL32(255, 255, 255, 150), 48, 2);
  list.AddLine({c.x - radius, c.y}, {c.x + radius, c.y}, IM_COL32(255, 255, 255, 40), 1);
  list.AddLine({c.x, c.y - radius}, {c.x, c.y + radius}, IM_COL32(255, 255, 255, 40), 1);
  const gui::Rect& base = view.rect();
  for (const widgets::MinimapBlip& blip : view.blips()) {
    const ImVec2 at{base.x + blip.position.x, base.y + blip.position.y};
    // Tiny blips are raised to 4 pixels so that they can still be seen.
    const float size = std::max(blip.size, 4.0f);
    const ImU32 color = Pack(blip.color);
    switch (blip.icon) {
      case widgets::MarkerIcon::kDot:
        list.AddCircleFilled(at, size * 0.5f, color, 16);
        break;
      case widgets::MarkerIcon::kSquare:
        list.AddRectFilled({at.x - size * 0.5f, at.y - size * 0.5f}, {at.x + size * 0.5f, at.y + size * 0.5f},
                           color);
        break;
      case widgets::MarkerIcon::kArrow:
        Arrow(list, at, blip.rotation, size, color);
        break;
    }
  }
  // Drawn last so that no blip hides the player. The arrow is 16% of the radius long, at least 8
  // pixels: a radius of 100 gives 16.
  Arrow(list, c, view.playerRotation(), std::max(8.0f, radius * 0.16f), IM_COL32(255, 255, 255, 240));
}

// Fills the shape held in fan_, where point 0 is the hub and the rest run along the rim. Each
// triangle hangs on the hub, so pies of more than half a turn, which are not convex, fill
// correctly too. Fewer than three points draw nothing.
void UiRenderer::FillFan(ImDrawList& list, ImU32 color) {
  if (fan_.size() < 3) return;
  const auto vertices = static_cast<int>(fan_.size());
  const int triangles = vertices - 2;
  // The reservation must match exactly what is written below: 5 points make 3 triangles, hence 9
  // indices and 5 vertices.
  list.PrimReserve(triangles * 3, vertices);
  // Read after PrimReserve, which may begin a new vertex range and restart the numbering, and
  // before the first PrimWriteVtx, which advances it.
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  // The draw list samples the font texture; its white texel leaves the vertex colour unchanged.
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  for (const math::Vec2& p : fan_)
    list.PrimWriteVtx(V(p), uv, color);
  for (int i = 1; i + 1 < vertices; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
}

// Draws a whole picture stretched over `r`. The colour arrives already tinted, and partial fills
// are handled by DrawImage before or around this call.
void UiRenderer::DrawShape(ImDrawList& list, std::string_view sprite, const gui::Rect& r, ImU32 color) {
  const float s = std::min(r.width, r.height);
  const ImVec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  const Shape shape = ShapeOf(sprite);
  switch (shape) {
    case Shape::kUnknown:
      // The name is remembered so that a missing picture is logged once and not on every frame.
      if (unknownSprites_.find(sprite) == unknownSprites_.end()) {
        unknownSprites_.emplace(sprite);
        engine::Log::Warning("ui: no picture named '" + std::string(sprite) +
                             "'; it is drawn as a plain rectangle (shapes: Rect, Rounded, Circle, Ring, "
                             "Crosshair, HitMarker, Check, Edge*, Chevron*)");
      }
      [[fallthrough]];
    case Shape::kRect:
      list.AddRectFilled(Min(r), Max(r), color);
      return;
    case Shape::kRounded:
      list.AddRectFilled(Min(r), Max(r), color, Rounding(r));
      return;
    case Shape::kEllipse:
      RadialFillFan(r, 1, 0, true, true, fan_);
      FillFan(list, color);
      return;
    case Shape::kRing: {
      const float thickness = RingThickness(r);
      // The stroke is centred on its path, so the path is pulled in by half the band to keep the
      // ring's outer edge on the rectangle.
      RadialFillFan(Inset(r, thickness * 0.5f), 1, 0, true, true, fan_);
      list.PathClear();
      // Starts at 1 to skip the hub. The final point is left out as well, since the closed flag
      // draws the joining segment back to the start.
      for (std::size_t i = 1; i + 1 < fan_.size(); ++i)
        list.PathLineTo(V(fan_[i]));
      list.PathStroke(color, ImDrawFlags_Closed, thickness);
      return;
    }
    case Shape::kCrosshair: {
      // Four arms run from the sides toward the middle and stop at the gap. In a 50 pixel square
      // the lines are 4 thick, the gap is 11 and each arm is 14 long.
      const float thickness = std::max(2.0f, s * 0.08f);
      const float gap = s * 0.22f;
      list.AddLine({r.x, c.y}, {c.x - gap, c.y}, color, thickness);
      list.AddLine({c.x + gap, c.y}, {r.x + r.width, c.y}, color, thickness);
      list.AddLine({c.x, r.y}, {c.x, c.y - gap}, color, thickness);
      list.AddLine({c.x, c.y + gap}, {c.x, r.y + r.height}, color, thickness);
      return;
    }
    case Shape::kHitMarker: {
      const float thickness = std::max(2.0f, s * 0.1f);
      // The share of the way to the centre that stays open: in a 100 pixel square the stroke from
      // the upper left corner ends at (35, 35), 70% of the way to (50, 50).
      const float gap = 0.3f;
      const ImVec2 corners[] = {
          {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
      for (const ImVec2& k : corners)
        list.AddLine(k, {k.x + (c.x - k.x) * (1 - gap), k.y + (c.y - k.y) * (1 - gap)}, color, thickness);
      return;
    }
    case Shape::kCheck:
      CheckMark(list, r, color);
      return;
    case Shape::kEdgeTop:
    case Shape::kEdgeBottom:
    case Shape::kEdgeLeft:
    case Shape::kEdgeRight: {
      // The same colour with zero alpha, not transparent black, so the blend between corners fades
      // out without darkening on the way.
      const ImU32 clear = color & ~IM_COL32_A_MASK;
      // A corner takes the full colour when it touches the named side. For EdgeTop both upper
      // corners are coloured and both lower ones clear, which makes a vertical fade.
      const bool top = shape == Shape::kEdgeTop, bottom = shape == Shape::kEdgeBottom;
      const bool left = shape == Shape::kEdgeLeft, right = shape == Shape::kEdgeRight;
      // Corners in ImGui's order: upper left, upper right, lower right, lower left.
      list.AddRectFilledMultiColor(Min(r), Max(r), top || left ? color : clear, top || right ? color : clear,
                                   bottom || right ? color : clear, bottom || left ? color : clear);
      return;
    }
    // Chevrons fill their rectangle: the tip sits in the middle of the named side and the base
    // spans the whole opposite side.
    case Shape::kChevronUp:
      list.AddTriangleFilled({r.x, r.y + r.height}, {c.x, r.y}, {r.x + r.width, r.y + r.height}, color);
      return;
    case Shape::kChevronDown:
      list.AddTriangleFilled({r.x, r.y}, {r.x + r.width, r.y}, {c.x, r.y + r.height}, color);
      return;
    case Shape::kChevronLeft:
      list.AddTriangleFilled({r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, c.y}, color);
      return;
    case Shape::kChevronRight:
      list.AddTriangleFilled({r.x, r.y}, {r.x + r.width, c.y}, {r.x, r.y + r.height}, color);
      return;
  }
}

// Chooses between three ways of drawing: the whole shape, a radial part built as a fan, or a
// linear part cut out by a clip rectangle.
void UiRenderer::DrawImage(ImDrawList& list, const ui::Image& image, const gui::Rect& rect, float tint,
                           float alpha) {
  const ImU32 color = Pack(image.color, tint, alpha);
  const float fill = image.Fill();
  if (fill <= 0 || rect.width <= 0 || rect.height <= 0) return;
  // A full picture keeps its real outline whatever the fill method is; only partial fills go on to
  // the code below.
  if (fill >= 1) {
    DrawShape(list, image.sprite, rect, color);
    return;
  }
  if (image.fillMethod == ui::FillMethod::kRadial360) {
    const Shape shape = ShapeOf(image.sprite);
    if (shape == Shape::kRing) {
      // A ring empties along its band (a countdown ring), not as a pie: the fan's outline, without its
      // centre, is the arc that is left, stroked as thick as the whole ring is drawn.
      const float thickness = RingThickness(rect);
      RadialFillFan(Inset(rect, thickness * 0.5f), fill, image.fillOrigin, image.fillClockwise, true, fan_);
      // The hub and at least two rim points are needed for a stroke of any length.
      if (fan_.size() < 3) return;
      list.PathClear();
      // Unlike the full ring in DrawShape, the arc is open, so its last point is kept and the path
      // is not closed.
      for (std::size_t i = 1; i < fan_.size(); ++i)
        list.PathLineTo(V(fan_[i]));
      list.PathStroke(color, ImDrawFlags_None, thickness);
      return;
    }
    // Only ellipses get a round rim here. Every other shape that is not a ring is cut from its
    // plain rectangle, so a partly filled Rounded picture has square corners.
    RadialFillFan(rect, fill, image.fillOrigin, image.fillClockwise, shape == Shape::kEllipse, fan_);
    FillFan(list, color);
    return;
  }
  const gui::Rect shown = LinearFillRect(rect, fill, image.fillMethod, image.fillOrigin);
  // The picture is drawn at full size and clipped, so it is uncovered rather than squashed as the
  // fill changes. Passing true intersects with the clip already in force; the pop below must stay
  // paired with this push.
  list.PushClipRect(Min(shown), Max(shown), true);
  DrawShape(list, image.sprite, rect, color);
  list.PopClipRect();
}

// Shortens text to one line that fits `width`. The result views either the caller's text or
// ellipsized_, so it is valid only until the next call or until the caller's text changes. Text
// with a line break is always cut at the break and marked, even when its first line would fit.
std::string_view UiRenderer::Ellipsized(std::string_view text, float pixels, float width,
                                        std::string_view font) {
  ImFont* f = fonts_.Pick(font, pixels);
  auto Width = [&](std::string_view s) {
    return f->CalcTextSizeA(pixels, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
  };
  if (text.find('\n') == std::string_view::npos && Width(text) <= width) return text;
  // A font without the ellipsis character gets three dots instead of a fallback glyph.
  const bool hasEllipsis = f->FindGlyphNoFallback(0x2026) != nullptr;
  const std::string_view mark = hasEllipsis ? "\xE2\x80\xA6" : "...";
  // Negative when the rectangle is narrower than the mark; the loop then stops at the first
  // character and the mark is returned alone.
  const float room = width - Width(mark);
  // Whole UTF-8 characters only, so a cut never leaves half a letter.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < text.size() && text[i] != '\n';) {
    std::size_t next = i + 1;
    // Continuation bytes have the top bits 10, so for a two-byte letter such as C3 A9 `next` moves
    // on by two.
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
      ++next;
    if (Width(text.substr(0, next)) > room) break;
    keep = i = next;
  }
  ellipsized_.assign(text.substr(0, keep));
  // Spaces before the cut are dropped, so "Ammo left" cut after "Ammo " reads "Ammo" followed
  // directly by the mark.
  while (!ellipsized_.empty() && ellipsized_.back() == ' ')
    ellipsized_.pop_back();
  ellipsized_.append(mark);
  return ellipsized_;
}

// Works in two passes: the first splits the text into lines_ with their widths, the second places
// them once the total height is known. The lines point into `text`, which must stay alive during
// the call. Nothing is clipped here, so text larger than `rect` runs over its edges.
void UiRenderer::DrawText(ImDrawList& list, std::string_view text, std::string_view font, float pixels,
                          const math::Color& color, const gui::Rect& rect, gui::Alignment alignment,
                          bool wrap) {
  if (text.empty() || pixels <= 0) return;
  ImFont* f = fonts_.Pick(font, pixels);
  // The wrap function takes a scale relative to the font's own size, while the measuring and
  // drawing calls take pixels.
  const float scale = pixels / f->FontSize;
  lines_.clear();
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  // The comparison includes `end` so that a trailing line break still yields an empty last line:
  // "a\n" counts as two lines, which matters for middle and lower alignment. Text without one
  // leaves through the break below.
  while (p <= end) {
    const char* lineEnd = std::find(p, end, '\n');
    const char* cursor = p;
    // The body runs at least once per paragraph, so blank lines are stored and take up height.
    do {
      const char* cut = lineEnd;
      if (wrap && rect.width > 0) {
        cut = f->CalcWordWrapPositionA(scale, cursor, lineEnd, rect.width);
        if (cut == cursor && cut < lineEnd) ++cut;  // a word longer than the line still moves on
      }
      // Trailing spaces and the carriage return of a CRLF are left out of the measured width;
      // otherwise centred and right-aligned lines would sit too far left.
      const char* shownEnd = cut;
      while (shownEnd > cursor && (shownEnd[-1] == ' ' || shownEnd[-1] == '\r'))
        --shownEnd;
      lines_.push_back({cursor, shownEnd, f->CalcTextSizeA(pixels, FLT_MAX, 0, cursor, shownEnd).x});
      cursor = cut;
      // Spaces at a wrap point are swallowed so that the next line starts on a word. Spaces at the
      // start of a paragraph are kept.
      while (cursor < lineEnd && *cursor == ' ')
        ++cursor;
    } while (cursor < lineEnd);
    if (lineEnd == end) break;
    p = lineEnd + 1;
  }
  const float lineHeight = pixels;
  const float total = lineHeight * static_cast<float>(lines_.size());
  float y = rect.y;
  switch (alignment) {
    case gui::Alignment::kMiddleLeft:
    case gui::Alignment::kMiddleCenter:
    case gui::Alignment::kMiddleRight:
      // Three lines of 20 pixels in a height of 100 start 20 below the top. If the text is taller
      // than the rectangle the offset is negative and it overflows equally above and below.
      y = rect.y + (rect.height - total) * 0.5f;
      break;
    case gui::Alignment::kLowerLeft:
    case gui::Alignment::kLowerCenter:
    case gui::Alignment::kLowerRight:
      y = rect.y + rect.height - total;
      break;
    default:
      break;
  }
  const ImU32 col = Pack(color);
  // Each line is aligned by its own width, so centred lines of different lengths share one axis.
  for (const Line& line : lines_) {
    float x = rect.x;
    switch (alignment) {
      case gui::Alignment::kUpperCenter:
      case gui::Alignment::kMiddleCenter:
      case gui::Alignment::kLowerCenter:
        x = rect.x + (rect.width - line.width) * 0.5f;
        break;
      case gui::Alignment::kUpperRight:
      case gui::Alignment::kMiddleRight:
      case gui::Alignment::kLowerRight:
        x = rect.x + rect.width - line.width;
        break;
      default:
        break;
    }
    // Empty lines only move y down. Positions are rounded to whole pixels, which keeps the glyphs
    // from blurring.
    if (line.end > line.begin)
      list.AddText(f, pixels, {std::round(x), std::round(y)}, col, line.begin, line.end);
    y += lineHeight;
  }
}

// Visits the canvas objects in drawing order and draws each one completely before the next, so
// objects visited later cover earlier ones.
void UiRenderer::DrawCanvases(ImDrawList& list, engine::Engine& engine, const Pointer& pointer) {
  const auto* uiModule = engine.Find<ui::UiModule>();
  ui::ForEachInDrawingOrder(engine, [&](engine::GameObject& object, const gui::Rect& rect,
                                        const ui::Canvas& canvas) {
    ui::Image* image = nullptr;
    ui::Selectable* selectable = nullptr;
    // The first live, enabled component of each kind wins. The cast to Selectable also finds the
    // derived widgets, which the chain below tells apart.
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      engine::Component* c = object.component(i);
      if (!c->Alive() || !c->enabled()) continue;
      if (!image) image = dynamic_cast<ui::Image*>(c);
      if (!selectable) selectable = dynamic_cast<ui::Selectable*>(c);
    }
    float tint = 1, alpha = 1;
    // Disabled outranks held, and held outranks hover. Without a UI module nothing counts as held,
    // and while the mouse is captured SdlInput reports the pointer as unknown, so nothing lights
    // up under a hidden cursor.
    if (selectable) {
      if (!selectable->IsInteractable()) {
        tint = kDisabledTint;
        alpha = kDisabledAlpha;
      } else if (uiModule && uiModule->IsHeld(*selectable)) {
        tint = kPressedTint;
      } else if (pointer.known && rect.Contains(pointer.position)) {
        tint = kHoverTint;
      }
    }
    if (image) DrawImage(list, *image, rect, tint, alpha);
    if (auto* minimap = object.GetComponent<widgets::MinimapView>(); minimap && minimap->enabled())
      DrawMinimap(list, *minimap, rect);
    const float scale = canvas.ScaleFactor();
    // With no selectable the pointer is null, the casts in this chain give null too, and no widget
    // parts are drawn.
    if (auto* toggle = dynamic_cast<ui::Toggle*>(selectable)) {
      const float side = std::min(rect.height, rect.width) * 0.8f;
      // Both offsets use the height, so the left margin equals the top one: in a 200 by 40 toggle
      // the box is 32 wide and starts at (4, 4), leaving the rest for a label.
      const gui::Rect box{rect.x + (rect.height - side) * 0.5f, rect.y + (rect.height - side) * 0.5f, side,
                          side};
      list.AddRectFilled(Min(box), Max(box), Pack({0.95f, 0.95f, 0.97f, 1}, tint, alpha), 3);
      list.AddRect(Min(box), Max(box), Pack({0.2f, 0.2f, 0.25f, 1}, tint, alpha), 3, 0, 1.5f);
      if (toggle->isOn) CheckMark(list, Inset(box, side * 0.1f), Pack({0.1f, 0.45f, 0.9f, 1}, tint, alpha));
    } else if (auto* slider = dynamic_cast<ui::Slider*>(selectable)) {
      const bool vertical = slider->direction == ui::SliderDirection::kBottomToTop ||
                            slider->direction == ui::SliderDirection::kTopToBottom;
      const bool reversed = slider->direction == ui::SliderDirection::kRightToLeft ||
                            slider->direction == ui::SliderDirection::kBottomToTop;
      const float t = slider->NormalizedValue();
      // Screen y grows downward, so bottom-to-top counts as reversed: a value of 0.25 on a 200
      // pixel high slider gives 0.75, with the handle 150 pixels below the top.
      const float along = reversed ? 1 - t : t;  // from the left or the top edge
      const float thick = (vertical ? rect.width : rect.height) * 0.3f;
      gui::Rect track = vertical
                            ? gui::Rect{rect.x + (rect.width - thick) * 0.5f, rect.y, thick, rect.height}
                            : gui::Rect{rect.x, rect.y + (rect.height - thick) * 0.5f, rect.width, thick};
      list.AddRectFilled(Min(track), Max(track), Pack({0.25f, 0.25f, 0.28f, 0.9f}, tint, alpha),
                         thick * 0.5f);
      ImVec2 handle = vertical ? ImVec2{rect.x + rect.width * 0.5f, rect.y + rect.height * along}
                               : ImVec2{rect.x + rect.width * along, rect.y + rect.height * 0.5f};
      // The coloured part runs from the end that stands for the minimum to the handle. In the
      // example above it covers the lowest 50 pixels.
      gui::Rect filled = track;
      if (vertical) {
        filled = reversed ? gui::Rect{track.x, handle.y, track.width, track.y + track.height - handle.y}
                          : gui::Rect{track.x, track.y, track.width, handle.y - track.y};
      } else {
        filled = reversed ? gui::Rect{handle.x, track.y, track.x + track.width - handle.x, track.height}
                          : gui::Rect{track.x, track.y, handle.x - track.x, track.height};
      }
      list.AddRectFilled(Min(filled), Max(filled), Pack({0.3f, 0.6f, 0.95f, 1}, tint, alpha), thick * 0.5f);
      // The handle's centre travels the full length of the rectangle, so at either end half of the
      // circle extends beyond it.
      const float radius = (vertical ? rect.width : rect.height) * 0.5f;
      list.AddCircleFilled(handle, radius, Pack({0.97f, 0.97f, 0.97f, 1}, tint, alpha), 24);
      list.AddCircle(handle, radius, Pack({0.2f, 0.2f, 0.25f, 1}, tint, alpha), 24, 1.5f);
    } else if (auto* field = dynamic_cast<ui::InputField*>(selectable)) {
      // The default box is only for fields without an Image of their own. The focus outline below
      // is drawn in both cases and ignores the tint.
      if (!image) {
        list.AddRectFilled(Min(rect), Max(rect), Pack({0.97f, 0.97f, 0.97f, 1}, tint, alpha), 3);
        list.AddRect(Min(rect), Max(rect), Pack({0.45f, 0.45f, 0.5f, 1}, tint, alpha), 3, 0, 1);
      }
      if (field->IsFocused()) list.AddRect(Min(rect), Max(rect), Pack({0.2f, 0.55f, 1, 1}), 3, 0, 2.5f);
    } else if (dynamic_cast<ui::Button*>(selectable) && !image) {
      list.AddRectFilled(Min(rect), Max(rect), Pack({0.86f, 0.86f, 0.89f, 1}, tint, alpha), Rounding(rect));
      list.AddRect(Min(rect), Max(rect), Pack({0.3f, 0.3f, 0.35f, 1}, tint, alpha), Rounding(rect), 0, 1);
    }
    // A second pass, because text has to lie on top of the picture and the widget parts. All
    // enabled Text components of the object are drawn, not just the first.
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      engine::Component* c = object.component(i);
      if (!c->Alive() || !c->enabled()) continue;
      if (auto* text = dynamic_cast<ui::Text*>(c)) {
        // Font sizes are authored in canvas units: size 20 at a scale factor of 1.5 is drawn at 30
        // pixels.
        const float pixels = static_cast<float>(text->fontSize) * scale;
        if (text->ellipsis)
          DrawText(list, Ellipsized(text->text, pixels, rect.width, text->font), text->font, pixels,
                   text->color, rect, text->alignment, false);
        else
          DrawText(list, text->text, text->font, pixels, text->color, rect, text->alignment, true);
      }
    }
    return true;
  });
}

// Draws the commands in the order they were issued. Rectangles and font sizes are used as pixels,
// with no canvas scale.
void UiRenderer::DrawGui(ImDrawList& list, const gui::Gui& gui) {
  constexpr float kPadding = 4;
  for (const gui::DrawCommand& c : gui.Commands()) {
    const gui::Rect& r = c.rect;
    // Labels have no background. For the other kinds a fully transparent background also drops the
    // button's border, whose alpha is tied to it.
    if (c.kind != gui::DrawCommand::Kind::kLabel && c.background.a > 0) {
      const float rounding = c.kind == gui::DrawCommand::Kind::kButton ? 4.0f : 3.0f;
      list.AddRectFilled(Min(r), Max(r), Pack(c.background), rounding);
      if (c.kind == gui::DrawCommand::Kind::kButton)
        list.AddRect(Min(r), Max(r), Pack({1, 1, 1, 0.18f * c.background.a}), rounding, 0, 1);
    }
    const gui::Rect textRect = c.kind == gui::DrawCommand::Kind::kLabel ? r : Inset(r, kPadding);
    DrawText(list, c.text, c.font, static_cast<float>(c.fontSize), c.textColor, textRect, c.alignment,
             c.wordWrap);
  }
}

void UiRenderer::DrawTouchControls(ImDrawList& list, const input::TouchControls& controls) {
  const input::TouchLayout& layout = controls.Layout();
  // Stick: a base ring at its origin and a knob at the deflection.
  const float stickRadius = controls.RadiusToPixels(layout.stick.radius);
  // While a finger holds the stick, its origin is where the controls report it; otherwise the ring
  // rests at the layout's centre.
  const math::Vec2 origin = controls.StickOrigin().value_or(controls.ToPixels(layout.stick.center));
  const bool stickHeld = controls.StickOrigin().has_value();
  list.AddCircleFilled(V(origin), stickRadius, IM_COL32(255, 255, 255, stickHeld ? 45 : 25), 48);
  list.AddCircle(V(origin), stickRadius, IM_COL32(255, 255, 255, 110), 48, 2);
  // The deflection is a fraction of the ring's radius: (1, 0) with a radius of 80 puts the knob 80
  // pixels to the right, on the ring.
  const math::Vec2 knob = origin + controls.StickDeflection() * stickRadius;
  list.AddCircleFilled(V(knob), stickRadius * 0.42f, IM_COL32(255, 255, 255, stickHeld ? 150 : 90), 32);

  for (const input::TouchLayout::ButtonSpot& spot : layout.buttons) {
    if (!spot.visible) continue;
    const math::Vec2 centre = controls.ToPixels(spot.center);
    const float radius = controls.RadiusToPixels(spot.radius);
    const bool held = controls.Held(spot.button);
    list.AddCircleFilled(V(centre), radius, IM_COL32(255, 255, 255, held ? 110 : 35), 40);
    list.AddCircle(V(centre), radius, IM_COL32(255, 255, 255, held ? 230 : 120), 40, 2);
    // A button without a case below keeps the empty label, and DrawText returns at once for it,
    // leaving just the circle.
    const char* label = "";
    switch (spot.button) {
      case input::Button::kFire:
        label = "FIRE";
        break;
      case input::Button::kZoom:
        label = "SCOPE";
        break;
      case input::Button::kReload:
        label = "RELOAD";
        break;
      case input::Button::kCrouch:
        label = "CROUCH";
        break;
      case input::Button::kJump:
        label = "JUMP";
        break;
      case input::Button::kNextWeapon:
        label = "SWITCH";
        break;
      case input::Button::kPreviousWeapon:
        label = "PREV";
        break;
      case input::Button::kMenu:
        label = "II";
        break;
      case input::Button::kSprint:
        label = "RUN";
        break;
      case input::Button::kMelee:
        label = "MELEE";
        break;
      case input::Button::kFireMode:
        label = "MODE";
        break;
      case input::Button::kFlashlight:
        label = "LIGHT";
        break;
      case input::Button::kGrenade:
        label = "GRENADE";
        break;
    }
    // The label follows the button's size within readable limits: a radius of 40 gives 16.8
    // pixels, 20 is raised to 10 and 60 is held at 22.
    const float pixels = std::clamp(radius * 0.42f, 10.0f, 22.0f);
    DrawText(list, label, "Bold", pixels, {1, 1, 1, held ? 1.0f : 0.8f},
             {centre.x - radius, centre.y - radius, radius * 2, radius * 2}, gui::Alignment::kMiddleCenter,
             false);
  }
}

// Covers everything outside a centred round lens with black, then draws the reticle over it. The
// order matters: the edge circle hides the mask's jagged rim, and the centre dot goes on last.
void UiRenderer::DrawScope(ImDrawList& list, float width, float height) {
  const ImVec2 c{width * 0.5f, height * 0.5f};
  const float r = std::min(width, height) * 0.46f;
  // Half the screen's diagonal, so the ring reaches the corners. The extra 2 pixels make up for
  // the straight segments, which cut slightly inside the true circle: about 0.2 pixels at 1920 by
  // 1080.
  const float outer = std::sqrt(width * width + height * height) * 0.5f + 2;
  const ImU32 black = IM_COL32(0, 0, 0, 255);
  // The mask: a ring from the lens's edge to beyond the screen's corners.
  constexpr int kSegments = 160;
  list.PrimReserve(kSegments * 6, kSegments * 2);
  // As in FillFan, this has to be read between the reservation and the first vertex.
  const auto base = static_cast<unsigned>(list._VtxCurrentIdx);
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  // Vertices come in pairs, even ones on the lens's edge and odd ones on the outer circle; the
  // index loop depends on that layout.
  for (int i = 0; i < kSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSegments;
    const float x = std::cos(a), y = std::sin(a);
    list.PrimWriteVtx({c.x + x * r, c.y + y * r}, uv, black);
    list.PrimWriteVtx({c.x + x * outer, c.y + y * outer}, uv, black);
  }
  for (int i = 0; i < kSegments; ++i) {
    const unsigned a = base + static_cast<unsigned>(i) * 2, b = a + 1;
    // The modulo joins the last segment to the first: for i = 159 the next pair is pair 0. Each
    // quad between two spokes is split into two triangles.
    const unsigned n = base + static_cast<unsigned>((i + 1) % kSegments) * 2, m = n + 1;
    for (unsigned idx : {a, b, m, a, m, n})
      list.PrimWriteIdx(static_cast<ImDrawIdx>(idx));
  }
  list.AddCircle(c, r, black, kSegments, 3);  // smooths the lens's edge
  // Duplex reticle: thick bars from the edge to 40% of the radius, a thin cross through the centre.
  const ImU32 ink = IM_COL32(10, 10, 10, 235);
  // Both widths scale with the lens and have a lower limit: a radius of 500 gives bars of 9 and a
  // cross of 2 pixels.
  const float thick = std::max(3.0f, r * 0.018f), thin = std::max(1.0f, r * 0.004f);
  const float inner = r * 0.4f;
  list.AddLine({c.x - r, c.y}, {c.x - inner, c.y}, ink, thick);
  list.AddLine({c.x + inner, c.y}, {c.x + r, c.y}, ink, thick);
  list.AddLine({c.x, c.y + inner}, {c.x, c.y + r}, ink, thick);
  list.AddLine({c.x, c.y - r}, {c.x, c.y - inner}, ink, thick);
  list.AddLine({c.x - inner, c.y}, {c.x + inner, c.y}, ink, thin);
  list.AddLine({c.x, c.y - inner}, {c.x, c.y + inner}, ink, thin);
  for (int k = 1; k <= 3; ++k) {  // range marks below the centre
    const float y = c.y + inner * 0.25f * static_cast<float>(k);
    // The marks get shorter going down. With a radius of 500, inner is 200, so they lie 50, 100
    // and 150 below the centre and reach 19, 14 and 9 pixels to each side.
    const float half = inner * (0.12f - 0.025f * static_cast<float>(k));
    list.AddLine({c.x - half, y}, {c.x + half, y}, ink, thin);
  }
  list.AddCircleFilled(c, std::max(1.5f, r * 0.006f), IM_COL32(230, 30, 20, 255), 12);
}

}  // namespace desktop
