/*
 * Jobs pass from Post through a locked queue to Run on the writer thread; posted_ and finished_
 * count them in and out, and waiting callers compare the two.
 */
#include "engine/save/SaveWriter.h"

namespace engine {

// thread_ is declared last, so the mutex, queue and counters exist before Run touches them.
SaveWriter::SaveWriter() : thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() { Close(); }

void SaveWriter::Post(Job job) {
  {
    std::unique_lock lock(mutex_);
    if (!closing_) {
      ++posted_;
      jobs_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
    // Closed: this one is written here, once the thread has written every earlier one.
    done_.wait(lock, [this] { return finished_ == posted_; });
    // Counted before the lock is released, so another late caller sees unequal counts and waits
    // its turn.
    ++posted_;
  }
  job();
  std::lock_guard lock(mutex_);
  ++finished_;
  done_.notify_all();
}

void SaveWriter::Wait() {
  std::unique_lock lock(mutex_);
  // Fixed at entry: with 5 posted and 3 finished, this waits for 5 even if a sixth arrives.
  const std::uint64_t target = posted_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

void SaveWriter::Close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::size_t SaveWriter::Pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(posted_ - finished_);
}

void SaveWriter::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // closing, and nothing left to write
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked, so a slow write doesn't block Post or Pending.
    job();
    std::lock_guard lock(mutex_);
    ++finished_;
    done_.notify_all();
  }
}

}  // namespace engine
