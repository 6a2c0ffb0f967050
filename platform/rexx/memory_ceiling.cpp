// The run's memory ceiling and the program's allocator (memory_ceiling.h).
// The allocator only counts, refuses and pads: the blocks themselves come
// from the C library's allocator, or from AddressSanitizer's in such a
// build, so that every check of theirs still sees every block. What runs
// inside malloc touches only atomics and constant-initialized thread
// locals.
#include "platform/rexx/memory_ceiling.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/rexx/halt.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVALIN_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define TOVALIN_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TOVALIN_ASAN)
#define TOVALIN_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(TOVALIN_TSAN)
#define TOVALIN_TSAN 1
#endif
#if defined(TOVALIN_ASAN)
extern "C" {
int __sanitizer_get_ownership(const volatile void* block);
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#endif

// The allocator runs before AddressSanitizer has set up its shadow memory
// (while its run-time starts): its own code is left unchecked.
#define TOVALIN_UNCHECKED __attribute__((no_sanitize("address", "undefined")))

namespace rexx::memory_ceiling {
namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kDefaultMegabytes = 256;
constexpr std::size_t kLeastMegabytes = 16;
// What a run that passed the ceiling may still take to reach its next
// clause, report and unwind.
constexpr long long kGrace = 32 << 20;

// The room behind a large block, and what counts as large: the traceback's
// format buffer writes a few bytes past a record of about 100 KB, and a parse
// error's message reads past a 32 KB buffer that lacks its NUL.
constexpr std::size_t kLargeBlock = std::size_t{16} << 10;
constexpr std::size_t kRoom = 64;

struct Limit {
  bool active = false;
  bool hit = false;
  long long base = 0;
  long long allowed = 0;
};
constinit thread_local Limit t_limit{};
constinit thread_local bool t_exceeded = false;

// Bytes in blocks of the process now, by the allocator's usable sizes.
constinit std::atomic<long long> g_live{0};

std::size_t read_ceiling() {
  const char* set = std::getenv("TOVALIN_MEMORY_MB");
  if (set == nullptr || *set == '\0') return kDefaultMegabytes * kMegabyte;
  char* end = nullptr;
  errno = 0;
  const unsigned long long megabytes = std::strtoull(set, &end, 10);
  if (errno != 0 || *end != '\0' || *set == '-' || megabytes < kLeastMegabytes ||
      megabytes > (std::size_t{1} << 40)) {
    std::fprintf(stderr,
                 "TOVALIN_MEMORY_MB=%s is not a number of megabytes from %zu up; a run may use %zu MB\n", set,
                 kLeastMegabytes, kDefaultMegabytes);
    return kDefaultMegabytes * kMegabyte;
  }
  return static_cast<std::size_t>(megabytes) * kMegabyte;
}

// True when a request of `size` bytes on this thread must be refused. The
// first request past the ceiling is granted and halts the run instead: the
// interpreter stops at its next clause, where it is sound. A refusal, which
// the interpreter reports as Error 5 from wherever it asked, comes only past
// the grace: for a clause that takes it all at once (a division at a
// billion digits), or a run that trapped its halt.
[[maybe_unused]] TOVALIN_UNCHECKED bool refused(std::size_t size) {
  Limit& l = t_limit;
  if (!l.active) return false;
  constexpr std::size_t huge = std::size_t{1} << 60;
  const long long grown = g_live.load(std::memory_order_relaxed) - l.base +
                          static_cast<long long>(size < huge ? size : huge);
  if (grown <= l.allowed) return false;
  if (l.hit) return true;
  l.hit = true;
  t_exceeded = true;
  l.allowed += kGrace;
  halt::halt_calling_thread();
  return grown > l.allowed;
}

[[maybe_unused]] TOVALIN_UNCHECKED bool large(std::size_t size) { return size >= kLargeBlock && size <= SIZE_MAX - kRoom; }
[[maybe_unused]] TOVALIN_UNCHECKED std::size_t with_room(std::size_t size) { return large(size) ? size + kRoom : size; }
[[maybe_unused]] TOVALIN_UNCHECKED void clear_room(void* block, std::size_t size) {
  if (block != nullptr && large(size)) std::memset(static_cast<char*>(block) + size, 0, kRoom);
}

[[maybe_unused]] TOVALIN_UNCHECKED long long size_of(void* block) {
#if defined(TOVALIN_ASAN)
  // While its run-time starts, the sanitizer serves blocks it does not own.
  if (block == nullptr || !__sanitizer_get_ownership(block)) return 0;
  return static_cast<long long>(__sanitizer_get_allocated_size(block));
#else
  return block != nullptr ? static_cast<long long>(malloc_usable_size(block)) : 0;
#endif
}
[[maybe_unused]] TOVALIN_UNCHECKED void count_in(void* block) { g_live.fetch_add(size_of(block), std::memory_order_relaxed); }
[[maybe_unused]] TOVALIN_UNCHECKED void count_out(void* block) { g_live.fetch_sub(size_of(block), std::memory_order_relaxed); }

}  // namespace

std::size_t ceiling() {
  static const std::size_t bytes = read_ceiling();
  return bytes;
}

#if defined(TOVALIN_TSAN)
bool enforced() { return false; }
#else
bool enforced() { return true; }
#endif

void run_starting() {
  t_exceeded = false;
  if (!enforced()) return;
  const auto allowed = static_cast<long long>(ceiling());
  t_limit = Limit{true, false, g_live.load(std::memory_order_relaxed), allowed};
}

void run_ended() { t_limit.active = false; }

bool exceeded() { return t_exceeded; }

}  // namespace rexx::memory_ceiling

