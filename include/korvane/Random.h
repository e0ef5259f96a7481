// A seeded random generator of the engine's own: the same seed gives the
// same numbers on every run, compiler and platform, which the standard
// library's distributions do not promise. Games make as many as they like,
// by value; Random::shared() is the one the test kit seeds for a game.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace ko {

class Random {
 public:
  explicit Random(std::uint64_t init_seed = 0);

  // The generator that a game shares between its parts; seeded from the
  // clock when first used, and by the test kit with the kit's seed.
  static Random& shared();

  // Starts the sequence of this seed again.
  void setSeed(std::uint64_t new_seed);
  std::uint64_t getSeed() const;

  // The next 32 raw bits.
  std::uint32_t next();
  // Uniform in [0, bound); 0 when bound is 0.
  std::uint32_t below(std::uint32_t bound);
  // Uniform in [low, high], both included; the ends are swapped when
  // given the wrong way round.
  int integer(int low, int high);
  // Uniform in [0, 1), from 53 random bits.
  double real();
  // Uniform in [low, high).
  double real(double low, double high);
  // True with the given probability (0 never, 1 always).
  bool chance(double probability);

  // An element of [first, last) chosen uniformly; last when it is empty.
  template <typename Iterator>
  Iterator choose(Iterator first, Iterator last);
  // Puts [first, last) in a uniformly chosen order (Fisher-Yates).
  template <typename Iterator>
  void shuffle(Iterator first, Iterator last);

  // Rolls dice written as "NdS", "NdS+K" or "NdS-K" ("d6" is "1d6"):
  // N dice of S sides each, summed, plus K. Returns 0 and sets *p_total on
  // success, -1 if the text is not such dice or N, S or K is out of range
  // (N 1 to 1000, S 1 to 1000000, K within +-1000000); *p_total is then
  // left as it was.
  int roll(const std::string& dice, int* p_total);

 private:
  std::uint64_t seed;
  std::uint64_t state;
  std::uint64_t increment;
};

template <typename Iterator>
Iterator Random::choose(Iterator first, Iterator last) {
  const auto count = std::distance(first, last);
  if (count <= 0) return last;
  std::advance(first, below(static_cast<std::uint32_t>(count)));
  return first;
}

template <typename Iterator>
void Random::shuffle(Iterator first, Iterator last) {
  auto count = std::distance(first, last);
  for (; count > 1; --count) {
    Iterator chosen = first;
    std::advance(chosen, below(static_cast<std::uint32_t>(count)));
    using std::swap;
    swap(*first, *chosen);
    ++first;
  }
}

}  // namespace ko
