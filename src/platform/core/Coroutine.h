#pragma once
// The standard coroutine names on every library the game builds with: libc++ 13 (the browser
// build's) still has them only in <experimental/coroutine>, which clang 14 also accepts for
// C++20 coroutines. Include this instead of <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
