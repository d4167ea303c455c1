#include "base/service_lock.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace vel {

namespace {

// Every thread that reads gets a small index, the same for every lock; the
// index goes back to the pool when the thread ends. Locks keep one reader
// slot per index.
constexpr int kMaxThreads = 64 * 1024;

std::mutex g_index_mutex;
std::vector<int>* g_free_indexes = nullptr;  // never freed: threads may end late
int g_next_index = 0;
// One more than the highest index handed out; writers scan up to it.
std::atomic<int> g_index_limit{0};

int AcquireIndex() {
  std::lock_guard<std::mutex> guard(g_index_mutex);
  if (g_free_indexes != nullptr && !g_free_indexes->empty()) {
    const int index = g_free_indexes->back();
    g_free_indexes->pop_back();
    return index;
  }
  if (g_next_index >= kMaxThreads) {
    throw std::length_error("too many threads call the libraries at once");
  }
  const int index = g_next_index++;
  g_index_limit.store(g_next_index, std::memory_order_seq_cst);
  return index;
}

void ReleaseIndex(int index) {
  std::lock_guard<std::mutex> guard(g_index_mutex);
  if (g_free_indexes == nullptr) g_free_indexes = new std::vector<int>();
  g_free_indexes->push_back(index);
}

// The index pool's mutex must be free in a child process even when another
// thread of the parent held it at the fork.
void LockIndexes() { g_index_mutex.lock(); }
void UnlockIndexes() { g_index_mutex.unlock(); }
__attribute__((constructor)) void RegisterIndexForkHandlers() {
  pthread_atfork(LockIndexes, UnlockIndexes, UnlockIndexes);
}

// The calling thread's index, -1 before its first read. Initial-exec: one
// load relative to the thread pointer on every call (the base package's
// few bytes of thread storage fit the loader's reserve for libraries opened
// later).
__attribute__((tls_model("initial-exec"))) thread_local int t_index = -1;

// Gives the index back when the thread ends; made on the thread's first
// read only.
struct IndexReturn {
  bool armed = false;
  ~IndexReturn() {
    if (armed && t_index >= 0) ReleaseIndex(t_index);
  }
};
thread_local IndexReturn t_index_return;

int AcquireThreadIndex() {
  const int index = AcquireIndex();
  t_index = index;
  t_index_return.armed = true;  // registers the return at thread end
  return index;
}

inline int CurrentThreadIndex() {
  const int index = t_index;
  return index >= 0 ? index : AcquireThreadIndex();
}

// The writer's wait for a reader to leave: spin briefly, then sleep in
// growing steps (a call lasts nanoseconds to milliseconds; readers do not
// signal, so leaving stays one plain store).
void Pause(int round) {
  if (round < 64) {
    sched_yield();
    return;
  }
  const long step_ns = round < 128 ? 20000 : 200000;
  const timespec pause{0, step_ns};
  nanosleep(&pause, nullptr);
}

}  // namespace

TServiceLock::TServiceLock() {
  for (std::atomic<ReaderSlot*>& chunk : chunks_) chunk.store(nullptr);
}

TServiceLock::~TServiceLock() {
  for (std::atomic<ReaderSlot*>& chunk : chunks_) delete[] chunk.load();
}

TServiceLock::ReaderSlot* TServiceLock::FindSlot(int thread_index) const {
  ReaderSlot* chunk =
      chunks_[thread_index / kChunkSlots].load(std::memory_order_acquire);
  return chunk != nullptr ? &chunk[thread_index % kChunkSlots] : nullptr;
}

TServiceLock::ReaderSlot& TServiceLock::SlotOf(int thread_index) {
  if (ReaderSlot* slot = FindSlot(thread_index)) return *slot;
  std::atomic<ReaderSlot*>& chunk = chunks_[thread_index / kChunkSlots];
  ReaderSlot* fresh = new ReaderSlot[kChunkSlots];
  ReaderSlot* expected = nullptr;
  if (!chunk.compare_exchange_strong(expected, fresh,
                                     std::memory_order_acq_rel)) {
    delete[] fresh;  // another thread made the chunk first
  }
  return *FindSlot(thread_index);
}

