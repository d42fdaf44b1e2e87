#pragma once
// An editor's document written as one of the program's own RTF files
// (marked), the way the evaluation keeps a work and its copies.

#include <string>

#include "engine/records/durable_file.h"

class QTextDocument;

namespace billora {

// `path` is a CP1250 path text. A file that exists must take a write first:
// a work file someone made read-only is not replaced behind their back.
Expected<void> SaveMarkedEditor(const QTextDocument& document,
                                const std::string& path);

}  // namespace billora
