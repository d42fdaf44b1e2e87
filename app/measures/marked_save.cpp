/*
 * Saves an editor's document as the program's marked RTF file after two checks: the path must not
 * be empty, and an existing file must open for appending. The document is converted to its styled
 * form before SaveMarkedDocument writes it.
 */
#include "app/measures/marked_save.h"

#include <filesystem>
#include <fstream>

#include "app/shell/rich_text_bridge.h"
#include "engine/records/evaluation_files.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

bool Writable(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return true;
  // Append mode tests write access without truncating the existing file.
  std::ofstream probe(path, std::ios::binary | std::ios::app);
  return probe.good();
}

}  // namespace

Expected<void> SaveMarkedEditor(const QTextDocument& document,
                                const std::string& path) {
  if (path.empty()) return Expected<void>::Failure("Nincs f\xE1jln\xE9v.");
  const std::filesystem::path native = NativePath(path);
  if (!Writable(native)) {
    return Expected<void>::Failure(ErrorKind::kCannotWrite,
                                   "A f\xE1jl nem \xEDrhat\xF3: " + path);
  }
  return SaveMarkedDocument(ToStyledDocument(document), native);
}

}  // namespace billora
