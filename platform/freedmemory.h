#pragma once

// Memory the program has freed goes back to the system only when the
// allocator decides so; after many games the heap is full of small holes
// and the process keeps growing. Handing the free pages back at a quiet
// moment keeps a program left running for hours as small as after one game.
namespace FreedMemory {

// Returns the free pages of the heap to the system (a fraction of a
// millisecond); does nothing where the C library cannot.
void returnToSystem();

} // namespace FreedMemory
