#pragma once
// A module's table of platform calls that tests can replace, where a call's effect cannot
// be observed or its answer cannot be chosen under test (a relaunch, the system version,
// the event log). The module calls through `table->call(...)`; a test puts a table of its
// own in force while a ScopedOverride lives. Not thread-safe: overrides belong to
// single-threaded test code.

#include <utility>

namespace win {

template <typename Calls>
class ReplaceableCalls {
 public:
  explicit constexpr ReplaceableCalls(const Calls* system) noexcept : in_force_(system) {}
  ReplaceableCalls(const ReplaceableCalls&) = delete;
  ReplaceableCalls& operator=(const ReplaceableCalls&) = delete;

  const Calls* operator->() const noexcept { return in_force_; }
  const Calls& in_force() const noexcept { return *in_force_; }

  // Puts `calls` in force for its lifetime; the previous table comes back afterwards.
  class ScopedOverride {
   public:
    ScopedOverride(ReplaceableCalls& table, const Calls& calls) noexcept
        : table_(table), previous_(std::exchange(table.in_force_, &calls)) {}
    ~ScopedOverride() { table_.in_force_ = previous_; }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

   private:
    ReplaceableCalls& table_;
    const Calls* previous_;
  };

 private:
  const Calls* in_force_;
};

}  // namespace win
