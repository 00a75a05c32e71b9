// See DetailsRequestQueue.h.
#include "plugininfo/DetailsRequestQueue.h"

#include <algorithm>

namespace plugininfo {

void DetailsRequestQueue::Push(DetailsRequest request) {
  // Compares the whole FileKey, so a push for the path being read with another size or time still
  // waits to be read.
  if (reading_ && *reading_ == request.file) return;
  auto same = std::find_if(waiting_.begin(), waiting_.end(),
                           [&](const DetailsRequest& waiting) { return waiting.file.path == request.file.path; });
  if (same != waiting_.end()) waiting_.erase(same);
  waiting_.push_front(std::move(request));
  // The push adds at most one past the capacity, so one pop from the back, the oldest request,
  // restores the bound.
  if (waiting_.size() > capacity_) waiting_.pop_back();
}

std::optional<DetailsRequest> DetailsRequestQueue::Take() {
  if (waiting_.empty()) return std::nullopt;
  DetailsRequest request = std::move(waiting_.front());
  waiting_.pop_front();
  // Push checks new requests against this until Finished or Clear resets it.
  reading_ = request.file;
  return request;
}

void DetailsRequestQueue::KeepFolders(const std::vector<std::wstring>& folders) {
  std::erase_if(waiting_, [&](const DetailsRequest& request) {
    return std::find(folders.begin(), folders.end(), request.folder) == folders.end();
  });
}

void DetailsRequestQueue::Clear() {
  waiting_.clear();
  reading_.reset();
}

}  // namespace plugininfo