void TServiceLock::ReadEnter() {
  const int self = CurrentThreadIndex();
  ReaderSlot& slot = SlotOf(self);
  const int depth = slot.depth.load(std::memory_order_relaxed);
  if (depth > 0) {
    slot.depth.store(depth + 1, std::memory_order_relaxed);
    return;
  }
  for (;;) {
    // Announce, then look for a writer. The writer raises its flag, then
    // looks at the slots: one of the two sees the other.
    slot.depth.store(1, std::memory_order_seq_cst);
    if (writer_.load(std::memory_order_seq_cst) == 0) return;
    if (writer_thread_.load(std::memory_order_relaxed) == self) return;
    slot.depth.store(0, std::memory_order_release);
    writer_.wait(1, std::memory_order_acquire);
  }
}

bool TServiceLock::TryReadEnter() {
  const int self = CurrentThreadIndex();
  ReaderSlot& slot = SlotOf(self);
  const int depth = slot.depth.load(std::memory_order_relaxed);
  if (depth > 0) {
    slot.depth.store(depth + 1, std::memory_order_relaxed);
    return true;
  }
  slot.depth.store(1, std::memory_order_seq_cst);
  if (writer_.load(std::memory_order_seq_cst) == 0 ||
      writer_thread_.load(std::memory_order_relaxed) == self) {
    return true;
  }
  slot.depth.store(0, std::memory_order_release);
  return false;
}

void TServiceLock::ReadLeave() {
  ReaderSlot& slot = *FindSlot(t_index);
  slot.depth.store(slot.depth.load(std::memory_order_relaxed) - 1,
                   std::memory_order_release);
}

bool TServiceLock::WriteEnter() {
  const int self = CurrentThreadIndex();
  if (writer_thread_.load(std::memory_order_relaxed) == self) {
    ++write_depth_;
    return true;
  }
  if (SlotOf(self).depth.load(std::memory_order_relaxed) > 0) return false;
  writer_mutex_.lock();
  writer_thread_.store(self, std::memory_order_relaxed);
  writer_.store(1, std::memory_order_seq_cst);
  const int limit = g_index_limit.load(std::memory_order_seq_cst);
  for (int index = 0; index < limit; ++index) {
    const ReaderSlot* slot = FindSlot(index);
    if (slot == nullptr) {
      index += kChunkSlots - 1 - index % kChunkSlots;  // whole chunk unused
      continue;
    }
    for (int round = 0; slot->depth.load(std::memory_order_seq_cst) != 0;
         ++round) {
      Pause(round);
    }
  }
  write_depth_ = 1;
  return true;
}

void TServiceLock::WriteLeave() {
  if (--write_depth_ > 0) return;
  writer_thread_.store(-1, std::memory_order_relaxed);
  writer_.store(0, std::memory_order_seq_cst);
  writer_.notify_all();
  writer_mutex_.unlock();
}

bool TServiceLock::HeldByThisThread() {
  const int self = CurrentThreadIndex();
  if (writer_thread_.load(std::memory_order_relaxed) == self) return true;
  const ReaderSlot* slot = FindSlot(self);
  return slot != nullptr && slot->depth.load(std::memory_order_relaxed) > 0;
}

void TServiceLock::PrepareFork() {
  fork_skipped_ = !WriteEnter();
}

void TServiceLock::ParentAfterFork() {
  if (!fork_skipped_) WriteLeave();
}

void TServiceLock::ChildAfterFork() {
  // Only this thread exists now. Reads of other threads ended with them.
  const int self = CurrentThreadIndex();
  const int limit = g_index_limit.load(std::memory_order_relaxed);
  for (int index = 0; index < limit; ++index) {
    ReaderSlot* slot = FindSlot(index);
    if (slot != nullptr && index != self) {
      slot->depth.store(0, std::memory_order_relaxed);
    }
  }
  if (fork_skipped_) {
    // Another thread may have held the writer's mutex: start it afresh.
    new (&writer_mutex_) std::mutex();
    writer_thread_.store(-1, std::memory_order_relaxed);
    write_depth_ = 0;
    writer_.store(0, std::memory_order_seq_cst);
    return;
  }
  WriteLeave();
}

}  // namespace vel
