/*
 * Puts the predefined map layers into their table and guards them against deletion. SetDefaultRows
 * hands each entry of a constant list to SetDefaultRow, which inserts only IDs the table does not
 * hold, so changes to a stored layer survive the next load. Deleting passes the base class check
 * first and then CanDeleteGeodataRow, which looks at nothing but the row's ID.
 */
#include "schema/system/CDBGeodataVector.h"

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"

namespace zelkor {

namespace {

// Red goes into the low byte, the reverse of the HTML order: kRed is 0x0000FF here, and
// ColorToHtml makes the stored text from it.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return red | (green << 8) | (blue << 16); }

constexpr uint32_t kWhite = Rgb(0xFF, 0xFF, 0xFF);
constexpr uint32_t kRed = Rgb(0xFF, 0, 0);
constexpr uint32_t kPurple = Rgb(0x80, 0, 0x80);

struct PredefinedLayer {
  int32_t id;
  const char* name;
  const char* pathName; // relative to the layers folder, written as stored
  uint32_t lineColor;
  int32_t lineWidth;
  uint32_t fillColor;
};

// IDs must be distinct and below kFirstUserID. A repeated ID would be skipped at insertion and
// leave a new table one row short of the count test; an ID from 100000 up could be deleted.
constexpr PredefinedLayer kPredefinedLayers[] = {
    {1, "World", "Vector\\World.kml", kWhite, 0, kRed},
    {2, "World, states", "Vector\\World.States.kml", kWhite, 0, kRed},
    {1001, "Europe, states", "Vector\\Europe.States.kml", kWhite, 0, kRed},
    {1002, "Europe/Central, states", "Vector\\Europe.Central Europe.States.kml", kWhite, 0, kRed},
    {2000, "Ceska republika", "Vector\\Ceska republika.Hranice.kml", kPurple, 3, kRed},
    {2001, "Ceska republika, kraje", "Vector\\Ceska republika.Kraje.kml", kWhite, 2, kRed},
    {2002, "Ceska republika, okresy", "Vector\\Ceska republika.Okresy.kml", kWhite, 0, kRed},
};

} // namespace

bool CanDeleteGeodataRow(const CDBObject& row, const WindowContext* context) {
  // The limit itself belongs to the user: 99999 is refused, 100000 may go.
  if (row.GetID() >= CDBGeodataVector::kFirstUserID)
    return true;
  if (context != nullptr && !LoadOptions::Current().Quiet)
    ShowErrorMessage("Pre-defined layers cannot be deleted!");
  return false;
}

std::span<const ColumnSpec> CDBGeodataVector::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBGeodataVector::pathName>("PathName", DBColumnType::Text),
      Col<&CDBGeodataVector::lineWidth>("LineWidth", DBColumnType::Long),
      Col<&CDBGeodataVector::lineColorStr>("LineColorStr", DBColumnType::Text),
      Col<&CDBGeodataVector::fillColorStr>("FillColorStr", DBColumnType::Text),
  };
  return kColumns;
}

bool CDBGeodataVector::CanDelete(const WindowContext* context) {
  return DBTableRow::CanDelete(context) && CanDeleteGeodataRow(*this, context);
}

bool CDBGeodataVector::IsAttached() const {
  const CSortDBObjectArray* table = GetTable();
  // Compares the object and not just the ID, so a second object carrying the ID of a stored row
  // does not count as attached.
  return table != nullptr && table->FindByID(GetID()) == this;
}

bool CSortDBGeodataVectorArray::SetDefaultRows() {
  (void)CSortDBObjectArray::SetDefaultRows(); // the base has no rows: always true
  for (const PredefinedLayer& layer : kPredefinedLayers)
    (void)SetDefaultRow(layer.id, layer.name, layer.pathName, // a missing row fails the count below
                        layer.lineColor, layer.lineWidth, layer.fillColor, "Predefined layer.");
  // Layers added by users count too, so the table may well be larger than the list.
  return static_cast<size_t>(GetSize()) >= std::size(kPredefinedLayers);
}

CDBGeodataVector* CSortDBGeodataVectorArray::SetDefaultRow(int32_t id, const std::string& name,
                                                           const std::string& pathName, uint32_t lineColor,
                                                           int32_t lineWidth, uint32_t fillColor,
                                                           const std::string& notice) {
  // A layer already stored is left untouched, whatever its columns hold.
  if (FindRow(id) != nullptr)
    return nullptr;
  auto layer = std::make_unique<CDBGeodataVector>();
  layer->SetID(id);
  layer->SetName(name);
  layer->SetNotice(notice);
  layer->pathName = pathName;
  layer->lineColorStr = ColorToHtml(lineColor);
  layer->lineWidth = lineWidth;
  layer->fillColorStr = ColorToHtml(fillColor);
  // The columns are filled before this call because it writes the row; ownership passes to it as
  // well.
  return AddNewRow(std::move(layer));
}

} // namespace zelkor
