// Paints one frame in horizontal bands on several threads: the calling thread
// paints the first band, a pool of threads started on first use the others.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kit::detail {

class BandPainter {
public:
    // `bands` bands at most, one per thread; 1 paints on the calling thread alone.
    explicit BandPainter(int bands) : bands_(bands < 1 ? 1 : bands) {}
    ~BandPainter();
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    // Calls paint(rowBegin, rowEnd) once for each band of [0, height), every band
    // at the same time, and returns when all are painted.
    void paint(int height, const std::function<void(int, int)>& paint);

private:
    void work(int band);
    void rows(int band, int& first, int& last) const;

    const int bands_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(int, int)>* job_ = nullptr;
    int height_ = 0;
    unsigned long generation_ = 0;
    int pending_ = 0;
    bool stopping_ = false;
};

}  // namespace kit::detail
