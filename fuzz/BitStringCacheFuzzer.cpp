// The bit-string cache reader on any bytes: a load either fails or gives a
// cache that writes itself out, and what it writes reads back and writes
// the same bytes again. Counts in the bytes never make the reader allocate
// more than the bytes could fill.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzSupport.h"
#include "model/cards/ByteSink.h"
#include "model/cards/ByteSource.h"
#include "model/cards/CBitStringCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::SilenceLogs();
  CBitStringCache cache;
  MemoryByteSource source(std::as_bytes(std::span(data, size)));
  if (!cache.LoadDataBin(source))
    return 0;
  MemoryByteSink first;
  fuzz::Check(cache.SaveDataBin(first), "a loaded cache saves");
  CBitStringCache again;
  MemoryByteSource written(first.Bytes());
  fuzz::Check(again.LoadDataBin(written), "a saved cache loads");
  MemoryByteSink second;
  fuzz::Check(again.SaveDataBin(second), "a reloaded cache saves");
  fuzz::Check(first.Bytes() == second.Bytes(), "a saved cache reads back equal");
  return 0;
}
