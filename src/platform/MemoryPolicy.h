#pragma once

#include <cstddef>

// How the process allocates large buffers, set once at start-up before any of them exists.
namespace MemoryPolicy {

// Buffers from 1 MiB up (the blocks of answer bodies, catalogue lists, parser buffers) get pages
// of their own, which go back to the system when freed.
// glibc's default threshold slides up to 32 MiB as large blocks are freed, after which such
// buffers live in the heap, where each growth copies them and freed blocks stay resident.
// Does nothing where the C library has no such setting.
void apply();

// Hands the heap's free pages back to the system, on a worker thread. Called once a large,
// short-lived user is gone (a closed player's engines, their decoders and caches): the memory it
// freed otherwise stays with the process, scattered over the threads' heaps. Does nothing where
// the C library has no such call.
void releaseFreed();

// Asks for the buffer's memory in large pages where the system offers them on request. A large
// buffer filled once (an answer's body) otherwise takes one page fault per 4 KiB, which on some
// machines costs more than receiving the bytes. Covers whole pages from the buffer's first to its
// last, so a buffer of its own mapping (see apply()) is advised as one piece and can still be
// remapped as it grows. Does nothing for small buffers or where the system has no such advice.
void adviseLargePages(const void *data, std::size_t bytes);

} // namespace MemoryPolicy
