#pragma once

#include <QString>
#include <QVariantList>

#include "TestSupport.h"

namespace gvia::test {

// A test on a new, empty office under its temporary folder ("data/"), the context's paths
// pointing at it, with shortcuts to write rows into its two databases.
class OfficeTest : public TempDirTest {
 protected:
  void SetUp() override;
  void mainSql(const QString& sql, const QVariantList& params = {});
  void kontSql(const QString& sql, const QVariantList& params = {});
};

}  // namespace gvia::test
