#pragma once
//------------------------------------------------------------------------------
//  The repair at a turn's start by what the table gives, with the same
//  answers on the live map and in the computer's model: a negative value
//  repairs nothing, a huge one fills the unit, a unit above its maximum
//  stays as it is.
//------------------------------------------------------------------------------
namespace HvRepairCases
{
struct Case
{
    int repair, points, full, expected;
};
inline constexpr Case Cases[] = {
    { -5, 3, 10, 3 }, { -2147483647 - 1, 3, 10, 3 }, { 2147483647, 3, 10, 10 },
    { 2147483647, 2147483000, 2147483647, 2147483647 }, { 4, 12, 10, 12 }, { 4, 10, 10, 10 }, { 4, 8, 10, 10 },
};
} // namespace HvRepairCases
