#include "tools/assets/Icons.h"

#include <cmath>

#include "tools/assets/AppIcon.h"

namespace assets {

namespace {

constexpr float kPi = 3.14159265358979f;
const Color kWhite = Hex(0xffffff);

// Round badges: a coloured disc with a soft lower half and a white mark, so
// they read well on light rows and on dark buttons alike.
void Badge(Canvas& c, unsigned top, unsigned bottom) {
  c.FillGradient(Circle(0.5f, 0.5f, 0.46f), Hex(top), Hex(bottom));
  c.Fill(Arc(0.5f, 0.5f, 0.44f, 0.03f, -kPi, kPi), Hex(0xffffff, 0.25f));
}

void Tick(Canvas& c) {
  Badge(c, 0x34d399, 0x16a34a);
  c.Fill(Capsule(0.29f, 0.52f, 0.44f, 0.67f, 0.06f), kWhite);
  c.Fill(Capsule(0.44f, 0.67f, 0.72f, 0.36f, 0.06f), kWhite);
}

// Not owned yet: a quiet grey badge, so a shop full of crosses reads as
// things still to buy rather than as a list of errors.
void Cross(Canvas& c) {
  Badge(c, 0xa3a9bb, 0x737a90);
  c.Fill(Capsule(0.33f, 0.33f, 0.67f, 0.67f, 0.06f), kWhite);
  c.Fill(Capsule(0.67f, 0.33f, 0.33f, 0.67f, 0.06f), kWhite);
}

// A job that cannot be worked yet: a small padlock on a grey badge.
void Lock(Canvas& c) {
  Badge(c, 0xa3a9bb, 0x6b7190);
  c.Fill(Arc(0.5f, 0.42f, 0.13f, 0.045f, kPi, 2 * kPi), kWhite);
  c.Fill(Capsule(0.37f, 0.42f, 0.37f, 0.47f, 0.045f), kWhite);
  c.Fill(Capsule(0.63f, 0.42f, 0.63f, 0.47f, 0.045f), kWhite);
  c.Fill(RoundRect(0.3f, 0.46f, 0.4f, 0.28f, 0.05f), kWhite);
}

void Speaker(Canvas& c, float dx) {
  c.Fill(RoundRect(0.22f + dx, 0.41f, 0.12f, 0.18f, 0.02f), kWhite);
  c.Fill(Polygon({{0.3f + dx, 0.42f}, {0.48f + dx, 0.27f}, {0.48f + dx, 0.73f}, {0.3f + dx, 0.58f}}), kWhite);
}

void SoundOn(Canvas& c) {
  Badge(c, 0x60a5fa, 0x2563eb);
  Speaker(c, 0);
  c.Fill(Arc(0.5f, 0.5f, 0.1f, 0.05f, -0.3f * kPi, 0.3f * kPi), kWhite);
  c.Fill(Arc(0.5f, 0.5f, 0.2f, 0.05f, -0.3f * kPi, 0.3f * kPi), kWhite);
}

void SoundOff(Canvas& c) {
  Badge(c, 0xb4b9c6, 0x7d8496);
  Speaker(c, 0);
  c.Fill(Capsule(0.58f, 0.4f, 0.76f, 0.6f, 0.035f), kWhite);
  c.Fill(Capsule(0.76f, 0.4f, 0.58f, 0.6f, 0.035f), kWhite);
}

// The bottom bar's icons are white on transparent: the window tints them
// with the colour of the tab's state.
void House(Canvas& c) {
  c.Fill(Union(Capsule(0.12f, 0.48f, 0.5f, 0.15f, 0.055f), Capsule(0.5f, 0.15f, 0.88f, 0.48f, 0.055f)), kWhite);
  c.Fill(Subtract(RoundRect(0.22f, 0.4f, 0.56f, 0.48f, 0.06f), RoundRect(0.42f, 0.6f, 0.16f, 0.3f, 0.04f)), kWhite);
  c.Fill(RoundRect(0.65f, 0.17f, 0.1f, 0.2f, 0.02f), kWhite);
}

void Briefcase(Canvas& c) {
  c.Fill(Subtract(RoundRect(0.35f, 0.16f, 0.3f, 0.2f, 0.06f), RoundRect(0.42f, 0.23f, 0.16f, 0.16f, 0.03f)), kWhite);
  c.Fill(Subtract(RoundRect(0.1f, 0.3f, 0.8f, 0.56f, 0.09f), RoundRect(0.1f, 0.52f, 0.8f, 0.05f, 0.0f)), kWhite);
  c.Fill(RoundRect(0.43f, 0.47f, 0.14f, 0.14f, 0.03f), kWhite);
}

void GraduationCap(Canvas& c) {
  c.Fill(Polygon({{0.5f, 0.17f}, {0.95f, 0.38f}, {0.5f, 0.59f}, {0.05f, 0.38f}}), kWhite);
  c.Fill(Subtract(RoundRect(0.26f, 0.44f, 0.48f, 0.3f, 0.12f), Polygon({{0.2f, 0.44f}, {0.5f, 0.63f}, {0.8f, 0.44f}})),
         kWhite);
  c.Fill(Capsule(0.84f, 0.42f, 0.84f, 0.7f, 0.025f), kWhite);
  c.Fill(Ellipse(0.84f, 0.75f, 0.045f, 0.07f), kWhite);
}

void ShoppingBag(Canvas& c) {
  c.Fill(Arc(0.5f, 0.36f, 0.15f, 0.06f, kPi, 2 * kPi), kWhite);
  c.Fill(Union(Polygon({{0.18f, 0.36f}, {0.82f, 0.36f}, {0.87f, 0.84f}, {0.13f, 0.84f}}),
               RoundRect(0.13f, 0.7f, 0.74f, 0.2f, 0.06f)),
         kWhite);
}

void Gear(Canvas& c) {
  Region gear = Circle(0.5f, 0.5f, 0.29f);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4;
    gear = Union(std::move(gear), Capsule(0.5f + 0.25f * std::cos(a), 0.5f + 0.25f * std::sin(a),
                                          0.5f + 0.38f * std::cos(a), 0.5f + 0.38f * std::sin(a), 0.075f));
  }
  c.Fill(Subtract(std::move(gear), Circle(0.5f, 0.5f, 0.12f)), kWhite);
}

// Money icons for the top bar: a gold coin and a bank building.
void Coin(Canvas& c) {
  c.FillGradient(Circle(0.5f, 0.5f, 0.44f), Hex(0xfde68a), Hex(0xf59e0b));
  c.Fill(Arc(0.5f, 0.5f, 0.33f, 0.05f, -kPi, kPi), Hex(0xb45309, 0.55f));
  c.Fill(Capsule(0.5f, 0.3f, 0.5f, 0.7f, 0.05f), Hex(0xb45309, 0.8f));
  c.Fill(Circle(0.36f, 0.32f, 0.07f), Hex(0xffffff, 0.6f));
}

void Bank(Canvas& c) {
  c.Fill(Polygon({{0.5f, 0.1f}, {0.92f, 0.34f}, {0.08f, 0.34f}}), kWhite);
  for (float x : {0.2f, 0.4f, 0.6f, 0.8f}) c.Fill(RoundRect(x - 0.05f, 0.38f, 0.1f, 0.38f, 0.02f), kWhite);
  c.Fill(RoundRect(0.08f, 0.8f, 0.84f, 0.1f, 0.02f), kWhite);
}

}  // namespace

const std::vector<IconSpec>& Icons() {
  static const std::vector<IconSpec> icons = {
      {"tick", Tick},           {"cross", Cross},         {"lock", Lock},
      {"soundOn", SoundOn},     {"soundOff", SoundOff},
      {"iconMain", House},      {"iconJobs", Briefcase},
      {"iconEducation", GraduationCap}, {"iconItems", ShoppingBag},
      {"iconSettings", Gear},   {"iconCash", Coin},
      {"iconBank", Bank},       {"appIcon", DrawAppIcon},
  };
  return icons;
}

}  // namespace assets
