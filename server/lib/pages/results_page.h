#pragma once
// The public results boards: one table per category, the most net
// keystrokes first, a fixed number of rows per page.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/lib/store/store.h"
#include "server/lib/uploads/submission.h"

namespace billora {

inline constexpr int kBoardPageRows = 50;
// Categories listed at once; a board with more lists them in groups.
inline constexpr std::size_t kCategoriesPerList = 20;
// No board page is larger, whatever was uploaded: 50 rows and 20 category
// links of texts cut to kBoardTextLength characters, each escaped.
inline constexpr std::size_t kMaxBoardPageBytes = 128u * 1024u;

// What one board page shows.
struct BoardView {
  UploadPage board = UploadPage::kPractice;
  std::string path;                     // the board's own path
  std::vector<std::string> categories;  // every category of the board
  std::string category;                 // the one shown; empty: none yet
  std::int64_t page = 1;                // counted from 1
  std::int64_t total = 0;               // rows of the category
  std::vector<ResultRow> rows;  // places (page - 1) * kBoardPageRows + 1 ...
};

// The page number a query value asks for: 1 for anything but a decimal
// number of at least 1, at most the last page of `total` rows.
std::int64_t BoardPageNumber(std::string_view value, std::int64_t total);

// The link to a page of a category of the board at `path`, the category
// percent-encoded as UTF-8.
std::string BoardPageLink(std::string_view path, std::string_view category,
                          std::int64_t page);

std::string ResultsPage(const BoardView& view);

// What a link to a category asks for: the label cut to kBoardTextLength
// characters. A board finds the category by its whole label or by this.
std::string CategoryLinkLabel(std::string_view category);

// "német" for "nemet", the other language names as they are.
std::string LanguageLabel(const std::string& language);

// What a row's figures check shows: "előzetes" (a short upload's stated
// figures), "ellenőrzött", "eltér a beküldöttől" (the server's figures,
// the upload stated others) or "nem ellenőrzött".
std::string FiguresCheckLabel(const std::string& figures_check);

}  // namespace billora
