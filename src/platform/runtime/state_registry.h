#pragma once
// The registry of shared state: one value per type, never removed, looked up
// by type. Each registered type names itself through StateName, which the
// missing-state message uses.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/os/fatal.h"

namespace corvastel::platform {

template <class T>
struct StateName;  // specialise with: static constexpr std::string_view value = "...";

class StateRegistry {
 public:
  // Registers a value; when the type is registered already the old value is
  // kept and the new one discarded. Answers whether the value was taken.
  template <class T>
  bool manage(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    return values_.try_emplace(std::type_index(typeid(T)), std::move(value)).second;
  }

  template <class T>
  std::shared_ptr<T> try_state() const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(std::type_index(typeid(T)));
    if (it == values_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

  // For callers to which a missing value is a programming error.
  template <class T>
  T& state() const {
    auto value = try_state<T>();
    if (!value)
      fatal(std::string("state() called before manage() for ") + std::string(StateName<T>::value));
    return *value;  // registered values live as long as the registry
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace corvastel::platform
