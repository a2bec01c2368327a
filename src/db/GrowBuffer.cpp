#include "GrowBuffer.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace zel::LargeBlock {

namespace {

// From here on a block has pages of its own, which can move and take huge pages.
constexpr size_t kMapped = size_t(4) << 20;

void* map(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block, bytes, MADV_HUGEPAGE); // only advice: small pages still work
#endif
    return block;
}

} // namespace

void* resize(void* block, size_t from, size_t to) {
    if (to < kMapped) {
        void* moved = std::realloc(block, to);
        if (!moved) throw std::bad_alloc();
        return moved;
    }
    if (from >= kMapped) {
        void* moved = mremap(block, from, to, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(moved, to, MADV_HUGEPAGE);
#endif
        return moved;
    }
    void* mapped = map(to);
    if (block) {
        std::memcpy(mapped, block, from);
        std::free(block);
    }
    return mapped;
}

void release(void* block, size_t bytes) {
    if (!block) return;
    if (bytes >= kMapped)
        munmap(block, bytes);
    else
        std::free(block);
}

} // namespace zel::LargeBlock
