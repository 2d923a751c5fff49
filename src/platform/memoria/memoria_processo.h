// How the program's memory is laid out, set once when a program of the suite starts.
#pragma once

namespace gravo {

// Backs the start of the main heap with 2 MiB pages where the system allows it.
//
// A job's grids, point lists and drawings are made of many small blocks, and on a virtual
// machine the first touch of each fresh 4 KiB page of them is a costly trip to the host (about
// 14 µs measured on a workstation VM, against 1 µs when the pages come in one request): filling
// the points grid of 20 000 points touched some 4 000 pages. The heap is therefore grown in
// steps of 32 MiB of address space (a page is still used only once touched) and the kernel is
// asked to back the aligned part of that first step with large pages, each taken in one fault.
// Elsewhere (another C library, a system without large pages) it does nothing.
//
// To be called first thing in main(), before the program's own allocations.
void PreparaMemoriaProcesso();

} // namespace gravo
