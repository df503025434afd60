/*
 * Builds the state a task import expects to find: a loaded model, connected data and attributes
 * already made. SetUp goes from the process and its load options through the load and the
 * connection to the loans' matrix, and then runs the importer's own dictionary step on a small
 * PMML text. AddChurnTask builds on m_loans, so it is of use only after SetUp has succeeded.
 */
#include "LoansImport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/xml/CXMLSimpleParser.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "importer/CMtbImport.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor::test {

void LoansImportTest::SetUp() {
  AnalysedColumnsTest::SetUp();
  // Returning from the base's SetUp does not end this one, so an unready fixture stops here and
  // m_loans stays null.
  if (!Ready())
    return;
  StartProcess();
  LoadOptions& options = LoadOptions::Current();
  options.SourceData = options.MainData = options.FTResult = options.TaskDescription = true;
  options.NoProgress = true;
  ASSERT_TRUE(Root().LoadData());
  SetDataOfflineMode(false);
  ASSERT_TRUE(m_data->Connect(Data()));
  ASSERT_TRUE(Root().DataTables().UpdateDataTableArray(Data()));
  Context().Progress().SetProgressOff(true);
  m_loans = Initialised("loans");
  ASSERT_NE(m_loans, nullptr);
  // A failed ASSERT inside leaves only ImportAttributes; SetUp goes on, but googletest then skips
  // the test's body.
  ImportAttributes();
  CQZDataTable* clients = Initialised("clients");
  ASSERT_NE(clients, nullptr);
  auto born = std::make_unique<CQZAttributeColumn>(*Column(*clients, "born"), Root().GetRootAttributeGroup());
  ASSERT_NE(AddAndHandOver(std::move(born)), nullptr);
}

CQZTask4ft* LoansImportTest::AddChurnTask() {
  auto task = std::make_unique<CQZTask4ft>("Churn", Root().TaskGroups().GetDefaultGroup(), m_loans);
  // ASSERT cannot be used in a function that returns a value, so a failed Add still reaches the
  // hand-over.
  EXPECT_TRUE(task->Add());
  return HandOverIfRegistered(std::move(task)); // the root's lists hold an added task
}

void LoansImportTest::ImportAttributes() {
  // The bin "high" is open at both ends, so an amount of exactly 1000 is not in it.
  const std::string body =
      "<PMML><DataDictionary><DataField name=\"district\"/><DataField name=\"amount\"/></DataDictionary>"
      "<TransformationDictionary>"
      "<DerivedField name=\"District\"><MapValues><FieldColumnPair field=\"district\"/><InlineTable>"
      "<row><field>Prague</field><column>Praha</column></row><row><field>Brno</field><column>Brno</column></row>"
      "</InlineTable></MapValues></DerivedField>"
      "<DerivedField name=\"Amount\"><Discretize field=\"amount\">"
      "<DiscretizeBin binValue=\"low\"><Interval leftMargin=\"-inf\" rightMargin=\"1000\"/></DiscretizeBin>"
      "<DiscretizeBin binValue=\"high\"><Interval leftMargin=\"1000\" rightMargin=\"+inf\" closure=\"openOpen\"/>"
      "</DiscretizeBin></Discretize></DerivedField>"
      "</TransformationDictionary></PMML>";
  CXMLSimpleParser parser;
  ASSERT_TRUE(parser.CreateRootNode() && parser.Parse({body}));
  ImportErrorList errors;
  CMtbImport import;
  ASSERT_TRUE(import.TransformationDictionary(parser, true, m_loans, errors));
  // The list is checked besides the result, so that a noted error fails here and not in a later
  // test.
  ASSERT_EQ(errors, ImportErrorList{});
}

} // namespace zelkor::test
