// The order in which the details reader takes the lists' requests: newest first, each file
// once, bounded, and without the folders the lists have left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Strings.h"
#include "plugininfo/DetailsRequestQueue.h"

using plugininfo::DetailsRequest;
using plugininfo::DetailsRequestQueue;

namespace {

// One step on the queue: push a request, take one (the reader starts reading it), finish
// the read taken last, or keep only the requests of one folder.
enum class Op { kPush, kTake, kFinish, kKeep };

struct Step {
  Op op;
  const wchar_t* name = L"";  // kPush: the file; kKeep: the folder kept
  int64_t size = 1;
  const wchar_t* folder = L"C:\\one\\";
};

// What the reader takes, as "name" or "name:size" for sizes other than 1, one word a take.
std::string Taken(const DetailsRequest& request) {
  std::string text = bv::WideToUtf8(request.file.path.substr(request.folder.size()));
  if (request.file.size != 1) text += ":" + std::to_string(request.file.size);
  return text;
}

TEST(DetailsRequestQueue, Order) {
  const Step a{Op::kPush, L"a"}, b{Op::kPush, L"b"}, c{Op::kPush, L"c"}, d{Op::kPush, L"d"};
  const Step take{Op::kTake}, finish{Op::kFinish};
  const struct {
    const char* what;
    size_t capacity;
    std::vector<Step> steps;
    const char* taken;  // by the steps' takes, then by taking until nothing waits
  } cases[] = {
      {"the newest first", 8, {a, b, c}, "c b a"},
      {"a row drawn again moves to the front", 8, {a, b, c, a}, "a c b"},
      {"a file waits once", 8, {a, a, a}, "a"},
      {"the file being read is not asked for again", 8, {a, take, a, b}, "a b"},
      {"once read, it may be asked for again", 8, {a, take, finish, a}, "a a"},
      {"a newer version of the file being read is read too", 8, {a, take, {Op::kPush, L"a", 2}}, "a a:2"},
      {"a newer version takes the waiting one's place", 8, {a, b, {Op::kPush, L"a", 2}}, "a:2 b"},
      {"beyond the capacity the oldest go", 3, {a, b, c, d}, "d c b"},
      {"a row drawn again is not dropped", 3, {a, b, c, a, d}, "d a c"},
      {"the folders no list shows are dropped",
       8,
       {{Op::kPush, L"a", 1, L"C:\\one\\"}, {Op::kPush, L"b", 1, L"C:\\two\\"}, {Op::kPush, L"c", 1, L"C:\\one\\"},
        {Op::kKeep, L"C:\\one\\"}},
       "c a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DetailsRequestQueue queue(c.capacity);
    std::string taken;
    auto note = [&](const DetailsRequest& request) { taken += (taken.empty() ? "" : " ") + Taken(request); };
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Op::kPush: queue.Push({{std::wstring(s.folder) + s.name, s.size, 7}, s.folder}); break;
        case Op::kTake: note(*queue.Take()); break;
        case Op::kFinish: queue.Finished(); break;
        case Op::kKeep: queue.KeepFolders({s.name}); break;
      }
    }
    while (std::optional<DetailsRequest> request = queue.Take()) note(*request);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(queue.Waiting(), 0u);
  }
}

}  // namespace