#if !defined(TOVALIN_TSAN)

#if defined(TOVALIN_ASAN)
extern "C" {
void* __interceptor_malloc(std::size_t);
void* __interceptor_calloc(std::size_t, std::size_t);
void* __interceptor_realloc(void*, std::size_t);
void __interceptor_free(void*);
}
#define TOVALIN_REAL(name) __interceptor_##name
#else
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}
#define TOVALIN_REAL(name) __libc_##name
#endif

namespace ceiling = rexx::memory_ceiling;

#if !defined(TOVALIN_ASAN)
namespace {
// One arena for all threads: by default each thread that allocates gets an
// arena of its own, and the free pages in the runner's stayed apart from the
// main thread's (0.1 to 0.2 MB more at the peak). The threads seldom
// allocate at the same moment, so they hardly wait on each other's lock.
[[maybe_unused]] const bool g_one_arena = mallopt(M_ARENA_MAX, 1) == 1;
}  // namespace
#endif

extern "C" {

TOVALIN_UNCHECKED void* malloc(std::size_t size) {
  if (ceiling::refused(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  void* block = TOVALIN_REAL(malloc)(ceiling::with_room(size));
  ceiling::clear_room(block, size);
  ceiling::count_in(block);
  return block;
}

TOVALIN_UNCHECKED void* calloc(std::size_t count, std::size_t size) {
  std::size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  if (ceiling::refused(total)) {
    errno = ENOMEM;
    return nullptr;
  }
  void* block = TOVALIN_REAL(calloc)(1, ceiling::with_room(total));
  ceiling::count_in(block);
  return block;
}

TOVALIN_UNCHECKED void* realloc(void* block, std::size_t size) {
  if (block == nullptr) return malloc(size);
  if (size == 0) {
    free(block);
    return nullptr;
  }
  const auto had = static_cast<std::size_t>(ceiling::size_of(block));
  if (size > had && ceiling::refused(size - had)) {
    errno = ENOMEM;
    return nullptr;
  }
  void* moved = TOVALIN_REAL(realloc)(block, ceiling::with_room(size));
  if (moved == nullptr) return nullptr;
  ceiling::g_live.fetch_sub(static_cast<long long>(had), std::memory_order_relaxed);
  ceiling::clear_room(moved, size);
  ceiling::count_in(moved);
  return moved;
}

TOVALIN_UNCHECKED void free(void* block) {
  ceiling::count_out(block);
  TOVALIN_REAL(free)(block);
}

}  // extern "C"

#endif
