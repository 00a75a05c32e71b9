// The plug-in reader over the test plug-ins that the build makes (tests/fixtures/plugins) and over
// damaged bytes made here from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/Strings.h"
#include "plugininfo/PluginFile.h"

using plugininfo::PluginDetails;

namespace {

std::filesystem::path Fixture(const char* name) { return std::filesystem::path(BRENVALE_PLUGIN_FIXTURES) / name; }

std::vector<uint8_t> Load(const char* name) {
  std::ifstream file(Fixture(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

PluginDetails ReadBytes(const std::vector<uint8_t>& bytes) {
  plugininfo::MemorySource source(bytes.data(), bytes.size());
  return plugininfo::ReadPluginDetails(source);
}

struct FixtureCase {
  const char* file;
  bool valid;
  bool loads32;
  bool loads64;
  bool propertyList;
  const char* name;  // code page 1252 bytes
  const char* category;
  const wchar_t* description;
};

const FixtureCase kFixtures[] = {
    {"x64.8bf", true, false, true, true, "Soft Glow", "Brenvale Test", L"Fixture x64"},
    {"x86.8bf", true, true, false, true, "Old Grain", "Brenvale Test", L"Fixture x86"},
    // Both entry points named: the executable's own machine still decides.
    {"both64.8bf", true, false, true, true, "Twin Blur", "Brenvale Test", L"Fixture both64"},
    {"both32.8bf", true, true, false, true, "Twin Blur", "Brenvale Test", L"Fixture both32"},
    {"noproperties32.8bf", true, true, false, false, "", "", L"Fixture noproperties32"},
    {"noproperties64.8bf", true, false, true, false, "", "", L"Fixture noproperties64"},
    {"nonascii.8bf", true, false, true, true, "Caf\xe9 Cr\xe8me", "\xdc" "bergang", L"Fixture nonascii"},
    {"truncated-headers.8bf", false, false, false, false, "", "", L""},
    {"truncated-resources.8bf", false, false, false, false, "", "", L""},
    {"outside.8bf", false, false, false, false, "", "", L""},
    {"notes.8bf", false, false, false, false, "", "", L""},
};

TEST(PluginFile, FixturesFromFiles) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    plugininfo::FileSource source(Fixture(c.file));
    ASSERT_TRUE(source.IsOpen());
    PluginDetails d = plugininfo::ReadPluginDetails(source);
    EXPECT_EQ(d.valid, c.valid);
    EXPECT_EQ(d.problem.empty(), c.valid);
    EXPECT_EQ(d.loads32, c.loads32);
    EXPECT_EQ(d.loads64, c.loads64);
    EXPECT_EQ(d.hasPropertyList, c.propertyList);
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.category, c.category);
    EXPECT_EQ(d.kind, c.propertyList ? "8BFM" : "");
    if (c.propertyList) {
      EXPECT_EQ(d.interfaceVersion, 0x00040000u);
    }
    if (c.valid) {
      EXPECT_EQ(d.description, c.description);
      EXPECT_EQ(d.company, L"Brenvale Fixtures");
      EXPECT_EQ(d.fileVersion, L"2.1.0.7");
    }
    // Headers and resources only: a few small reads, far less than the file.
    EXPECT_LE(source.ReadCount(), 24);
    EXPECT_LT(source.BytesRead(), source.Size() / 2);
  }
}

TEST(PluginFile, EntryPointsAndMachine) {
  PluginDetails both = ReadBytes(Load("both64.8bf"));
  EXPECT_EQ(both.machine, plugininfo::kMachineX64);
  EXPECT_EQ(both.entryPoint32, "PluginMain");
  EXPECT_EQ(both.entryPoint64, "PluginMain");
  EXPECT_EQ(ReadBytes(Load("x86.8bf")).machine, plugininfo::kMachineX86);
}

// Writes a little-endian number into bytes.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t Find(const std::vector<uint8_t>& bytes, std::string_view what) {
  auto it = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
  return it == bytes.end() ? std::string::npos : static_cast<size_t>(it - bytes.begin());
}

