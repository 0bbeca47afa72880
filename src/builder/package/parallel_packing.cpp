/*
 * Runs pack on worker threads while handing each result to add on the calling thread strictly in
 * index order. PackingQueue holds all shared state: workers Claim the next index and Deliver a
 * result or exception into that index's slot, and the caller Takes each slot in turn, then reports
 * it Written so workers may claim further. When the standard library offers no threads, both
 * functions fall back to a single thread.
 */
#include "builder/package/parallel_packing.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#if defined(_GLIBCXX_HAS_GTHREADS)
#include <condition_variable>
#include <mutex>
#include <thread>
// QX_HAVE_THREADS is defined only when libstdc++ reports thread support.
#define QX_HAVE_THREADS 1
#endif

unsigned PackingThreads() {
#ifdef QX_HAVE_THREADS
  // hardware_concurrency returns 0 when the count is unknown; max makes that 1.
  return std::max(1u, std::thread::hardware_concurrency());
#else
  return 1;
#endif
}

#ifdef QX_HAVE_THREADS

namespace {

// Packed files wait here for their turn. A worker takes the next index only
// while it is less than `ahead` entries past the writing, so memory holds a
// bounded number of files, however many the package has.
class PackingQueue {
 public:
  PackingQueue(size_t count, size_t ahead) : slots_(count), ahead_(ahead) {}

  // The next index to pack, or false when there is none (or a stop).
  bool Claim(size_t& index) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A worker waits while next_ is ahead_ or more past written_: with ahead_ 8 and 3 entries
    // written, it may claim up to index 10. A stop or the end of the list wakes it so it returns
    // false.
    room_.wait(lock, [&] { return stopped_ || next_ >= slots_.size() || next_ < written_ + ahead_; });
    if (stopped_ || next_ >= slots_.size()) return false;
    index = next_++;
    return true;
  }

  void Deliver(size_t index, std::unique_ptr<PackedFile> file, std::exception_ptr failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[index].file = std::move(file);
    slots_[index].failure = failure;
    slots_[index].done = true;
    // notify_all, because the caller may be waiting in Take for a different index than the one
    // just delivered.
    ready_.notify_all();
  }

  // Waits for entry index; rethrows its failure.
  std::unique_ptr<PackedFile> Take(size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return slots_[index].done; });
    if (slots_[index].failure) std::rethrow_exception(slots_[index].failure);
    // The file is moved out, leaving the slot empty, so each index is taken once.
    return std::move(slots_[index].file);
  }

  void Written(size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    // written_ counts the entries added so far, which widens the window in Claim.
    written_ = index + 1;
    room_.notify_all();
  }

  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    room_.notify_all();
  }

 private:
  struct Slot {
    std::unique_ptr<PackedFile> file;
    std::exception_ptr failure;
    bool done = false;
  };
  std::mutex mutex_;
  std::condition_variable room_, ready_;
  std::vector<Slot> slots_;
  size_t ahead_, next_ = 0, written_ = 0;
  bool stopped_ = false;
};

}  // namespace

void PackInOrder(size_t count, unsigned threads, const std::function<PackedFile(size_t)>& pack,
                 const std::function<void(size_t, PackedFile&)>& add) {
  // threads is clamped to 1..count; a count of 0 gives 0, which takes the single-thread path and
  // runs nothing.
  threads = (unsigned)std::min<size_t>(std::max(1u, threads), count);
  if (threads <= 1) {
    for (size_t i = 0; i < count; i++) {
      PackedFile file = pack(i);
      add(i, file);
    }
    return;
  }
  // Workers may run up to twice the thread count ahead of the writing, which bounds the files held
  // in memory.
  PackingQueue queue(count, 2 * (size_t)threads);
  std::vector<std::thread> workers;
  auto work = [&] {
    for (size_t i; queue.Claim(i);) {
      std::unique_ptr<PackedFile> file;
      std::exception_ptr failure;
      try {
        // Every exception is caught here and passed on through Deliver, because one escaping a
        // thread function would end the program.
        file.reset(new PackedFile(pack(i)));
      } catch (...) {
        failure = std::current_exception();
      }
      queue.Deliver(i, std::move(file), failure);
    }
  };
  std::exception_ptr failure;
  try {
    for (unsigned t = 0; t < threads; t++) workers.emplace_back(work);
    for (size_t i = 0; i < count; i++) {
      std::unique_ptr<PackedFile> file = queue.Take(i);
      add(i, *file);
      queue.Written(i);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  queue.Stop();
  for (std::thread& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
}

#else

// Without threads the count argument for threads is ignored and the entries are packed and added
// one after another.
void PackInOrder(size_t count, unsigned, const std::function<PackedFile(size_t)>& pack,
                 const std::function<void(size_t, PackedFile&)>& add) {
  for (size_t i = 0; i < count; i++) {
    PackedFile file = pack(i);
    add(i, file);
  }
}

#endif
