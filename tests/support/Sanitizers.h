#pragma once

namespace korvane::test {

// Whether this program runs under AddressSanitizer or ThreadSanitizer. The
// whole-pipeline cases there, many times slower, run on the smallest
// fixture that reaches the same code; the release run keeps the full size.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitized = true;
#else
inline constexpr bool kThreadSanitized = false;
#endif

} // namespace korvane::test
