/*
 * Supplies one small skeleton, both as JSON text and as a parsed object, to the skeleton tests. A
 * test of file loading can write kJson to disk and read it back, while others call Data() and
 * share a single parsed instance, which is const so that no test can alter it for the next. The
 * tests' expected numbers are worked out from this JSON, so changing an offset, a key time or the
 * order of a list changes what they must expect.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/skeleton/SkeletonData.h"

namespace skeletonfixture {

// A small creature: body on the root, head on the body, an eye on the head, a tail turned 90°.
// "walk" slides the body 2 units per loop with step/sound events; "lean"/"leanBack" hold the body
// at x = +1 / -1; "blink" swaps the eyes; "nod" turns the head 90°; "intro"/"introLoop" mirror
// the loader's intro.
inline constexpr const char* kJson = R"({
  "name": "fixture",
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 1 },
    { "name": "head", "parent": "body", "y": 0.5 },
    { "name": "eye", "parent": "head", "x": 0.25 },
    { "name": "tail", "parent": "root", "x": -1, "rotation": 90 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "eyes", "bone": "eye", "attachment": "eyesOpen" },
    { "name": "hat", "bone": "head" }
  ],
  "events": [
    { "name": "step", "int": 1 },
    { "name": "sound", "string": "purr" },
    { "name": "loader" }
  ],
  "skins": [
    { "name": "default", "attachments": [
      { "slot": "body", "name": "body", "path": "plain/body" },
      { "slot": "eyes", "name": "eyesOpen" },
      { "slot": "eyes", "name": "eyesClosed" } ] },
    { "name": "cat", "attachments": [
      { "slot": "body", "name": "body", "path": "cat/body" },
      { "slot": "hat", "name": "cap", "path": "cat/cap" } ] },
    { "name": "party", "attachments": [
      { "slot": "hat", "name": "cap", "path": "party/cap" },
      { "slot": "hat", "name": "crown", "path": "party/crown" } ] }
  ],
  "animations": [
    { "name": "walk", "duration": 1,
      "events": [ { "time": 0.25, "name": "step" }, { "time": 0.5, "name": "sound" },
                  { "time": 0.75, "name": "step", "int": 2 } ],
      "bones": [ { "bone": "body", "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 2 } ] } ] },
    { "name": "lean", "duration": 1, "bones": [ { "bone": "body", "translate": [ { "time": 0, "x": 1 } ] } ] },
    { "name": "leanBack", "duration": 1, "bones": [ { "bone": "body", "translate": [ { "time": 0, "x": -1 } ] } ] },
    { "name": "blink", "duration": 0.5,
      "slots": [ { "slot": "eyes", "attachment": [ { "time": 0.1, "name": "eyesClosed" },
                                                   { "time": 0.3, "name": "eyesOpen" } ] } ] },
    { "name": "nod", "duration": 0.5,
      "bones": [ { "bone": "head", "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 90 } ] } ] },
    { "name": "intro", "duration": 2,
      "events": [ { "time": 0, "name": "sound" }, { "time": 1.2, "name": "loader" } ] },
    { "name": "introLoop", "duration": 1 }
  ]
})";

// The text is parsed on the first call, and later calls return the same pointer, so objects built
// from Data() in different tests refer to the same skeleton data.
inline std::shared_ptr<const engine::SkeletonData> Data() {
    static std::shared_ptr<const engine::SkeletonData> data = [] {
        auto parsed = engine::SkeletonData::Parse(kJson, "fixture.json");
        // EXPECT is used because ASSERT returns without a value, which this lambda cannot do. A
        // parse failure is recorded once, in the test that made the first call, and every caller
        // then gets null.
        EXPECT_TRUE(parsed.ok()) << parsed.errorText();
        return parsed.ok() ? parsed.value() : nullptr;
    }();
    return data;
}

}  // namespace skeletonfixture
