// What the terminal was last sent, so a flush writes only changed cells.
#pragma once
#include <cstddef>
#include <vector>

#include "kit/backend.h"

namespace kit {

class CellDiff {
 public:
  void resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    sent_.assign(static_cast<std::size_t>(rows) * cols, Cell{});
    valid_.assign(sent_.size(), false);
  }
  // Everything is sent again on the next apply (after a resize or redraw).
  void invalidate() { valid_.assign(valid_.size(), false); }
  // Calls write(row, col, cell) for each cell of next that differs from what
  // was sent; returns the count.
  template <class F>
  std::size_t apply(const std::vector<Cell>& next, F&& write) {
    std::size_t n = 0;
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < cols_; ++c) {
        std::size_t i = static_cast<std::size_t>(r) * cols_ + c;
        if (valid_[i] && sent_[i] == next[i]) continue;
        write(r, c, next[i]);
        sent_[i] = next[i];
        valid_[i] = true;
        ++n;
      }
    }
    return n;
  }

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<Cell> sent_;
  std::vector<bool> valid_;
};

}  // namespace kit
