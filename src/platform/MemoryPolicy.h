#pragma once

// How the process allocates large buffers, set once at start-up before any of them exists.
namespace MemoryPolicy {

// Buffers from 1 MiB up (answer bodies while they arrive, catalogue lists, parser buffers) get
// pages of their own: they grow without being copied and go back to the system when freed.
// glibc's default threshold slides up to 32 MiB as large blocks are freed, after which such
// buffers live in the heap, where each growth copies them and freed blocks stay resident.
// Does nothing where the C library has no such setting.
void apply();

// Hands the heap's free pages back to the system, on a worker thread. Called once a large,
// short-lived user is gone (a closed player's engines, their decoders and caches): the memory it
// freed otherwise stays with the process, scattered over the threads' heaps. Does nothing where
// the C library has no such call.
void releaseFreed();

} // namespace MemoryPolicy
