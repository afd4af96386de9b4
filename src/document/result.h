// What a reader of the document layer gives back: the value it produced, or
// the problem that kept it from producing one.
#pragma once

#include <utility>
#include <variant>

template <typename Value, typename Problem>
class Result {
 public:
  Result(Value value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  Result(Problem problem) : outcome_(std::in_place_index<1>, std::move(problem)) {}

  bool ok() const { return outcome_.index() == 0; }
  Value& value() { return std::get<0>(outcome_); }
  const Value& value() const { return std::get<0>(outcome_); }
  const Problem& problem() const { return std::get<1>(outcome_); }

 private:
  std::variant<Value, Problem> outcome_;
};
