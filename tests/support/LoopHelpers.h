#pragma once
// Runs the program's event loop inside a test until a condition holds.

#include <chrono>
#include <functional>

namespace testing_support {

// Processes events until `done` returns true or `limit` has passed; returns `done()`.
// The limit only keeps a broken test from hanging: tests never assert on timing.
bool RunLoopUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(20));

// Processes the events that are pending now and those they post, for about `duration`.
void RunLoopFor(std::chrono::milliseconds duration);

}  // namespace testing_support
