#pragma once

// Keeps the C library's allocator to two arenas for the whole process, unless MALLOC_ARENA_MAX
// says otherwise. By default a thread that starts while every arena is in use by another gets one
// of its own, up to eight per processor; a media player's many decoder threads, made anew for
// each file, then leave freed memory spread over many arenas that the allocator keeps, and the
// process grows file after file. Call before any other thread starts.
void KeepAllocatorArenasFew();
