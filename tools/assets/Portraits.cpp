/*
 * Paints head-and-shoulders portraits from a table of colours and features. DrawPortrait picks a
 * row and paints from back to front: background, back hair, clothes and neck, ears, head, front
 * hair, face. The helpers share no state but the canvas, so the order of the calls alone decides
 * what covers what. Coordinates are fractions of the picture with y growing downwards, and many
 * are tuned to the head's ellipse, so moving the head means moving the features too.
 */
#include "tools/assets/Portraits.h"

#include <cmath>

namespace assets {

namespace {

constexpr float kPi = 3.14159265358979f;

// A new style needs a case in DrawFrontHair; DrawBackHair needs one only if hair shows behind the
// head.
enum class Hair { Short, Curly, Spiky, Receding, Long, Afro, Bun, Bob };

// The rows fill these fields by position, so a new field belongs at the end. Flags left out of a
// row stay false.
struct Look {
  unsigned background, backgroundLow;
  unsigned skin, skinShade;
  unsigned hair;
  unsigned shirt, shirtShade;
  Hair style;
  bool glasses = false;
  bool beard = false;
  bool mustache = false;
  bool earrings = false;
  bool freckles = false;
  bool lipstick = false;
  bool lashes = false;
};

// One row per portrait. Skins, hair and clothes differ from portrait to
// portrait so that a player tells them apart even at the small size of the
// character creation screen.
const Look kLooks[kPortraitCount] = {
    // 1: short brown hair, blue shirt.
    {0x7dd3c8, 0x3aa99b, 0xf5c9a6, 0xe0a882, 0x5a3a22, 0x3b6fd8, 0x2a52a8, Hair::Short},
    // 2: dark skin, black curls, beard, green shirt.
    {0xffc07a, 0xf28c3a, 0x8d5a3b, 0x6e4128, 0x1d1410, 0x2f9e5b, 0x21794a, Hair::Curly, false, true},
    // 3: blond spikes, glasses, red hoodie.
    {0xb9a5f0, 0x7f65d6, 0xf0c29b, 0xd9a27a, 0xf2c94c, 0xd8443c, 0xa9302b, Hair::Spiky, true},
    // 4: grey temples and moustache, mustard jacket.
    {0x9fd0f5, 0x5fa2d8, 0xd9a071, 0xbf8458, 0x9a9aa3, 0xc9962e, 0x9d7220, Hair::Receding, false, false, true},
    // 5: long brown hair, pink top.
    {0xa9dcf7, 0x6ab3e6, 0xf7d0b5, 0xe6ae8e, 0x7a4a2a, 0xec5f9a, 0xc84179, Hair::Long, false, false, false, false,
     false, true, true},
    // 6: dark skin, afro puff, gold earrings, yellow top.
    {0x9be3b0, 0x4fbf78, 0x7b4a2f, 0x5f3621, 0x2a1a12, 0xf4c430, 0xd6a116, Hair::Afro, false, false, false, true,
     false, true, true},
    // 7: red hair in a bun, freckles, glasses, purple top.
    {0xffc9b0, 0xf59b7a, 0xf8d7c0, 0xe8b79a, 0xc4462a, 0x8b5cf6, 0x6d3fd6, Hair::Bun, true, false, false, false, true,
     false, true},
    // 8: black bob with a fringe, teal top.
    {0xd6c7f7, 0xa993e8, 0xe8b88f, 0xd09a6e, 0x15151c, 0x1aa6a6, 0x13807f, Hair::Bob, false, false, false, true,
     false, true, true},
};

// Scales each channel by 1 - by, so 0.25 turns 0.8 into 0.6; the result is opaque.
Color Darker(unsigned rgb, float by) {
  Color c = Hex(rgb);
  return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), 1};
}

// Half planes for trimming other shapes through Intersect. Their boxes stop at the unit square.
Region Above(float y) { return {[y](float, float py) { return py < y; }, {0, 0, 1, y}}; }
Region Below(float y) { return {[y](float, float py) { return py > y; }, {0, y, 1, 1}}; }

