/*
 * Writes listing entries as the JSON objects that pages read, the list form calling the single
 * form for each entry in order.
 */
#include "files/folder_entry.h"

namespace corvastel::files {

platform::OrderedJson to_json(const FolderEntry& entry) {
  platform::OrderedJson out = platform::OrderedJson::object();
  out["path"] = entry.path;
  out["label"] = entry.label;
  out["name"] = entry.name;
  out["ext"] = entry.ext;
  out["is_dir"] = entry.is_dir;
  out["size"] = entry.size;
  out["modified"] = entry.modified;
  out["virt"] = entry.virt;
  // The key is "public", a reserved word in C++, so the field has another name.
  out["public"] = entry.is_public;
  return out;
}

platform::OrderedJson to_json(const std::vector<FolderEntry>& entries) {
  // Made an array up front, so an empty listing is [] and not null.
  platform::OrderedJson out = platform::OrderedJson::array();
  for (const auto& entry : entries) out.push_back(to_json(entry));
  return out;
}

}  // namespace corvastel::files
