// PCG32 (the XSH RR output of a 64-bit linear congruential state), written
// out with fixed-width unsigned arithmetic so that its numbers depend on
// nothing but the seed.
#include <korvane/Random.h>

#include <chrono>

namespace ko {

namespace {

const std::uint64_t MULTIPLIER = 6364136223846793005ULL;
const int MAX_DICE = 1000;
const long MAX_SIDES = 1000000;
const long MAX_MODIFIER = 1000000;

// Reads a run of decimal digits at text[*p_at] and moves past it; -1 if
// there is none, or it exceeds `limit`.
long readNumber(const std::string& text, std::size_t* p_at, long limit) {
  std::size_t at = *p_at;
  long value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    if (value > limit) return -1;
    at++;
  }
  if (at == *p_at) return -1;
  *p_at = at;
  return value;
}

}  // namespace

Random::Random(std::uint64_t init_seed) : seed(0), state(0), increment(0) { setSeed(init_seed); }

Random& Random::shared() {
  static Random generator(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}

// The stream (increment) is derived from the seed too, so that nearby
// seeds do not give shifted copies of one sequence.
void Random::setSeed(std::uint64_t new_seed) {
  seed = new_seed;
  increment = ((new_seed ^ 0x9e3779b97f4a7c15ULL) << 1u) | 1u;
  state = 0;
  next();
  state += new_seed;
  next();
}

std::uint64_t Random::getSeed() const { return seed; }

std::uint32_t Random::next() {
  const std::uint64_t old = state;
  state = old * MULTIPLIER + increment;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

// Rejects the few raw values that would make the low results more likely
// than the high ones.
std::uint32_t Random::below(std::uint32_t bound) {
  if (bound == 0) return 0;
  const std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const std::uint32_t value = next();
    if (value >= threshold) return value % bound;
  }
}

int Random::integer(int low, int high) {
  if (low > high) std::swap(low, high);
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - static_cast<std::int64_t>(low));
  if (span >= 0xffffffffULL) return static_cast<int>(static_cast<std::int64_t>(next()) + low);
  const std::uint32_t offset = below(static_cast<std::uint32_t>(span + 1));
  return static_cast<int>(static_cast<std::int64_t>(low) + offset);
}

double Random::real() {
  const std::uint64_t high = next() >> 5u;
  const std::uint64_t low = next() >> 6u;
  return static_cast<double>((high << 26u) | low) * (1.0 / 9007199254740992.0);
}

double Random::real(double low, double high) { return low + (high - low) * real(); }

bool Random::chance(double probability) { return real() < probability; }

int Random::roll(const std::string& dice, int* p_total) {
  std::size_t at = 0;
  long count = 1;
  if (at < dice.size() && dice[at] != 'd') {
    count = readNumber(dice, &at, MAX_DICE);
    if (count < 1) return -1;
  }
  if (at >= dice.size() || dice[at] != 'd') return -1;
  at++;
  const long sides = readNumber(dice, &at, MAX_SIDES);
  if (sides < 1) return -1;
  long modifier = 0;
  if (at < dice.size()) {
    const char sign = dice[at++];
    if (sign != '+' && sign != '-') return -1;
    modifier = readNumber(dice, &at, MAX_MODIFIER);
    if (modifier < 0 || at != dice.size()) return -1;
    if (sign == '-') modifier = -modifier;
  }
  // At most 1000 x 1000000 + 1000000: within a 32-bit int.
  long total = modifier;
  for (long i = 0; i < count; i++)
    total += 1 + static_cast<long>(below(static_cast<std::uint32_t>(sides)));
  *p_total = static_cast<int>(total);
  return 0;
}

}  // namespace ko