// Runs before the clothes, neck and head are painted, so those hide the middle of these shapes and
// only the rim shows.
void DrawBackHair(Canvas& c, const Look& l, const Region& frame) {
  const Color hair = Hex(l.hair);
  switch (l.style) {
    case Hair::Long:
      // Reaches down to 0.9, well past the top of the shoulders at 0.72, which then cover its
      // lower end.
      c.Fill(Intersect(frame, RoundRect(0.27f, 0.24f, 0.46f, 0.66f, 0.2f)), hair);
      break;
    case Hair::Afro:
      c.Fill(Circle(0.5f, 0.3f, 0.25f), hair);
      break;
    case Hair::Bun:
      c.Fill(Circle(0.5f, 0.19f, 0.1f), hair);
      c.Fill(Arc(0.5f, 0.19f, 0.06f, 0.012f, 0.2f * kPi, 0.9f * kPi), Darker(l.hair, 0.2f));
      break;
    case Hair::Bob:
      c.Fill(RoundRect(0.28f, 0.25f, 0.44f, 0.41f, 0.14f), hair);
      break;
    // The other styles have nothing behind the head.
    default:
      break;
  }
}

void DrawFrontHair(Canvas& c, const Look& l) {
  const Color hair = Hex(l.hair);
  // A crescent over the forehead: at the middle the outer ellipse starts at 0.19 and the cut at
  // 0.34, so hair fills 0.19 to 0.34. The head's top is at 0.24, which leaves the hair standing
  // 0.05 above it.
  const Region cap = Subtract(Ellipse(0.5f, 0.39f, 0.205f, 0.2f), Ellipse(0.5f, 0.5f, 0.2f, 0.16f));
  switch (l.style) {
    case Hair::Short:
      c.Fill(cap, hair);
      c.Fill(Polygon({{0.33f, 0.36f}, {0.6f, 0.27f}, {0.68f, 0.37f}, {0.5f, 0.34f}}), hair);
      c.Fill(RoundRect(0.305f, 0.36f, 0.03f, 0.1f, 0.012f), hair);
      c.Fill(RoundRect(0.665f, 0.36f, 0.03f, 0.1f, 0.012f), hair);
      break;
    case Hair::Curly:
      for (int i = 0; i <= 8; ++i) {
        // Angles from pi to 2 pi go over the top, since y grows downwards: nine curls from (0.31,
        // 0.41) through (0.5, 0.24) to (0.69, 0.41).
        const float a = kPi + kPi * static_cast<float>(i) / 8.0f;
        c.Fill(Circle(0.5f + 0.19f * std::cos(a), 0.41f + 0.17f * std::sin(a), 0.055f), hair);
      }
      c.Fill(Intersect(cap, Above(0.36f)), hair);
      break;
    case Hair::Spiky:
      c.Fill(Intersect(cap, Above(0.4f)), hair);
      c.Fill(Polygon({{0.3f, 0.38f},
                      {0.29f, 0.25f},
                      {0.37f, 0.28f},
                      {0.38f, 0.18f},
                      {0.46f, 0.25f},
                      {0.52f, 0.16f},
                      {0.57f, 0.25f},
                      {0.66f, 0.2f},
                      {0.65f, 0.29f},
                      {0.72f, 0.3f},
                      {0.7f, 0.38f}}),
             hair);
      break;
    case Hair::Receding:
      // The cut spans 0.16 to 0.56 at the middle and swallows the outer ellipse's top at 0.24, so
      // the crown stays bare and hair is left only at the sides, down to 0.47.
      c.Fill(Intersect(Subtract(Ellipse(0.5f, 0.41f, 0.205f, 0.17f), Ellipse(0.5f, 0.36f, 0.16f, 0.2f)), Above(0.47f)),
             hair);
      break;
    case Hair::Long:
      c.Fill(cap, hair);
      c.Fill(Polygon({{0.3f, 0.42f}, {0.36f, 0.27f}, {0.55f, 0.25f}, {0.44f, 0.33f}, {0.34f, 0.5f}}), hair);
      c.Fill(Polygon({{0.7f, 0.44f}, {0.66f, 0.29f}, {0.55f, 0.25f}, {0.62f, 0.34f}, {0.67f, 0.5f}}), hair);
      break;
    case Hair::Afro:
      c.Fill(Intersect(cap, Above(0.35f)), hair);
      break;
    case Hair::Bun:
      c.Fill(cap, hair);
      c.Fill(Polygon({{0.32f, 0.4f}, {0.4f, 0.28f}, {0.6f, 0.27f}, {0.5f, 0.31f}, {0.36f, 0.42f}}), hair);
      break;
    case Hair::Bob:
      // The straight cut at 0.385 makes the fringe and keeps it clear of the brows at about 0.41.
      c.Fill(Intersect(Ellipse(0.5f, 0.39f, 0.215f, 0.2f), Above(0.385f)), hair);
      c.Fill(RoundRect(0.285f, 0.34f, 0.07f, 0.3f, 0.03f), hair);
      c.Fill(RoundRect(0.645f, 0.34f, 0.07f, 0.3f, 0.03f), hair);
      break;
  }
}

