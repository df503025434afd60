// The KML reader of geo columns on any bytes: it reads or refuses the
// document without crashing, and what it reads is sound: objects numbered
// 1, 2, 3 ... in reading order, each with at least one point, usable by the
// point-in-polygon test and the conversion to radians.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "model/description/CQZGeoVecLineArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::SilenceLogs();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool polygons : {false, true}) {
    CQZGeoVecLineArray array;
    if (!array.LoadKmlBytes(bytes, !polygons, polygons)) {
      fuzz::Check(array.IsEmpty(), "a refused document gives no object");
      continue;
    }
    int32_t id = 1;
    for (const CQZGeoVecLine* line : array) {
      fuzz::Check(line->GetID() == id++, "objects are numbered in reading order");
      fuzz::Check(!line->Points().empty(), "an object has a point");
      (void)line->IsPointInside(line->Points().front());
    }
    array.ConvertToRadians();
  }
  return 0;
}