// Damage inside the resources: each edit of the 64-bit fixture's bytes must give a clear answer.
TEST(PluginFile, DamagedResourcesAreNotValid) {
  const std::vector<uint8_t> good = Load("x64.8bf");
  ASSERT_TRUE(ReadBytes(good).valid);
  // The first property follows the list's 10-byte head; vendor and key are stored reversed.
  size_t list = Find(good, "VNRBdnik") - 10;
  size_t name = Find(good, "eman");
  ASSERT_EQ(good[list], 1);
  ASSERT_NE(name, std::string::npos);
  struct Edit {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  const Edit edits[] = {
      {"property count beyond the data", [&](auto& b) { Put32(b, list + 6, 0x10000); }},
      {"property length beyond the data", [&](auto& b) { Put32(b, name + 8, 0x7FFFFFF0); }},
      {"text length beyond its property", [&](auto& b) { b[name + 12] = 200; }},
      {"no signature", [&](auto& b) { b[Find(b, std::string_view("PE\0\0", 4))] = 'X'; }},
      {"header pointer beyond the file", [&](auto& b) { Put32(b, 0x3C, 0xFFFFFFF0u); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    std::vector<uint8_t> bytes = good;
    e.apply(bytes);
    PluginDetails d = ReadBytes(bytes);
    EXPECT_FALSE(d.valid);
    EXPECT_FALSE(d.problem.empty());
    EXPECT_FALSE(d.loads32 || d.loads64);
  }
}

// The property list's resource type is found by its name whatever the case of its letters;
// another name leaves the filter without one. The fixture's type name is rewritten in place.
TEST(PluginFile, PropertyListTypeNameIgnoresCase) {
  const std::vector<uint8_t> good = Load("x64.8bf");
  const size_t typeName = Find(good, std::string_view("P\0I\0P\0L\0", 8));
  ASSERT_NE(typeName, std::string::npos);
  const struct {
    const char* name;
    bool found;
  } cases[] = {{"PIPL", true}, {"pipl", true}, {"Pipl", true}, {"PiPL", true}, {"pIpL", true},
               {"PIPX", false}, {"PIP_", false}, {"LPIP", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    for (size_t i = 0; i < 4; ++i) bytes[typeName + 2 * i] = static_cast<uint8_t>(c.name[i]);
    PluginDetails d = ReadBytes(bytes);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.hasPropertyList, c.found);
    EXPECT_EQ(d.name, c.found ? "Soft Glow" : "");
    EXPECT_EQ(d.loads64, true);
  }
}

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A 64-bit library of headers and one section that holds `resources` as its resource tree
// (whose offsets count from the section's start).
std::vector<uint8_t> LibraryWithResources(const std::vector<uint8_t>& resources) {
  constexpr size_t kPe = 0x40, kOptional = kPe + 24, kOptionalSize = 240, kSection = kOptional + kOptionalSize;
  constexpr size_t kData = 0x200;
  constexpr uint32_t kRva = 0x1000;
  std::vector<uint8_t> b(kData + resources.size());
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, kPe);
  b[kPe] = 'P';
  b[kPe + 1] = 'E';
  Put16(b, kPe + 4, plugininfo::kMachineX64);
  Put16(b, kPe + 6, 1);  // sections
  Put16(b, kPe + 20, kOptionalSize);
  Put16(b, kPe + 22, 0x2022);  // an executable library
  Put16(b, kOptional, 0x20B);  // the 64-bit layout
  Put32(b, kOptional + 108, 16);  // data directories
  Put32(b, kOptional + 112 + 2 * 8, kRva);
  Put32(b, kOptional + 112 + 2 * 8 + 4, static_cast<uint32_t>(resources.size()));
  Put32(b, kSection + 8, static_cast<uint32_t>(resources.size()));
  Put32(b, kSection + 12, kRva);
  Put32(b, kSection + 16, static_cast<uint32_t>(resources.size()));
  Put32(b, kSection + 20, kData);
  std::copy(resources.begin(), resources.end(), b.begin() + kData);
  return b;
}

// A resource tree whose top directory has `types` entries that all lead to the same bytes:
// named types share one name of `nameLength` characters; version types (id 16) share one
// name directory, one language directory and one block of `dataSize` bytes.
std::vector<uint8_t> SharedResourceTree(uint32_t types, bool named, uint16_t nameLength, uint32_t dataSize) {
  const size_t top = 0, names = 16 + size_t{types} * 8, languages = names + 24, entry = languages + 24;
  const size_t name = entry + 16, data = name + 2 + size_t{nameLength} * 2;
  std::vector<uint8_t> t(data + dataSize, 'x');
  std::fill(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(name), 0);
  Put16(t, top + (named ? 12 : 14), static_cast<uint16_t>(types));
  for (uint32_t i = 0; i < types; ++i) {
    Put32(t, top + 16 + size_t{i} * 8, named ? 0x80000000u | static_cast<uint32_t>(name) : 16);
    Put32(t, top + 20 + size_t{i} * 8, 0x80000000u | static_cast<uint32_t>(names));
  }
  Put16(t, names + 14, 1);
  Put32(t, names + 16, 1);
  Put32(t, names + 20, 0x80000000u | static_cast<uint32_t>(languages));
  Put16(t, languages + 14, 1);
  Put32(t, languages + 16, 0x409);
  Put32(t, languages + 20, static_cast<uint32_t>(entry));
  Put32(t, entry, 0x1000 + static_cast<uint32_t>(data));  // the data's address
  Put32(t, entry + 4, dataSize);
  Put16(t, name, nameLength);
  return t;
}

// Crafted files whose resource tree sends the reader over the same bytes many times: a few
// kilobytes of file, megabytes of reads. Every read counts against one budget for the file,
// and a file that goes over it is not a valid plug-in; the same shape within the budget is.
TEST(PluginFile, ReadsStayWithinTheBudget) {
  const struct {
    const char* what;
    uint32_t types;
    bool named;
    uint16_t nameLength;
    uint32_t dataSize;
    bool withinBudget;
  } cases[] = {
      {"long names read again and again", 40, true, 30000, 0, false},
      {"many small reads of a short name", 4000, true, 150, 0, false},
      {"large version blocks read again and again", 8, false, 0, 200 * 1024, false},
      {"a few long names", 3, true, 30000, 0, true},
      {"one large version block", 1, false, 0, 200 * 1024, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = LibraryWithResources(SharedResourceTree(c.types, c.named, c.nameLength, c.dataSize));
    ASSERT_LT(bytes.size(), plugininfo::ByteSource::kReadBudget / 4);
    plugininfo::MemorySource source(bytes.data(), bytes.size());
    PluginDetails d = plugininfo::ReadPluginDetails(source);
    EXPECT_LE(source.BytesRead(), plugininfo::ByteSource::kReadBudget);
    EXPECT_EQ(source.OverBudget(), !c.withinBudget);
    EXPECT_EQ(d.valid, c.withinBudget) << bv::WideToUtf8(d.problem);
    EXPECT_EQ(d.loads64, c.withinBudget);
    if (!c.withinBudget) {
      EXPECT_EQ(d.problem, L"damaged file (too much to read)");
    }
  }
}

// Every length the file could be cut to answers without reading outside it.
TEST(PluginFile, EveryTruncationAnswers) {
  const std::vector<uint8_t> good = Load("nonascii.8bf");
  for (size_t size = 0; size < good.size(); size += 7) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    PluginDetails d = ReadBytes(cut);
    if (d.valid) {
      EXPECT_EQ(d.name, "Caf\xe9 Cr\xe8me");
    }
  }
}

}  // namespace