void DrawFace(Canvas& c, const Look& l) {
  const Color ink = Hex(0x2b2230);
  // Eyes with a glint, so the face looks alive.
  for (float x : {0.43f, 0.57f}) {
    c.Fill(Ellipse(x, 0.47f, 0.024f, 0.03f), ink);
    c.Fill(Circle(x + 0.008f, 0.462f, 0.008f), Hex(0xffffff));
  }
  if (l.lashes) {
    c.Fill(Capsule(0.405f, 0.455f, 0.39f, 0.44f, 0.006f), ink);
    c.Fill(Capsule(0.595f, 0.455f, 0.61f, 0.44f, 0.006f), ink);
  }
  // Darker than the hair, so the brows stay visible where a fringe comes close.
  const Color brow = Darker(l.hair, 0.25f);
  c.Fill(Capsule(0.4f, 0.417f, 0.458f, 0.41f, 0.009f), brow);
  c.Fill(Capsule(0.542f, 0.41f, 0.6f, 0.417f, 0.009f), brow);
  c.Fill(Capsule(0.5f, 0.49f, 0.493f, 0.535f, 0.008f), Hex(l.skinShade));
  c.Fill(Circle(0.39f, 0.54f, 0.03f), Hex(0xff7a8a, 0.3f));
  c.Fill(Circle(0.61f, 0.54f, 0.03f), Hex(0xff7a8a, 0.3f));
  if (l.freckles) {
    // The first pair names its type; the bare braces after it take the same one.
    for (auto [x, y] : {std::pair{0.38f, 0.515f}, {0.4f, 0.53f}, {0.37f, 0.535f}, {0.62f, 0.515f}, {0.6f, 0.53f},
                        {0.63f, 0.535f}}) {
      c.Fill(Circle(x, y, 0.006f), Hex(0xb5653f, 0.8f));
    }
  }
  if (l.beard) {
    // A crescent along the jaw. At the middle it runs from 0.595 to 0.67, where the head ends, and
    // Below keeps it from climbing past 0.48 at the sides.
    c.Fill(Intersect(Subtract(Ellipse(0.5f, 0.49f, 0.195f, 0.18f), Ellipse(0.5f, 0.43f, 0.17f, 0.165f)), Below(0.48f)),
           Hex(l.hair));
  }
  if (l.mustache) {
    c.Fill(Ellipse(0.475f, 0.553f, 0.035f, 0.014f), Hex(l.hair));
    c.Fill(Ellipse(0.525f, 0.553f, 0.035f, 0.014f), Hex(l.hair));
  }
  const Color mouth = l.lipstick ? Hex(0xc2185b) : Hex(0x9c3b3b);
  // Painted after the beard and moustache so that they cannot cover it. The angles pass through
  // pi/2, which points down here, so the arc curves as a smile.
  c.Fill(Arc(0.5f, 0.545f, 0.045f, l.lipstick ? 0.018f : 0.013f, 0.22f * kPi, 0.78f * kPi), mouth);
  if (l.glasses) {
    const Color frame = Hex(0x1f1f2b);
    c.Fill(Arc(0.43f, 0.47f, 0.045f, 0.012f, -kPi, kPi), frame);
    c.Fill(Arc(0.57f, 0.47f, 0.045f, 0.012f, -kPi, kPi), frame);
    c.Fill(Capsule(0.475f, 0.465f, 0.525f, 0.465f, 0.006f), frame);
    // The lens radius equals the rim's inner edge, 0.045 - 0.012 / 2 = 0.039. The faint white goes
    // over the finished eye as a sheen.
    c.Fill(Circle(0.43f, 0.47f, 0.039f), Hex(0xffffff, 0.15f));
    c.Fill(Circle(0.57f, 0.47f, 0.039f), Hex(0xffffff, 0.15f));
  }
}

}  // namespace

