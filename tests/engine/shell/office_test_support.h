#pragma once
// Shared by the tests that drive the real LibreOffice: the test documents,
// file reading and the processes of a process group.

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace billora::testing {

inline std::string OfficeFixture(const std::string& name) {
  return std::string(BILLORA_TEST_DATA) + "/office/" + name;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The lines of a text file, without line ends.
inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::string ProcessName(int pid) {
  std::string comm = ReadBytes("/proc/" + std::to_string(pid) + "/comm");
  while (!comm.empty() && comm.back() == '\n') comm.pop_back();
  return comm;
}

// Live (not zombie) processes whose process group is `group`.
inline std::vector<int> GroupMembers(int group) {
  std::vector<int> members;
  DIR* dir = opendir("/proc");
  if (!dir) return members;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (!end || *end != '\0' || pid <= 0) continue;
    std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    int ppid = 0, pgrp = 0;
    rest >> state >> ppid >> pgrp;
    if (pgrp == group && state != "Z") members.push_back(static_cast<int>(pid));
  }
  closedir(dir);
  return members;
}

}  // namespace billora::testing
