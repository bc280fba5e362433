// A read-only view of a constant table: rows and their count, iterable with range-for.
// Catalogues, layouts, menus and label lists are constexpr arrays seen through it.
#pragma once

#include <cstddef>

namespace pit {

template <class T>
struct Table {
  const T* rows = nullptr;
  size_t count = 0;

  constexpr const T* begin() const { return rows; }
  constexpr const T* end() const { return rows + count; }
  constexpr size_t size() const { return count; }
  constexpr bool empty() const { return count == 0; }
  constexpr const T& operator[](size_t i) const { return rows[i]; }
};

template <class T, size_t N>
constexpr Table<T> MakeTable(const T (&rows)[N]) {
  return Table<T>{rows, N};
}

using TextLines = Table<const char*>;

}  // namespace pit