void DrawPortrait(Canvas& c, int n) {
  // Portraits count from 1, so n must be at least 1; a number past the last portrait wraps round
  // to the first.
  const Look& l = kLooks[(n - 1) % kPortraitCount];
  // The rounded card. Corners outside it stay transparent, so shapes that could reach past its
  // edge are intersected with it.
  const Region frame = RoundRect(0, 0, 1, 1, 0.2f);
  c.FillGradient(frame, Hex(l.background), Hex(l.backgroundLow));
  c.Fill(Intersect(frame, Circle(0.78f, 0.2f, 0.12f)), Hex(0xffffff, 0.18f));
  // This circle spans -0.04 to 0.36 across and 0.66 to 1.06 down; without the cut it would spill
  // into the clear corner.
  c.Fill(Intersect(frame, Circle(0.16f, 0.86f, 0.2f)), Hex(0xffffff, 0.12f));

  DrawBackHair(c, l, frame);
  // Shoulders and neck.
  c.FillGradient(Intersect(frame, Ellipse(0.5f, 1.02f, 0.36f, 0.3f)), Hex(l.shirt), Hex(l.shirtShade));
  // The neck starts at 0.58, above the chin at 0.67, so the head painted later overlaps it without
  // a gap.
  c.Fill(RoundRect(0.445f, 0.58f, 0.11f, 0.16f, 0.04f), Hex(l.skinShade));
  c.Fill(Polygon({{0.43f, 0.73f}, {0.57f, 0.73f}, {0.5f, 0.81f}}), Hex(l.skinShade));
  c.Fill(Intersect(frame, Capsule(0.42f, 0.735f, 0.5f, 0.82f, 0.012f)), Hex(l.shirtShade));
  c.Fill(Intersect(frame, Capsule(0.58f, 0.735f, 0.5f, 0.82f, 0.012f)), Hex(l.shirtShade));
  // Ears, head, then what lies on the head.
  c.Fill(Circle(0.305f, 0.475f, 0.045f), Hex(l.skinShade));
  // The ears reach out to 0.26 and 0.74, while the head's edge at this height is near 0.31 and
  // 0.69; painting the head afterwards hides their inner part.
  c.Fill(Circle(0.695f, 0.475f, 0.045f), Hex(l.skinShade));
  if (l.earrings) {
    c.Fill(Circle(0.305f, 0.53f, 0.018f), Hex(0xf5c542));
    c.Fill(Circle(0.695f, 0.53f, 0.018f), Hex(0xf5c542));
  }
  c.Fill(Ellipse(0.5f, 0.455f, 0.19f, 0.215f), Hex(l.skin));
  // The hair has to follow the head it lies on, and the face comes last so that brows and glasses
  // sit on top of the hair.
  DrawFrontHair(c, l);
  DrawFace(c, l);
}

}  // namespace assets
