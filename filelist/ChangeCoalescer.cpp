// See ChangeCoalescer.h.
#include "filelist/ChangeCoalescer.h"

#include <algorithm>

void ChangeCoalescer::Note(int64_t now) {
  if (!pending_) {
    pending_ = true;
    first_ = last_ = now;
    return;
  }
  last_ = std::max(last_, now);
}

int64_t ChangeCoalescer::NextDue(int64_t now) const {
  if (!pending_) return -1;
  // Example: first 0, last 900, quiet 150, longest 1000: due is min(1050, 1000) = 1000; the clamp
  // turns a past due time into 0.
  int64_t due = std::min(last_ + pauses_.quiet, first_ + pauses_.longest);
  return std::max<int64_t>(0, due - now);
}
