#pragma once
// A uniform random pick from a list, on the world's seeded random source.
#include <cstddef>
#include <vector>

namespace wh {

class ListExtensions {
 public:
  // list[r] with r uniform in [0, size). An empty list has nothing to give:
  // it is logged and a default value comes back.
  template <class T>
  static T GetRandomElement(const std::vector<T>& list) {
    const int i = random_index(list.size());
    return i < 0 ? T{} : list[std::size_t(i)];
  }

 private:
  // -1 (and logged) for an empty list.
  static int random_index(std::size_t count);
};

}  // namespace wh
