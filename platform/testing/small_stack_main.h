// Moves libFuzzer's whole run onto a thread with a 1 MiB stack. A proc
// macro runs on whatever stack rustc gives it; recursion that fits in 1 MiB
// fits there, and one the depth limit misses overflows here, under the
// sanitizers, rather than on a user's machine.
//
// libFuzzer owns main() and calls LLVMFuzzerInitialize first thing, so
// that hook starts the driver again on the small thread (where the hook
// does nothing) and waits. libFuzzer ends every run with exit(), so the
// main thread never gets back. Include in exactly one translation unit of
// a fuzz target.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(const std::uint8_t*,
                                                   std::size_t));

namespace tlv::fuzz {

inline constexpr std::size_t kStackBytes = std::size_t{1} << 20;

struct DriverArgs {
  int argc;
  char** argv;
};

inline bool g_on_small_stack = false;

inline void* run_driver(void* p) {
  auto* a = static_cast<DriverArgs*>(p);
  g_on_small_stack = true;
  std::exit(LLVMFuzzerRunDriver(&a->argc, &a->argv, LLVMFuzzerTestOneInput));
}

}  // namespace tlv::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (tlv::fuzz::g_on_small_stack) return 0;
  static tlv::fuzz::DriverArgs args{*argc, *argv};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, tlv::fuzz::kStackBytes);
  pthread_t thread;
  if (pthread_create(&thread, &attr, tlv::fuzz::run_driver, &args) != 0) {
    std::fputs("fuzz: cannot start the fuzzing thread\n", stderr);
    std::exit(1);
  }
  pthread_join(thread, nullptr);
  std::exit(1);  // not reached: the driver exits the process
}
