#pragma once

// The type codes of a question group (`qtype`.`code`) that lay their questions out in a way of
// their own. Codes 1 to 7 are questions standing alone, each with its options.
namespace TypeCode {
// A case: one case text shared by the group's questions, each with its own options.
constexpr int Case = 8;
// Shared options: one list of options that every question of the group picks from with a
// drop-down.
constexpr int SharedOptions = 9;
}  // namespace TypeCode
