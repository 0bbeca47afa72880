/*
 * Supplies the optimal parser with one chunk's matches per Next call. Either Next finds them
 * itself, or a background thread fills two ChunkMatches slots in turn. Chunk k uses slot k % 2:
 * the thread waits until its slot is free, fills it and marks it full, while Next frees the
 * previous slot and waits for its own. Without thread support, only the inline path is compiled.
 */
#include "builder/compress/chunk_match_source.h"

#include <algorithm>

#if defined(_GLIBCXX_HAS_GTHREADS)
#include <condition_variable>
#include <mutex>
#include <thread>

// Two chunks in turn: the finder fills one while the parser reads the other.
struct ChunkMatchSource::Aside {
  std::mutex mutex;
  std::condition_variable changed;
  ChunkMatches chunks[2];
  bool full[2] = {false, false};
  bool stop = false;
  size_t taken = 0;  // chunks handed to the parser
  std::thread thread;
};

void ChunkMatchSource::Start(bool ownThread) {
  // With two bounds or fewer there is at most one chunk, so there is no work to overlap.
  if (!ownThread || bounds_.size() <= 2) return;
  aside_.reset(new Aside);
  aside_->thread = std::thread([this] {
    Aside& a = *aside_;
    for (size_t k = 0; k + 1 < bounds_.size(); k++) {
      {
        std::unique_lock<std::mutex> lock(a.mutex);
        a.changed.wait(lock, [&] { return a.stop || !a.full[k % 2]; });
        if (a.stop) return;
      }
      // Finding runs outside the lock, so the parser can keep reading the other slot meanwhile.
      FindChunkMatches(finder_, config_, bounds_[k], bounds_[k + 1], a.chunks[k % 2]);
      std::lock_guard<std::mutex> lock(a.mutex);
      a.full[k % 2] = true;
      a.changed.notify_all();
    }
  });
}

ChunkMatchSource::~ChunkMatchSource() {
  if (!aside_) return;
  {
    std::lock_guard<std::mutex> lock(aside_->mutex);
    // Stop wakes a thread waiting for a free slot. A thread in the middle of a find finishes that
    // chunk before it sees the flag and join returns.
    aside_->stop = true;
    aside_->changed.notify_all();
  }
  aside_->thread.join();
}

const ChunkMatches& ChunkMatchSource::Next() {
  if (!aside_) {
    // The inline path reuses current_, overwriting the previous chunk's matches.
    FindChunkMatches(finder_, config_, bounds_[next_], bounds_[next_ + 1], current_);
    next_++;
    return current_;
  }
  Aside& a = *aside_;
  std::unique_lock<std::mutex> lock(a.mutex);
  // The previous chunk is released only on the following call, which keeps the returned reference
  // valid until then.
  if (a.taken > 0) {  // the parser is done with the chunk before
    a.full[(a.taken - 1) % 2] = false;
    a.changed.notify_all();
  }
  size_t k = a.taken++;
  a.changed.wait(lock, [&] { return a.full[k % 2]; });
  return a.chunks[k % 2];
}

#else

struct ChunkMatchSource::Aside {};

void ChunkMatchSource::Start(bool) {}

ChunkMatchSource::~ChunkMatchSource() = default;

const ChunkMatches& ChunkMatchSource::Next() {
  FindChunkMatches(finder_, config_, bounds_[next_], bounds_[next_ + 1], current_);
  next_++;
  return current_;
}

#endif

// After Aside, whose size the member needs.
namespace {

std::vector<size_t> EvenBounds(size_t from, size_t to, size_t chunkSize) {
  std::vector<size_t> bounds;
  // From 0 to 150000 with chunks of 65536 this gives bounds 0, 65536, 131072 and 150000. When from
  // equals to, the single bound yields no chunk.
  for (size_t pos = from; pos < to; pos += chunkSize) bounds.push_back(pos);
  bounds.push_back(to);
  return bounds;
}

}  // namespace

ChunkMatchSource::ChunkMatchSource(MatchFinder& finder, const ParseConfig& config, size_t from, size_t to,
                                   size_t chunkSize, bool ownThread)
    : ChunkMatchSource(finder, config, EvenBounds(from, to, chunkSize), ownThread) {}

ChunkMatchSource::ChunkMatchSource(MatchFinder& finder, const ParseConfig& config, std::vector<size_t> bounds,
                                   bool ownThread)
    : finder_(finder), config_(config), bounds_(std::move(bounds)) {
  Start(ownThread);
}
