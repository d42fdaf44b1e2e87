#pragma once
// A value or the reason why there is none: what every part of the program
// gives back when it may fail, instead of a bare bool, an error out-parameter
// or a message compared as text. The message is the readable line shown or
// logged; the kind is what a caller decides by.

#include <optional>
#include <string>
#include <utility>

namespace billora {

// Only the kinds a caller acts on differently; every other failure is
// kGeneral and is only shown or logged.
enum class ErrorKind {
  kGeneral,
  kNotFound,    // the file, folder or program is not there
  kCannotRead,  // it is there but cannot be read or opened, or is cut short
  kCannotWrite,
  kInvalid,     // the input breaks its format's rules
  kTooLarge,    // the input is over its size limit
  kFull,        // no room left to keep it (a store's quota)
  kNotStarted,  // a helper program did not start or did not get ready
  kTimedOut,
  kCrashed,  // a helper program ended or answered nonsense mid-job
  kPasswordProtected,
  kCancelled,    // the user said No to a question the job cannot go on without
  kUntrusted,    // another account could have changed it, so it is not run
  kOutOfMemory,  // the memory a deliberately costly step needs is not there
};

struct Error {
  ErrorKind kind = ErrorKind::kGeneral;
  std::string message;  // one line, in the language and encoding it is shown in
};

template <typename T>
class Expected {
 public:
  Expected(T value)  // NOLINT: implicit on purpose
      : value_(std::move(value)) {}
  Expected(Error error)  // NOLINT: implicit on purpose
      : error_(std::move(error)) {}

  static Expected Failure(std::string message) {
    return Error{ErrorKind::kGeneral, std::move(message)};
  }
  static Expected Failure(ErrorKind kind, std::string message) {
    return Error{kind, std::move(message)};
  }

  bool has_value() const { return value_.has_value(); }
  bool ok() const { return has_value(); }
  explicit operator bool() const { return has_value(); }

  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  // The value, or `fallback` when there is none.
  template <typename U>
  T value_or(U&& fallback) const& {
    return value_.value_or(std::forward<U>(fallback));
  }

  // The message; empty when there is a value.
  const std::string& error() const { return error_.message; }
  ErrorKind error_kind() const { return error_.kind; }
  // The whole error, to pass on to a caller of another Expected.
  const Error& failure() const { return error_; }

 private:
  std::optional<T> value_;
  Error error_;
};

// Success, or the reason of the failure.
template <>
class Expected<void> {
 public:
  Expected() = default;
  Expected(Error error)  // NOLINT: implicit on purpose
      : failed_(true), error_(std::move(error)) {}

  static Expected Failure(std::string message) {
    return Error{ErrorKind::kGeneral, std::move(message)};
  }
  static Expected Failure(ErrorKind kind, std::string message) {
    return Error{kind, std::move(message)};
  }

  bool has_value() const { return !failed_; }
  bool ok() const { return has_value(); }
  explicit operator bool() const { return has_value(); }

  // The message; empty on success.
  const std::string& error() const { return error_.message; }
  ErrorKind error_kind() const { return error_.kind; }
  const Error& failure() const { return error_; }

 private:
  bool failed_ = false;
  Error error_;
};

}  // namespace billora
