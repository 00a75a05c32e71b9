// See PluginInfoCache.h.
#include "plugininfo/PluginInfoCache.h"

namespace plugininfo {

const PluginDetails* PluginInfoCache::Find(const FileKey& file) const {
  auto it = entries_.find(file.path);
  // A path stored with another size or time answers nullptr until Store replaces it.
  if (it == entries_.end() || it->second.size != file.size || it->second.modified != file.modified) return nullptr;
  return &it->second.details;
}

void PluginInfoCache::Store(const FileKey& file, PluginDetails details) {
  // Only a new path at the limit empties the map; replacing a stored path never does.
  if (!entries_.contains(file.path) && entries_.size() >= kMaxEntries) entries_.clear();
  entries_[file.path] = Entry{file.size, file.modified, std::move(details)};
}

}  // namespace plugininfo
