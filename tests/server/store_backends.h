#pragma once
// The stores the store tests run against. Each backend makes the location
// of a new, empty store for one test; a backend that cannot run on this
// machine gives an empty location and its tests are skipped.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace billora::test {

struct StoreBackend {
  std::string name;  // a test-name suffix: letters and digits only
  // `folder` is the test's own temporary folder, removed after the test.
  std::function<std::string(const std::filesystem::path& folder)>
      new_location;
};

inline std::vector<StoreBackend> StoreBackends() {
  return {
      {"Sqlite",
       [](const std::filesystem::path& folder) {
         return (folder / "store.db").string();
       }},
  };
}

}  // namespace billora::test
