#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace zel {

// Memory for GrowBuffer: small blocks from the heap, large ones mapped on their own.
namespace LargeBlock {
// Moves `block` of `from` bytes to room for `to` bytes, keeping its contents; throws
// std::bad_alloc when there is no memory.
void* resize(void* block, size_t from, size_t to);
void release(void* block, size_t bytes);
} // namespace LargeBlock

// A growing array of plain values for reading large results. It differs from a vector where
// that costs most on a hundred thousand rows: new room is not filled before it is written; a
// large block grows by remapping its pages instead of copying them, and asks for huge pages,
// since touching fresh memory a small page at a time costs as much as reading the rows.
template <typename T>
class GrowBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    GrowBuffer() = default;
    GrowBuffer(const GrowBuffer&) = delete;
    GrowBuffer& operator=(const GrowBuffer&) = delete;
    ~GrowBuffer() { release(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

    // Room for `n` more values at the end, left for the caller to write.
    T* grow(size_t n) {
        if (size_ + n > capacity_) reserve(std::max(size_ + n, capacity_ < 64 ? 64 : capacity_ * 2));
        T* room = data_ + size_;
        size_ += n;
        return room;
    }
    void append(const T* values, size_t n) {
        if (n) std::memcpy(grow(n), values, n * sizeof(T));
    }
    // Empty, and the memory given back.
    void clear() {
        release();
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

private:
    void reserve(size_t capacity) {
        data_ = static_cast<T*>(LargeBlock::resize(data_, capacity_ * sizeof(T), capacity * sizeof(T)));
        capacity_ = capacity;
    }
    void release() { LargeBlock::release(data_, capacity_ * sizeof(T)); }

    T* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

} // namespace zel
