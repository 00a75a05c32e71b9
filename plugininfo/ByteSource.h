// Where the plug-in reader gets its bytes: a block of memory (tests, the fuzzer) or a file read
// in small pieces at given offsets, so that looking at a plug-in never loads the whole file.
// Every read of a source counts against one budget for the whole file: a damaged or crafted
// file whose directories send the reader over the same bytes again and again, or whose sizes
// claim much, costs at most the budget, and then its reads fail.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace plugininfo {

class ByteSource {
 public:
  // What the reads of one file may ask for in all. A plug-in's headers, resource tree, property
  // list and version information take a few kilobytes; the largest resource read is 256 KiB.
  static constexpr uint64_t kReadBudget = 1024 * 1024;

  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads exactly `count` bytes at `offset`; false (buffer contents unspecified) when the source
  // does not hold them all, or when they would take the reads past the budget.
  bool Read(uint64_t offset, void* buffer, size_t count);
  // A read was refused for the budget: the file asks for more reading than a plug-in needs.
  bool OverBudget() const { return overBudget_; }
  // How many reads were made and how many bytes they asked for: what looking at a file costs.
  int ReadCount() const { return reads_; }
  uint64_t BytesRead() const { return bytesRead_; }

 protected:
  // Reads bytes that Read has checked to lie within the source and the budget.
  virtual bool ReadAt(uint64_t offset, void* buffer, size_t count) = 0;

 private:
  uint64_t bytesRead_ = 0;
  int reads_ = 0;
  bool overBudget_ = false;
};

class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t Size() const override { return size_; }

 protected:
  bool ReadAt(uint64_t offset, void* buffer, size_t count) override;

 private:
  const uint8_t* data_;  // borrowed
  size_t size_;
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path);
  bool IsOpen() const { return open_; }
  uint64_t Size() const override { return size_; }

 protected:
  bool ReadAt(uint64_t offset, void* buffer, size_t count) override;

 private:
  std::array<char, 4096> buffer_{};  // the stream's buffer; declared before the stream
  std::ifstream file_;
  bool open_ = false;
  uint64_t size_ = 0;
};

}  // namespace plugininfo
