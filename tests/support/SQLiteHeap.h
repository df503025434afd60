// SQLite's own heap in a test process, kept out of AddressSanitizer's
// allocator.
#pragma once

namespace zelkor::test {

// Before any connection: SQLite takes its blocks from the C library's
// allocator directly. Without the sanitizer, nothing changes.
void KeepSQLiteHeapOutOfTheSanitizer();

} // namespace zelkor::test
