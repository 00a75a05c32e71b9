// The files whose details the lists want and the reader has not read yet, in the order the
// reader takes them: the newest request first, since the rows asked for last are the ones in
// sight now (a row drawn or hovered again moves its request back to the front). The queue is
// bounded: beyond its capacity the oldest requests, rows long scrolled away, are dropped, and
// requests for a folder that no list shows any more can be dropped at once. A dropped request
// is made again when its row is drawn again. Plain data; the owner keeps it behind its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace plugininfo {

// A file as the details cache knows it: the same path with another size or time is another
// version of the file, to be read again.
struct FileKey {
  std::wstring path;
  int64_t size = 0;
  uint64_t modified = 0;
  friend bool operator==(const FileKey&, const FileKey&) = default;
};

struct DetailsRequest {
  FileKey file;
  std::wstring folder;  // the folder of the list that asked (see KeepFolders)
};

class DetailsRequestQueue {
 public:
  // Room for the rows of two lists' screens several times over.
  static constexpr size_t kCapacity = 256;
  explicit DetailsRequestQueue(size_t capacity = kCapacity) : capacity_(capacity) {}

  // Puts the request at the front. A request waiting for the same path leaves its place (the
  // new one may name a newer version of the file); a request for the very file being read is
  // not taken. Beyond the capacity the oldest request is dropped.
  void Push(DetailsRequest request);
  // The newest request, taken out and noted as being read until Finished; nothing when none
  // waits.
  std::optional<DetailsRequest> Take();
  void Finished() { reading_.reset(); }
  // Drops the waiting requests made for any folder but these.
  void KeepFolders(const std::vector<std::wstring>& folders);
  void Clear();
  size_t Waiting() const { return waiting_.size(); }

 private:
  size_t capacity_;
  std::deque<DetailsRequest> waiting_;  // newest first
  std::optional<FileKey> reading_;      // the file taken last, until Finished
};

}  // namespace plugininfo
