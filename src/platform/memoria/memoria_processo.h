// How the program's memory is laid out, set once when a program of the suite starts.
#pragma once

namespace gravo {

// Backs the start of the main heap with 2 MiB pages where the system allows it.
//
// A job's grids, point lists and drawings are made of many small blocks, and on a virtual
// machine the first touch of each fresh 4 KiB page of them is a costly trip to the host (about
// 14 µs measured on a workstation VM, against 1 µs when the pages come in one request): drawing
// the survey sketch of 20 000 points took some 4 700 page faults. The heap is therefore grown
// in steps of 32 MiB of address space (a page is still used only once touched) and the kernel
// is asked to back the 2 MiB-aligned part of the heap, as it is after the first step, with
// large pages, each taken in one fault. The price: the heap keeps up to 32 MiB of freed space
// rather than handing it back, and a large page once touched is taken whole.
//
// Where the C library is not glibc on Linux it does nothing; a kernel without large pages
// ignores the advice.
//
// To be called first thing in main(), before the program's own allocations.
void PreparaMemoriaProcesso();

} // namespace gravo
