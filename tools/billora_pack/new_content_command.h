#pragma once
// billora-pack new-content: the content folder a server starts from, with
// every file in place but no people and no texts, so that an organiser
// never starts from the sample content and its printed passwords.

#include <string>
#include <vector>

namespace billora {

// FOLDER (missing or empty): the files of an empty content folder that
// the server loads; the secrets among them private (file_replacement.h).
int NewContentCommand(const std::vector<std::string>& args);

}  // namespace billora
