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

ChunkMatchSource::ChunkMatchSource(MatchFinder& finder, const ParseConfig& config, size_t from, size_t to,
                                   size_t chunkSize, bool ownThread)
    : finder_(finder), config_(config), next_(from), to_(to), chunkSize_(chunkSize) {
  if (!ownThread || to - from <= chunkSize) return;
  aside_.reset(new Aside);
  aside_->thread = std::thread([this, from] {
    Aside& a = *aside_;
    size_t k = 0;
    for (size_t pos = from; pos < to_; pos += chunkSize_, k++) {
      {
        std::unique_lock<std::mutex> lock(a.mutex);
        a.changed.wait(lock, [&] { return a.stop || !a.full[k % 2]; });
        if (a.stop) return;
      }
      FindChunkMatches(finder_, config_, pos, std::min(to_, pos + chunkSize_), a.chunks[k % 2]);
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
    aside_->stop = true;
    aside_->changed.notify_all();
  }
  aside_->thread.join();
}

const ChunkMatches& ChunkMatchSource::Next() {
  if (!aside_) {
    FindChunkMatches(finder_, config_, next_, std::min(to_, next_ + chunkSize_), current_);
    next_ += chunkSize_;
    return current_;
  }
  Aside& a = *aside_;
  std::unique_lock<std::mutex> lock(a.mutex);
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

ChunkMatchSource::ChunkMatchSource(MatchFinder& finder, const ParseConfig& config, size_t from, size_t to,
                                   size_t chunkSize, bool)
    : finder_(finder), config_(config), next_(from), to_(to), chunkSize_(chunkSize) {}

ChunkMatchSource::~ChunkMatchSource() = default;

const ChunkMatches& ChunkMatchSource::Next() {
  FindChunkMatches(finder_, config_, next_, std::min(to_, next_ + chunkSize_), current_);
  next_ += chunkSize_;
  return current_;
}

#endif
