#pragma once

// The sequences the simulated office shrank its faults to, kept by name and run at every CI run.

#include <gtest/gtest.h>

#include "OfficeOperations.h"

namespace gvia::sim {

struct KeptCase {
  const char* name;
  Sequence steps;
};

// Runs a kept sequence on a fresh office; a difference is the test's failure, named by the case.
inline void runKeptCase(const KeptCase& c) {
  SCOPED_TRACE(c.name);
  try {
    runKept(c.steps);
  } catch (const rc::detail::CaseResult& r) {
    ADD_FAILURE() << c.name << ": " << r.description;
  }
}

}  // namespace gvia::sim
