/*
 * Splits a frame's rows into bands and paints them in parallel, the caller taking band 0. With
 * workers, paint publishes the job, height and count under the mutex and raises the generation; a
 * worker wakes once per generation, copies what it needs, paints unlocked and counts itself off.
 * paint waits for the count to reach zero, because job_ points at the caller's own function.
 */
#include "band_painter.h"

namespace kit::detail {

BandPainter::~BandPainter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void BandPainter::rows(int band, int& first, int& last) const {
    // A band ends where the next begins, so no row is lost or doubled: 10 rows in 3 bands give
    // 0-3, 3-6 and 6-10.
    first = static_cast<int>(static_cast<long long>(height_) * band / bands_);
    last = static_cast<int>(static_cast<long long>(height_) * (band + 1) / bands_);
}

void BandPainter::paint(int height, const std::function<void(int, int)>& paint) {
    if (bands_ == 1) {
        paint(0, height);
        return;
    }
    // Started on the first frame that asks: a program that never draws much never
    // starts a thread.
    if (threads_.empty()) {
        for (int band = 1; band < bands_; ++band) threads_.emplace_back([this, band] { work(band); });
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &paint;
        height_ = height;
        pending_ = bands_ - 1;
        ++generation_;
    }
    start_.notify_all();
    int first = 0, last = 0;
    rows(0, first, last);
    paint(first, last);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

void BandPainter::work(int band) {
    // A thread that starts late still sees the first frame, whose generation is 1.
    unsigned long seen = 0;
    for (;;) {
        const std::function<void(int, int)>* job;
        int first = 0, last = 0;
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
            rows(band, first, last);
        }
        (*job)(first, last);
        {
            std::lock_guard lock(mutex_);
            --pending_;
        }
        done_.notify_one();
    }
}

}  // namespace kit::detail
