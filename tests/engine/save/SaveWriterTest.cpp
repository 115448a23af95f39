#include "engine/save/SaveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using engine::SaveWriter;

// What the jobs wrote, in the order they wrote it.
struct Written {
  std::mutex mutex;
  std::vector<int> order;
  void Add(int n) {
    std::lock_guard lock(mutex);
    order.push_back(n);
  }
};

std::vector<int> UpTo(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(i);
  return out;
}

TEST(SaveWriterTest, SavesAreWrittenOneAtATimeInTheOrderPosted) {
  SaveWriter writer;
  Written written;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  for (int i = 0; i < 200; ++i) {
    writer.Post([&, i] {
      if (running.fetch_add(1) != 0) overlapped = true;
      // Early saves take longer than later ones: a pool would let the later ones pass them.
      if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      written.Add(i);
      running.fetch_sub(1);
    });
  }
  writer.Wait();
  EXPECT_EQ(writer.Pending(), 0u);
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(written.order, UpTo(200));
}

TEST(SaveWriterTest, ClosingFinishesTheSaveInFlightAndTheQueuedOnes) {
  struct Case {
    const char* name;
    bool byDestructor;
  };
  for (const Case c : {Case{"Close", false}, Case{"destructor", true}}) {
    SCOPED_TRACE(c.name);
    Written written;
    std::atomic<bool> started{false};
    {
      SaveWriter writer;
      writer.Post([&] {
        started = true;
        // Still writing when the game closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        written.Add(0);
      });
      writer.Post([&] { written.Add(1); });
      while (!started) std::this_thread::yield();
      if (!c.byDestructor) {
        writer.Close();
        EXPECT_EQ(written.order, UpTo(2)) << "Close returned before the saves were written";
        // A save handed over after closing is written at once, still after the others.
        writer.Post([&] { written.Add(2); });
        EXPECT_EQ(written.order, UpTo(3));
        writer.Close();
      }
    }
    EXPECT_EQ(written.order, UpTo(c.byDestructor ? 2 : 3));
  }
}

}  // namespace
