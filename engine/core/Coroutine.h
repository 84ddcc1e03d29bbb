#pragma once
// The coroutine library. The browser's standard library has only the pre-standard header; its
// types are brought into std here, but for coroutine_traits, which the compiler finds there by
// itself and must not see in both places.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
