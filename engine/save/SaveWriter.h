#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// Writes saves on a thread of its own, one at a time and in the order they were handed over, so
// that the frame that saves only takes the snapshot. Closing (or destroying) finishes the save in
// flight and every one still queued before it returns: a game that closes loses none of them.
class SaveWriter {
 public:
  using Job = std::function<void()>;

  SaveWriter();
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues a save. After Close it runs at once on the calling thread, still after every earlier one.
  void Post(Job job);
  // Blocks until every save posted so far has been written.
  void Wait();
  // Writes what is in flight and queued, then stops the thread. Idempotent; never from a job.
  void Close();

  // Saves posted and not yet finished.
  std::size_t Pending() const;

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Job> jobs_;
  std::uint64_t posted_ = 0;
  std::uint64_t finished_ = 0;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace engine
