// A new metabase with every registered table on one driver, made the
// process-wide one and loaded with its base data; a test adds its rows by
// SQL and loads the groups it works on.
#pragma once

#include <gtest/gtest.h>

#include "schema/MetabaseSchema.h"
#include "support/DatabaseFixture.h"

namespace zelkor::test {

class FreshMetabaseTest : public MetabaseFixture {
protected:
  // A derived SetUp goes on only when this one neither failed nor skipped.
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
    ASSERT_TRUE(CreateMetabaseSchema(*m_db));
    ASSERT_TRUE(m_db->DBLoadData());
  }
};

} // namespace zelkor::test
