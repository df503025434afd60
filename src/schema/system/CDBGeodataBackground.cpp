/*
 * Maps map backgrounds to columns, guards their deletion and keeps the predefined layers in the
 * table. Each corner is a point in memory but two Double columns in the database, which the
 * binding templates bridge. Setting the default rows goes through the predefined list and repairs
 * or adds one row per entry.
 */
#include "schema/system/CDBGeodataBackground.h"

#include "schema/system/CDBGeodataVector.h"

namespace zelkor {

namespace {

struct PredefinedBackground {
  int32_t id;
  const char* name;
  int32_t backgroundType;
};

// The IDs are the keys by which stored rows are matched, so changing one here would add a new row
// and leave the old one behind.
constexpr PredefinedBackground kPredefinedBackgrounds[] = {
    {1, "OpenStreetMap", 1},
    {2, "MapQuest Satellite maps", 2},
    {3, "Stamen Design Terrain maps", 100},
    {4, "Thunderforest OpenCycle maps", 2000},
    {5, "Thunderforest Transport maps", 2010},
    {6, "Thunderforest Landscape maps", 2020},
    {7, "Thunderforest Outdoors maps", 2030},
    {8, "Thunderforest Neighbourhood maps", 2040},
};

// One coordinate of a corner as a column member.
template <SPointD CDBGeodataBackground::*Corner, double SPointD::*Axis>
ColumnMember BindCorner(CDBObject& row) {
  // Yields the address of one double inside the row, going through the corner to its axis. The
  // cast is unchecked, so the row must really be a CDBGeodataBackground.
  return &(static_cast<CDBGeodataBackground&>(row).*Corner.*Axis);
}

template <SPointD CDBGeodataBackground::*Corner, double SPointD::*Axis>
constexpr ColumnSpec CornerCol(std::string_view name) {
  // A pointer to a member cannot reach a coordinate nested in a corner, so both steps are template
  // arguments. Each pair gets its own plain function, whose address fits in a constexpr column.
  return {name, DBColumnType::Double, ColumnKind::Plain, &BindCorner<Corner, Axis>, nullptr, {}};
}

} // namespace

std::span<const ColumnSpec> CDBGeodataBackground::OwnColumns() {
  using Row = CDBGeodataBackground;
  static constexpr ColumnSpec kColumns[] = {
      Col<&Row::backgroundType>("BackgroundType", DBColumnType::Long),
      Col<&Row::pathName>("PathName", DBColumnType::Text),
      CornerCol<&Row::cornerTL, &SPointD::x>("ptCornerTLx"),
      CornerCol<&Row::cornerTL, &SPointD::y>("ptCornerTLy"),
      CornerCol<&Row::cornerBL, &SPointD::x>("ptCornerBLx"),
      CornerCol<&Row::cornerBL, &SPointD::y>("ptCornerBLy"),
      CornerCol<&Row::cornerBR, &SPointD::x>("ptCornerBRx"),
      CornerCol<&Row::cornerBR, &SPointD::y>("ptCornerBRy"),
      CornerCol<&Row::cornerTR, &SPointD::x>("ptCornerTRx"),
      CornerCol<&Row::cornerTR, &SPointD::y>("ptCornerTRy"),
  };
  return kColumns;
}

bool CDBGeodataBackground::CanDelete(const WindowContext* context) {
  // The geodata test runs only when the base class already allows the deletion.
  return DBTableRow::CanDelete(context) && CanDeleteGeodataRow(*this, context);
}

bool CDBGeodataBackground::IsAttached() const {
  const CSortDBObjectArray* table = GetTable();
  // Compares addresses, not IDs: a separate copy carrying the ID of a stored row does not count as
  // attached.
  return table != nullptr && table->FindByID(GetID()) == this;
}

bool CSortDBGeodataBackgroundArray::SetDefaultRows() {
  (void)CSortDBObjectArray::SetDefaultRows(); // the base has no rows: always true
  for (const PredefinedBackground& background : kPredefinedBackgrounds)
    (void)SetDefaultRow(background.id, background.name, // a missing row fails the count below
                        background.backgroundType, "Predefined layer.");
  // Eight rows are the minimum, so a table with further backgrounds also passes.
  return static_cast<size_t>(GetSize()) >= std::size(kPredefinedBackgrounds);
}

CDBGeodataBackground* CSortDBGeodataBackgroundArray::SetDefaultRow(int32_t id, const std::string& name,
                                                                   int32_t backgroundType, const std::string& notice) {
  // An existing row is corrected in place. If row 4 was renamed but still has type 2000, only its
  // name is set back, and one Save follows. The path and corners are left as stored.
  if (CDBGeodataBackground* background = FindRow(id)) {
    bool changed = false;
    if (background->GetName() != name) {
      background->SetName(name);
      changed = true;
    }
    if (background->backgroundType != backgroundType) {
      background->backgroundType = backgroundType;
      changed = true;
    }
    if (background->GetNotice() != notice) {
      background->SetNotice(notice);
      changed = true;
    }
    // Without a difference no UPDATE is sent, so repeated calls on a correct table write nothing
    // here.
    if (changed)
      (void)background->Save(); // a failed UPDATE is reported by the row
    return background;
  }
  auto background = std::make_unique<CDBGeodataBackground>();
  background->SetID(id);
  background->SetName(name);
  background->backgroundType = backgroundType;
  background->SetNotice(notice);
  // Ownership moves into the call, so the caller gets the pointer AddNewRow returns.
  return AddNewRow(std::move(background));
}

} // namespace zelkor
