/*
 * Builds the column object for a plain database field: the constructor fixes the kind to Ordinary
 * and the date part to NotSet, and leaves everything else to CQZDataColumnSQLBase.
 */
#include "model/description/CQZDataColumnDBField.h"

#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

CQZDataColumnDBField::CQZDataColumnDBField(CQZDataTable& matrix, const std::string& name, CDBObjectList* valueSubType,
                                           CQZDataColumn* parent)
    : CQZDataColumnSQLBase(matrix, name, FindDBDataColumnSubType(static_cast<int32_t>(AttributeSubType::Ordinary)),
                           valueSubType, parent, FindDBDatePartSubType(static_cast<int32_t>(DatePartSubType::NotSet))) {
}

} // namespace zelkor
