// The coroutine support library under one name: the standard <coroutine>
// where the toolchain has it, else the older <experimental/coroutine> (the web
// toolchain's library), which the compiler accepts for the same C++20 code.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace garden::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace garden::coro
#else
#include <experimental/coroutine>
namespace garden::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace garden::coro
#endif
