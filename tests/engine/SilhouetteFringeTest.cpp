// The strips that smooth outlines without multisampling: along every edge where the surface
// turns away or ends, never across it, each leaning out of the surface a pixel, opaque at the
// outline and clear at its far side; none for what the camera does not draw.
#include "render/SilhouetteFringe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace {

using engine::FringeVertex;
using engine::SilhouetteFringe;

constexpr int kSize = 100;

// x and y of -1..1 straight onto the screen (100 x 100 pixels, y up).
const glm::mat4 kFlat(1.0f);

// A square facing the camera: clockwise on screen (y up).
std::shared_ptr<engine::Mesh> Square(bool facing = true) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  if (facing)
    mesh->SetTriangles({0, 3, 2, 0, 2, 1});
  else
    mesh->SetTriangles({0, 2, 3, 0, 1, 2});
  return mesh;
}

// A closed cube of side 1 around the origin, its faces wound alike (clockwise seen from
// outside, as the square's).
std::shared_ptr<engine::Mesh> Cube() {
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<glm::vec3> v;
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  mesh->SetVertices(v);
  // Each face's corners counter-clockwise seen from outside (right-handed), then turned.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<std::uint32_t> t;
  for (const auto& f : faces) {
    for (int k : {0, 2, 1, 0, 3, 2}) t.push_back(static_cast<std::uint32_t>(f[k]));
  }
  mesh->SetTriangles(t);
  return mesh;
}

glm::vec2 OnScreen(const glm::mat4& toClip, glm::vec3 p) {
  const glm::vec4 c = toClip * glm::vec4(p, 1.0f);
  return (glm::vec2(c) / c.w * 0.5f + 0.5f) * static_cast<float>(kSize);
}

// The strip's edges on the outline, as pairs of mesh points.
std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> OutlineEdges(const std::vector<FringeVertex>& strip,
                                                                                     const glm::mat4& toClip) {
  std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> edges;
  for (std::size_t q = 0; q + 5 < strip.size(); q += 6) {
    glm::vec2 a = OnScreen(toClip, strip[q].position), b = OnScreen(toClip, strip[q + 1].position);
    if (std::make_pair(a.x, a.y) > std::make_pair(b.x, b.y)) std::swap(a, b);
    edges.insert({{std::round(a.x), std::round(a.y)}, {std::round(b.x), std::round(b.y)}});
  }
  return edges;
}

// Every strip lies on the outline and leans out of the shape around `centre` (screen pixels):
// opaque where it touches the outline, clear a pixel out.
void ExpectStripsLeanOut(const std::vector<FringeVertex>& strip, const glm::mat4& toClip, glm::vec2 centre) {
  ASSERT_EQ(strip.size() % 6, 0u);
  for (const FringeVertex& v : strip) {
    if (v.coverage == 1.0f) {
      EXPECT_EQ(v.offset, glm::vec2(0.0f));
      continue;
    }
    EXPECT_EQ(v.coverage, 0.0f);
    EXPECT_GE(glm::length(v.offset), SilhouetteFringe::kWidth - 1e-4f);
    EXPECT_LE(glm::length(v.offset), 2.0f * SilhouetteFringe::kWidth + 1e-4f);
    EXPECT_GT(glm::dot(v.offset, OnScreen(toClip, v.position) - centre), 0.0f) << "leans out of the shape";
  }
}

TEST(SilhouetteFringeTest, ASquareFacingTheCameraGetsAStripAlongEachSideAndNoneAcrossIt) {
  SilhouetteFringe fringe;
  const auto square = Square();
  const auto& strip = fringe.Build(square, glm::mat4(1.0f), kFlat, kSize, kSize, true);
  EXPECT_EQ(strip.size(), 4u * 6u) << "four sides, the diagonal inside left alone";
  ExpectStripsLeanOut(strip, kFlat, {50.0f, 50.0f});
  // A corner leans out along the diagonal, between its two sides' ways out, mitred: a full
  // strip's width out from either side.
  for (const FringeVertex& v : strip) {
    if (v.coverage != 0.0f) continue;
    EXPECT_NEAR(std::abs(v.offset.x), SilhouetteFringe::kWidth, 1e-4f);
    EXPECT_NEAR(std::abs(v.offset.y), SilhouetteFringe::kWidth, 1e-4f);
  }
  const auto edges = OutlineEdges(strip, kFlat);
  EXPECT_EQ(edges.size(), 4u);
  EXPECT_TRUE(edges.count({{25.0f, 25.0f}, {25.0f, 75.0f}}));
  EXPECT_FALSE(edges.count({{25.0f, 25.0f}, {75.0f, 75.0f}})) << "the diagonal";
}

