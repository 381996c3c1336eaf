#pragma once
// A growable byte buffer that leaves new bytes uninitialised. Readers of large
// files fill every byte they keep, so zero-filling first would only cost time
// and page faults; a worker reuses one buffer for file after file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace ov {

class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&&) noexcept = default;
    ByteBuffer& operator=(ByteBuffer&&) noexcept = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }

    // Room for at least `n` bytes; the first size() bytes are kept, the rest is
    // uninitialised. False (buffer unchanged) when the memory is not there.
    bool reserve(size_t n) {
        if (n <= capacity_) return true;
        std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[n]);
        if (!grown) return false;
        if (size_) std::memcpy(grown.get(), bytes_.get(), size_);
        bytes_ = std::move(grown);
        capacity_ = n;
        return true;
    }
    // Sets the length; `n` must not exceed capacity().
    void setSize(size_t n) { size_ = n <= capacity_ ? n : capacity_; }
    void clear() { size_ = 0; }
    // Gives the memory back.
    void release() {
        bytes_.reset();
        size_ = capacity_ = 0;
    }
    bool assign(const void* src, size_t n) {
        size_ = 0;
        if (!reserve(n)) return false;
        if (n) std::memcpy(bytes_.get(), src, n);
        size_ = n;
        return true;
    }
    std::vector<uint8_t> toVector() const { return std::vector<uint8_t>(data(), data() + size_); }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace ov
