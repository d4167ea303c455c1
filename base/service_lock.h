// The lock under which every service call runs: many readers (the calls)
// at once, one writer (the exchange of the data package) alone.
//
// Promises:
// - Readers touch no cache line that another reader writes: each thread
//   announces itself in a reader slot of its own (one cache line), and only
//   reads the writer flag, which changes only when a writer comes or goes.
//   A call costs the same on 1 or 64 cores.
// - A thread that already reads may read again without waiting, also while
//   a writer waits (a service that calls another library inside a call).
// - WriteEnter holds back new readers, waits for running ones to leave and
//   then has the lock alone. The writer may also read (nested).
// - A thread that reads cannot become the writer: WriteEnter returns false
//   instead of waiting for itself.
// - TryReadEnter never waits: it fails while a writer waits or writes.
// - Fork: PrepareFork/ParentAfterFork/ChildAfterFork keep the lock usable
//   in the child (see package_object.cc for the handlers).
// At most 65,536 threads that have ever read and not yet ended exist at
// once; a further thread gets std::length_error from ReadEnter.
#ifndef VEL_BASE_SERVICE_LOCK_H_
#define VEL_BASE_SERVICE_LOCK_H_

#include <atomic>
#include <mutex>

#include "base/export.h"

namespace vel {

class VEL_BASE_API TServiceLock {
 public:
  TServiceLock();
  ~TServiceLock();
  TServiceLock(const TServiceLock&) = delete;
  TServiceLock& operator=(const TServiceLock&) = delete;

  void ReadEnter();
  bool TryReadEnter();
  void ReadLeave();
  // False (and nothing held) when the calling thread reads already.
  bool WriteEnter();
  void WriteLeave();
  // True while the calling thread reads or writes.
  bool HeldByThisThread();

  // Around fork(): the parent holds the write side from PrepareFork to
  // ParentAfterFork (running calls finish first); the child starts with a
  // free lock. A thread that forks from inside a call does not wait; the
  // child then forgets every other thread's reads.
  void PrepareFork();
  void ParentAfterFork();
  void ChildAfterFork();

 private:
  struct alignas(64) ReaderSlot {
    std::atomic<int> depth{0};
  };
  static constexpr int kChunkSlots = 64;
  static constexpr int kChunks = 1024;

  ReaderSlot& SlotOf(int thread_index);
  ReaderSlot* FindSlot(int thread_index) const;

  // Chunks of reader slots, made when a thread of a new index first reads.
  std::atomic<ReaderSlot*> chunks_[kChunks];
  // 1 while a writer waits or writes; its thread index, or -1.
  alignas(64) std::atomic<int> writer_{0};
  std::atomic<int> writer_thread_{-1};
  int write_depth_ = 0;
  bool fork_skipped_ = false;
  std::mutex writer_mutex_;
};

}  // namespace vel

#endif  // VEL_BASE_SERVICE_LOCK_H_
