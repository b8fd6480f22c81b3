// Counting a text's occurrences, for tests that check how often a PDF holds an operator or a name.
#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// How many times `needle` occurs in `haystack`, overlapping occurrences included.
inline size_t Count(const std::string& haystack, const std::string& needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace testing_support
