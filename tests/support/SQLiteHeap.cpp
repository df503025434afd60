// Under a schema change SQLite parses its whole schema again, allocating and
// freeing without pause; through the sanitizer's allocator (its shadow, its
// quarantine) that made the SQLite tests several times slower than the
// PostgreSQL ones. SQLite is not built with the sanitizer, so its blocks had
// no checks to lose, and our code reaches its data only through the copies
// the ODBC driver makes into our buffers. The C library's allocator entry
// points are not the sanitizer's, so SQLite's heap goes there; each block
// keeps its size in front of it, since SQLite asks for it.
#include "support/SQLiteHeap.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}
#endif

namespace zelkor::test {

#if defined(__SANITIZE_ADDRESS__)
namespace {

// Eight bytes keep SQLite's blocks on the eight-byte boundary it needs.
constexpr size_t kHeader = 8;

void* Stamp(void* raw, int size) {
  if (raw == nullptr)
    return nullptr;
  *static_cast<sqlite3_int64*>(raw) = size;
  return static_cast<char*>(raw) + kHeader;
}

void* RawOf(void* block) { return static_cast<char*>(block) - kHeader; }

void* Allocate(int size) { return Stamp(__libc_malloc(static_cast<size_t>(size) + kHeader), size); }

void Free(void* block) {
  if (block != nullptr)
    __libc_free(RawOf(block));
}

void* Reallocate(void* block, int size) {
  return Stamp(__libc_realloc(RawOf(block), static_cast<size_t>(size) + kHeader), size);
}

int SizeOf(void* block) { return block == nullptr ? 0 : static_cast<int>(*static_cast<sqlite3_int64*>(RawOf(block))); }

int RoundUp(int size) { return (size + 7) & ~7; }

int Init(void*) { return SQLITE_OK; }

void Shutdown(void*) {}

} // namespace

void KeepSQLiteHeapOutOfTheSanitizer() {
  static const sqlite3_mem_methods methods = {Allocate, Free,     Reallocate, SizeOf,
                                              RoundUp,  Init,     Shutdown,   nullptr};
  // Refused once SQLite has started: then it simply keeps its own heap.
  (void)sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
}
#else
void KeepSQLiteHeapOutOfTheSanitizer() {}
#endif

} // namespace zelkor::test
