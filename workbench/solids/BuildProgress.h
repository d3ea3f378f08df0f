// Progress of a long build or export, told stage by stage; safe to count from the threads that build side by side.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace wb::geometry {

// Item `done` of `total` of the stage `what` is about to start (done counts from 0); done == total ends the stage.
// Called on the thread that asked for the work.
using BuildProgress = std::function<void(std::size_t done, std::size_t total, const std::string& what)>;

// One stage: announces itself, then tells each whole percent its items reach, so that a terminal line or a progress
// bar is redrawn at most a hundred times however many elements there are. Only the thread that started the stage
// tells (it takes its share of the work side by side with the others), so a listener never hears from two threads.
class StageProgress {
public:
    StageProgress(const BuildProgress& progress, std::string what, std::size_t total)
        : progress_(progress), what_(std::move(what)), total_(total), owner_(std::this_thread::get_id()) {
        if (progress_ && total_ > 0) progress_(0, total_, what_);
    }

    // One item finished; any thread.
    void Finished() {
        if (!progress_ || total_ == 0) return;
        const std::size_t done = ++done_;
        if (std::this_thread::get_id() != owner_ || done >= total_) return;
        const std::size_t percent = done * 100 / total_;
        if (percent <= shownPercent_) return;
        shownPercent_ = percent;
        progress_(done, total_, what_);
    }

private:
    const BuildProgress& progress_;
    std::string what_;
    std::size_t total_;
    std::thread::id owner_;
    std::atomic<std::size_t> done_{0};
    std::size_t shownPercent_ = 0;  // the owner's alone
};

} // namespace wb::geometry
