#pragma once
// The data-handling documents the program's consent dialog links to: HTML
// pages of the content folder "adatkezeles/", served as they are.

#include <filesystem>
#include <map>
#include <string>

#include "engine/base/expected.h"

namespace billora {

inline constexpr std::string_view kInfoPagesFolder = "adatkezeles";
inline constexpr std::size_t kMaxInfoPageBytes = 256 * 1024;

// Request path ("/adatkezeles/billora.html") to the page's bytes. A missing
// folder gives none; a page over kMaxInfoPageBytes, or named otherwise than
// lower-case letters, digits and "-" before ".html", is an error naming it.
Expected<std::map<std::string, std::string>> LoadInfoPages(
    const std::filesystem::path& content_folder);

}  // namespace billora
