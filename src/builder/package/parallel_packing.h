// Packs the files of an archive whose entries are packed apart on every
// core, while the entries are written one after another in their order.
#pragma once
#include <cstddef>
#include <functional>

#include "builder/archive/archive_writer.h"

// Threads to pack with: the processor count (1 where the standard library
// has no threads, as in the Windows build of the builder).
unsigned PackingThreads();

// pack(i) runs on a worker thread for each i in 0..count-1, a few entries
// ahead of the writing; add(i, file) runs on the calling thread in the order
// of i. The first failure (from either) is rethrown here, after the workers
// have stopped.
void PackInOrder(size_t count, unsigned threads, const std::function<PackedFile(size_t)>& pack,
                 const std::function<void(size_t, PackedFile&)>& add);
