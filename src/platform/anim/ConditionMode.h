#pragma once
namespace anim {

// How an AnimatorCondition tests its parameter. Bool parameters read 1 or 0, integers and floats their
// value; a parameter never set reads 0.
enum class ConditionMode {
  If,        // value != 0
  IfNot,     // value == 0
  Greater,   // value > threshold
  Less,      // value < threshold
  Equals,    // value == threshold
  NotEqual,  // value != threshold
};

}  // namespace anim
