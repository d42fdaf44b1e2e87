#include "engine/online/gumbo_budget.h"

#include <gumbo.h>

#include <cstdlib>

namespace billora {

struct alignas(std::max_align_t) BudgetedGumbo::Block {
  Block* previous;
  Block* next;
  std::size_t size;
};

void* GumboBudgetAllocate(void* userdata, std::size_t size) {
  auto* arena = static_cast<BudgetedGumbo*>(userdata);
  // The parser checks no allocation, so running out must leave it at once:
  // only its own C frames lie between here and the parse call.
  // The block's own header counts: the parser makes many small blocks.
  const std::size_t taken = size + sizeof(BudgetedGumbo::Block);
  if (taken > arena->budget_ - arena->used_) {
    std::longjmp(arena->out_of_budget_, 1);
  }
  auto* block = static_cast<BudgetedGumbo::Block*>(
      std::malloc(sizeof(BudgetedGumbo::Block) + size));
  if (block == nullptr) std::longjmp(arena->out_of_budget_, 1);
  block->previous = nullptr;
  block->next = arena->blocks_;
  block->size = size;
  if (arena->blocks_ != nullptr) arena->blocks_->previous = block;
  arena->blocks_ = block;
  arena->used_ += taken;
  return block + 1;
}

void GumboBudgetFree(void* userdata, void* pointer) {
  if (pointer == nullptr) return;
  auto* arena = static_cast<BudgetedGumbo*>(userdata);
  auto* block = static_cast<BudgetedGumbo::Block*>(pointer) - 1;
  if (block->previous != nullptr) {
    block->previous->next = block->next;
  } else {
    arena->blocks_ = block->next;
  }
  if (block->next != nullptr) block->next->previous = block->previous;
  arena->used_ -= block->size + sizeof(BudgetedGumbo::Block);
  std::free(block);
}

namespace {

// Kept apart so that the jump back lands in a frame that holds nothing to
// destroy.
const GumboOutput* ParseOrGiveUp(const GumboOptions* options,
                                 std::jmp_buf& out_of_budget, const char* data,
                                 std::size_t size) {
  if (setjmp(out_of_budget) != 0) return nullptr;
  return gumbo_parse_with_options(options, data, size);
}

}  // namespace

BudgetedGumbo::BudgetedGumbo(std::size_t budget) : budget_(budget) {}

BudgetedGumbo::~BudgetedGumbo() { FreeAll(); }

void BudgetedGumbo::FreeAll() {
  while (blocks_ != nullptr) {
    Block* next = blocks_->next;
    std::free(blocks_);
    blocks_ = next;
  }
  used_ = 0;
}

const GumboOutput* BudgetedGumbo::Parse(std::string_view utf8) {
  FreeAll();
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = GumboBudgetAllocate;
  options.deallocator = GumboBudgetFree;
  options.userdata = this;
  // Parse errors are not read; a broken page would only fill memory.
  options.max_errors = 0;
  const GumboOutput* output =
      ParseOrGiveUp(&options, out_of_budget_, utf8.data(), utf8.size());
  if (output == nullptr) FreeAll();
  return output;
}

}  // namespace billora
