// What the terminal was last sent, so a flush writes only changed cells.
#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

#include "kit/backend.h"

namespace kit {

class CellDiff {
 public:
    void resize(int rows, int cols)
    {
        rows_ = rows;
        cols_ = cols;
        sent_.assign(static_cast<std::size_t>(rows) * cols, Cell{});
        valid_ = false;
    }
    // Everything is sent again on the next apply (after a resize or redraw).
    void invalidate() { valid_ = false; }
    // Calls write(row, col, cell) for each cell of next that differs from what
    // was sent; returns the count.
    template <class F>
    std::size_t apply(const std::vector<Cell>& next, F&& write)
    {
        std::size_t n = 0;
        for (int r = 0; r < rows_; ++r) {
            std::size_t row0 = static_cast<std::size_t>(r) * cols_;
            // Most rows are unchanged between two flushes.
            if (valid_ && std::memcmp(&sent_[row0], &next[row0], cols_ * sizeof(Cell)) == 0)
                continue;
            for (int c = 0; c < cols_; ++c) {
                std::size_t i = row0 + c;
                if (valid_ && sent_[i] == next[i])
                    continue;
                write(r, c, next[i]);
                sent_[i] = next[i];
                ++n;
            }
        }
        valid_ = true;
        return n;
    }

 private:
    int rows_ = 0, cols_ = 0;
    std::vector<Cell> sent_;
    bool valid_ = false;
};

}  // namespace kit
