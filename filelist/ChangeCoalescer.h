// ChangeCoalescer: one update for a burst of change notices. Copying a folder with hundreds of
// subfolders makes the shell announce each of them; reading the folders again for every notice
// would keep the window busy long after the copy ended. An update is due once the notices have
// paused for the quiet pause, and, while they keep coming, at the latest the longest wait after
// the first notice the last update did not cover, so that a stream that never pauses still shows
// now and then. Times are milliseconds of a steady clock the caller passes in; the window that
// owns the timer asks when to wake and whether the update is due.
#pragma once

#include <cstdint>

class ChangeCoalescer {
 public:
  struct Pauses {
    int quiet = 150;     // no notice for this long: the burst is over
    int longest = 1000;  // an update at the latest this long after the burst's first notice
  };

  ChangeCoalescer() = default;
  explicit ChangeCoalescer(Pauses pauses) : pauses_(pauses) {}

  // A notice arrived at `now`.
  void Note(int64_t now);
  // Whether notices wait for an update.
  bool Pending() const { return pending_; }
  // Milliseconds from `now` until the update is due (0 when it is due), -1 when nothing waits.
  int64_t NextDue(int64_t now) const;
  bool Due(int64_t now) const { return NextDue(now) == 0; }
  // The update covering every notice so far has started: the next notice begins a new burst.
  void Done() { pending_ = false; }

 private:
  Pauses pauses_;
  bool pending_ = false;
  int64_t first_ = 0;  // the burst's first notice
  int64_t last_ = 0;   // its latest notice
};
