#pragma once
// The public results boards: one row per writing, the newest first.

#include <string>
#include <vector>

#include "store/store.h"
#include "uploads/submission.h"

namespace billora {

// Rows beyond this stay in the store but are not shown on the page.
inline constexpr int kResultsPageRows = 1000;

std::string ResultsPage(UploadPage board, const std::vector<ResultRow>& rows);

}  // namespace billora
