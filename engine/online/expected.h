#pragma once
// A value or the readable reason why there is none: what the online
// channel's parsers and decoders give back instead of a bare bool.

#include <optional>
#include <string>
#include <utility>

namespace billora {

template <typename T>
class Expected {
 public:
  Expected(T value)
      : value_(std::move(value)) {}  // NOLINT: implicit on purpose

  static Expected Failure(std::string error) {
    Expected result;
    result.error_ = std::move(error);
    return result;
  }

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }

  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }

  // Empty when there is a value.
  const std::string& error() const { return error_; }

 private:
  Expected() = default;

  std::optional<T> value_;
  std::string error_;
};

}  // namespace billora
