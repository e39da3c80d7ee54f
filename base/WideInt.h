#pragma once

// Unsigned 128-bit integers: products of a 64-bit count, a 32-bit scale and a
// power of ten fit without overflow, so exact times and rates need no floats.
__extension__ typedef unsigned __int128 WideUint;

// Signed, for times that may lie before a stream's origin.
__extension__ typedef __int128 WideInt;
