#pragma once

// How long a test waits for what it expects, at the most: long enough for a loaded
// machine and a program's start under Xvfb. A passing test never waits it out.
inline constexpr int kTimeout = 20000;
