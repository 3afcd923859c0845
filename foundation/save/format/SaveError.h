#pragma once
// SaveError: the one error type of the save layer.
//
// Every failure to encode, decode, encrypt, decrypt, write or read a save file is
// reported as a SaveError whose what() is a complete sentence fit for the log.

#include <stdexcept>
#include <string>

namespace save {

class SaveError : public std::runtime_error {
 public:
  explicit SaveError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace save
