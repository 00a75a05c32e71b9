// Answers of the plug-in reader, kept by path, size and modification time: a list rebuilt or a
// folder switched back shows the same files without reading them again, and a file that
// changed (other size or time) is not answered until it has been read afresh. Kept apart from
// the file list's own entries. The cache never reads: the reader's answers are stored in it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "plugininfo/DetailsRequestQueue.h"
#include "plugininfo/PluginFile.h"

namespace plugininfo {

class PluginInfoCache {
 public:
  // The details of that version of the file, or nullptr while they are not known.
  const PluginDetails* Find(const FileKey& file) const;
  // Keeps the details of that version of the file, in place of any other version's.
  void Store(const FileKey& file, PluginDetails details);
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  // More entries than this and the cache starts over (a collector's folders hold a few
  // thousand filters; this bounds what a long session keeps).
  static constexpr size_t kMaxEntries = 20000;

 private:
  struct Entry {
    int64_t size = 0;
    uint64_t modified = 0;
    PluginDetails details;
  };
  std::unordered_map<std::wstring, Entry> entries_;
};

}  // namespace plugininfo
