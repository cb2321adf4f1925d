#pragma once
// Index access into scene lists that reports an index past the end as an error the caller
// catches and reports, never as undefined behaviour.

#include <cstddef>
#include <stdexcept>

#include <fmt/format.h>

// Element `index` of `list`; std::out_of_range naming `what` when there is none.
template <class List>
auto& CheckedElement(List& list, long long index, const char* what) {
  if (index < 0 || index >= static_cast<long long>(list.size()))
    throw std::out_of_range(
        fmt::format("{} has no element {} (it has {})", what, index, static_cast<long long>(list.size())));
  return list[static_cast<std::size_t>(index)];
}
