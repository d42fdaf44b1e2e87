#pragma once
// The stores the store tests run against. Each backend makes the location
// of a new, empty store for one test; a backend that cannot run on this
// machine gives an empty location and its tests are skipped.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/server/postgres_cluster.h"

namespace billora::test {

struct StoreBackend {
  std::string name;  // a test-name suffix: letters and digits only
  // `folder` is the test's own temporary folder, removed after the test.
  std::function<std::string(const std::filesystem::path& folder)> new_location;
};

// Test names and failure messages show the backend by its name.
inline void PrintTo(const StoreBackend& backend, std::ostream* out) {
  *out << backend.name;
}

inline std::vector<StoreBackend> StoreBackends() {
  return {
      {"Sqlite",
       [](const std::filesystem::path& folder) {
         return (folder / "store.db").string();
       }},
      // A new database in the test process's own cluster.
      {"Postgresql",
       [](const std::filesystem::path&) {
         PostgresCluster& cluster = PostgresCluster::Shared();
         if (!cluster.unavailable().empty()) return std::string();
         const std::string location =
             cluster.running() ? cluster.NewDatabase() : std::string();
         if (location.empty()) ADD_FAILURE() << cluster.error();
         return location;
       }},
  };
}

}  // namespace billora::test