// Vertices at one point are one corner: a seam (two triangles that share a side through
// vertices of their own, as a lathe's first and last meridian do) and a pole's fan (its
// centre repeated, with collapsed triangles between) are no outline.
TEST(SilhouetteFringeTest, SeamsAndPolesAreNoOutline) {
  SilhouetteFringe fringe;
  auto seamed = std::make_shared<engine::Mesh>();
  seamed->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0},
                       {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
  seamed->SetTriangles({0, 1, 2, 3, 4, 5});
  EXPECT_EQ(fringe.Build(seamed, glm::mat4(1.0f), kFlat, kSize, kSize, true).size(), 4u * 6u);

  // A disc of 8 segments, its centre once per segment.
  auto fan = std::make_shared<engine::Mesh>();
  std::vector<glm::vec3> v;
  std::vector<std::uint32_t> t;
  for (int k = 0; k < 8; ++k) v.push_back({0.0f, 0.0f, 0.0f});
  for (int k = 0; k < 8; ++k) {
    const float a = -6.2831853f * static_cast<float>(k) / 8.0f;  // clockwise on screen
    v.push_back({0.6f * std::cos(a), 0.6f * std::sin(a), 0.0f});
  }
  for (std::uint32_t k = 0; k < 8; ++k) {
    const std::uint32_t ring = 8 + k, next = 8 + (k + 1) % 8;
    t.insert(t.end(), {k, ring, next});
    t.insert(t.end(), {k, next, (k + 1) % 8});  // collapsed: two corners at the centre
  }
  fan->SetVertices(v);
  fan->SetTriangles(t);
  const auto& rim = fringe.Build(fan, glm::mat4(1.0f), kFlat, kSize, kSize, true);
  EXPECT_EQ(rim.size(), 8u * 6u) << "the rim only";
  ExpectStripsLeanOut(rim, kFlat, {50.0f, 50.0f});
}

TEST(SilhouetteFringeTest, WhatTheCameraDoesNotDrawHasNoOutline) {
  SilhouetteFringe fringe;
  // A square facing away: culled, nothing; drawn from both sides, its four sides.
  const auto away = Square(false);
  EXPECT_TRUE(fringe.Build(away, glm::mat4(1.0f), kFlat, kSize, kSize, true).empty());
  EXPECT_EQ(fringe.Build(away, glm::mat4(1.0f), kFlat, kSize, kSize, false).size(), 4u * 6u);
  // Behind the eye.
  const glm::mat4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  const glm::mat4 behind = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 5.0f});
  EXPECT_TRUE(fringe.Build(Square(), behind, view, kSize, kSize, true).empty());
  EXPECT_TRUE(fringe.Build(Square(), behind, view, kSize, kSize, false).empty());
  // No screen, no mesh, no triangles, a triangle pointing past the vertices.
  EXPECT_TRUE(fringe.Build(Square(), glm::mat4(1.0f), kFlat, 0, kSize, true).empty());
  EXPECT_TRUE(fringe.Build(nullptr, glm::mat4(1.0f), kFlat, kSize, kSize, true).empty());
  auto broken = Square();
  broken->SetTriangles({0, 3, 9});
  EXPECT_TRUE(fringe.Build(broken, glm::mat4(1.0f), kFlat, kSize, kSize, true).empty());
}

// A closed body seen at a slant: the outline is where the faces towards the camera meet those
// turned away; the edges between two faces towards it are inside the picture.
TEST(SilhouetteFringeTest, AClosedBodysOutlineIsWhereItTurnsAway) {
  SilhouetteFringe fringe;
  const glm::mat4 turn = glm::rotate(glm::rotate(glm::mat4(1.0f), 0.5f, {0, 1, 0}), 0.4f, {1, 0, 0});
  const glm::mat4 view = glm::ortho(-1.5f, 1.5f, -1.5f, 1.5f, -5.0f, 5.0f);
  const auto cube = Cube();
  const auto& strip = fringe.Build(cube, turn, view, kSize, kSize, true);
  // Three faces show; their outline is a hexagon.
  EXPECT_EQ(OutlineEdges(strip, view * turn).size(), 6u);
  EXPECT_EQ(strip.size(), 6u * 6u);
  ExpectStripsLeanOut(strip, view * turn, {50.0f, 50.0f});
  // Seen from the other side, the other three faces show: an outline just as long.
  const glm::mat4 back = glm::rotate(turn, 3.14159265f, {0, 1, 0});
  EXPECT_EQ(fringe.Build(cube, back, view, kSize, kSize, true).size(), 6u * 6u);
}

TEST(SilhouetteFringeTest, TheStripFollowsTheMeshAndIsKeptWhileNothingChanges) {
  SilhouetteFringe fringe;
  auto square = Square();
  const std::vector<FringeVertex> first = fringe.Build(square, glm::mat4(1.0f), kFlat, kSize, kSize, true);
  const auto& again = fringe.Build(square, glm::mat4(1.0f), kFlat, kSize, kSize, true);
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].position, first[i].position);
  // Moved vertices: the strip moves with them.
  for (auto& v : square->MutableVertices()) v *= 0.5f;
  square->MarkChanged();
  const auto& moved = fringe.Build(square, glm::mat4(1.0f), kFlat, kSize, kSize, true);
  EXPECT_TRUE(OutlineEdges(moved, kFlat).count({{37.0f, 37.0f}, {37.0f, 63.0f}}) ||
              OutlineEdges(moved, kFlat).count({{38.0f, 38.0f}, {38.0f, 63.0f}}));
  // Moved on screen (another placement): so does the strip.
  const glm::mat4 shifted = glm::translate(glm::mat4(1.0f), {0.2f, 0.0f, 0.0f});
  const auto& placed = fringe.Build(square, shifted, kFlat, kSize, kSize, true);
  EXPECT_NE(OutlineEdges(placed, kFlat * shifted), OutlineEdges(moved, kFlat));
  // One triangle left: the diagonal is its side now.
  square->SetTriangles({0, 3, 2});
  const auto& half = fringe.Build(square, glm::mat4(1.0f), kFlat, kSize, kSize, true);
  EXPECT_EQ(half.size(), 3u * 6u);
  // A mesh gone is forgotten.
  EXPECT_EQ(fringe.meshesKnown(), 1u);
  square.reset();
  fringe.PurgeExpired();
  EXPECT_EQ(fringe.meshesKnown(), 0u);
}

}  // namespace
