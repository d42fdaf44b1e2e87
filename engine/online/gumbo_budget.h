#pragma once
// The HTML parser run within a memory budget. The parser re-opens
// formatting elements that an enclosing element's end closed, so a small
// page of such elements makes it build a node count that grows with the
// square of the page (65 KB took 1.7 GB), which no look at the tags
// beforehand bounds. Every block the parser takes comes from here; past the
// budget the parse is abandoned and all its memory freed at once.

#include <csetjmp>
#include <cstddef>
#include <string_view>

struct GumboInternalOutput;

namespace billora {

// Well above what an ordinary page of the size limit needs (a megabyte of
// table rows takes about half of it).
inline constexpr std::size_t kGumboMemoryBudget = 64u * 1024u * 1024u;

class BudgetedGumbo {
 public:
  explicit BudgetedGumbo(std::size_t budget = kGumboMemoryBudget);
  ~BudgetedGumbo();
  BudgetedGumbo(const BudgetedGumbo&) = delete;
  BudgetedGumbo& operator=(const BudgetedGumbo&) = delete;

  // The parsed page, valid while this object lives, or null when the parse
  // needed more than the budget.
  const GumboInternalOutput* Parse(std::string_view utf8);

  struct Block;

 private:
  void FreeAll();

  friend void* GumboBudgetAllocate(void* userdata, std::size_t size);
  friend void GumboBudgetFree(void* userdata, void* pointer);

  Block* blocks_ = nullptr;  // every block the parser holds, newest first
  std::size_t used_ = 0;
  std::size_t budget_;
  std::jmp_buf out_of_budget_;
};

}  // namespace billora
