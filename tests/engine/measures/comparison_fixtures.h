#pragma once
// The comparison fixtures in tests/data/comparison: an etalon file is a title,
// an empty line and the text lines.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora::test {

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(BILLORA_TEST_DATA) + "/comparison/" + name,
                   std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return NormalizeLineEnds(DecodeTextFile(content.str()));
}

// The fixture's text lines, below its title and the empty line.
inline std::vector<std::string> FixtureTextLines(const std::string& name) {
  std::vector<std::string> lines = SplitParagraphs(ReadFixture(name));
  lines.erase(lines.begin(), lines.begin() + 2);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace billora::test
