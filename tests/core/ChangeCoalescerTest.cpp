// One update for a burst of change notices: when the updates fall for notices at given times,
// with the timer used as the window that owns it uses it.
#include <gtest/gtest.h>

#include <vector>

#include "filelist/ChangeCoalescer.h"

namespace {

// The owner's way with its timer, on a fake clock that runs a millisecond at a time: each notice
// sets the timer to NextDue; a timer that fires updates when the update is due and otherwise waits
// again. Notices of a millisecond come before the timer of that millisecond. Answers the times
// of the updates.
std::vector<int64_t> UpdateTimes(const std::vector<int64_t>& notices, ChangeCoalescer::Pauses pauses) {
  ChangeCoalescer coalescer(pauses);
  std::vector<int64_t> updates;
  size_t next = 0;
  int64_t timer = -1;  // when the timer fires; -1: not set
  const int64_t end = (notices.empty() ? 0 : notices.back()) + pauses.quiet + pauses.longest;
  for (int64_t now = 0; now <= end; ++now) {
    for (; next < notices.size() && notices[next] == now; ++next) {
      coalescer.Note(now);
      timer = now + coalescer.NextDue(now);
    }
    if (timer != now) continue;
    timer = -1;
    if (coalescer.Due(now)) {
      updates.push_back(now);
      coalescer.Done();
    } else if (coalescer.Pending()) {
      timer = now + coalescer.NextDue(now);
    }
  }
  return updates;
}

std::vector<int64_t> Every(int64_t step, int64_t from, int64_t to) {
  std::vector<int64_t> times;
  for (int64_t t = from; t <= to; t += step) times.push_back(t);
  return times;
}

std::vector<int64_t> Joined(std::vector<int64_t> a, const std::vector<int64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(ChangeCoalescer, ABurstUpdatesOnceAfterItsLastNoticeAndAStreamNowAndThen) {
  const ChangeCoalescer::Pauses standard{};  // 150, 1000
  struct Case {
    const char* name;
    std::vector<int64_t> notices;
    ChangeCoalescer::Pauses pauses;
    std::vector<int64_t> updates;
  } cases[] = {
      {"no notice", {}, standard, {}},
      {"one notice", {10}, standard, {160}},
      {"a burst of notices in one moment", std::vector<int64_t>(300, 40), standard, {190}},
      {"a burst with short gaps", {0, 100, 200, 340}, standard, {490}},
      {"two bursts apart", {0, 50, 1000, 1020}, standard, {200, 1170}},
      // Every 100 ms for 2.5 s: the longest wait ends each stretch; the end of the stream ends the last.
      {"a stream that never pauses", Every(100, 0, 2500), standard, {1000, 2100, 2650}},
      {"a gap just shorter than the quiet pause", {0, 149, 298}, standard, {448}},
      {"other pauses", Every(10, 0, 95), {30, 50}, {50, 110}},
  };
  for (const Case& c : cases) EXPECT_EQ(UpdateTimes(c.notices, c.pauses), c.updates) << c.name;
}

TEST(ChangeCoalescer, NothingIsDueWithoutNoticesOrAfterTheUpdate) {
  ChangeCoalescer coalescer;
  EXPECT_EQ(coalescer.NextDue(0), -1);
  EXPECT_FALSE(coalescer.Due(100000));
  coalescer.Note(500);
  EXPECT_TRUE(coalescer.Pending());
  EXPECT_EQ(coalescer.NextDue(600), 50);
  EXPECT_TRUE(coalescer.Due(700));  // a timer that fires late finds the update due
  coalescer.Done();
  EXPECT_FALSE(coalescer.Pending());
  EXPECT_EQ(coalescer.NextDue(700), -1);
  // The next notice starts a burst of its own, measured from itself.
  coalescer.Note(5000);
  EXPECT_EQ(coalescer.NextDue(5000), 150);
}
