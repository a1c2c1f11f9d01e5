// Build-time generator: compresses the page build and the application icons
// into one C++ source that defines the tables of config/embedded_assets.h.
//
//   embed_assets <pages build dir> <icons dir> <output .cpp>
//
// Paths are sorted so the output is the same for the same input, and the
// output is written through a temporary file so a failed run leaves no
// half-written source behind.
#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct InputFile {
  std::string key;  // "/" followed by the path relative to its folder
  fs::path source;
};

struct CompressedFile {
  std::string key;
  std::vector<uint8_t> compressed;
  size_t size = 0;
  std::optional<std::string> script_hash;  // only for script files
};

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string lower_extension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool is_script(const fs::path& path) {
  const std::string ext = lower_extension(path);
  return ext == ".js" || ext == ".mjs";
}

// Brotli's text mode tunes its context modelling for UTF-8; everything else
// (images, fonts) is compressed generically.
BrotliEncoderMode mode_for(const fs::path& path) {
  static constexpr std::array<std::string_view, 7> kText = {".js",   ".mjs", ".css", ".html",
                                                            ".json", ".svg", ".map"};
  const std::string ext = lower_extension(path);
  return std::find(kText.begin(), kText.end(), ext) != kText.end() ? BROTLI_MODE_TEXT
                                                                   : BROTLI_MODE_GENERIC;
}

std::vector<uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read " + path.string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure("cannot read " + path.string());
  return bytes;
}

std::vector<uint8_t> compress(const std::vector<uint8_t>& input, BrotliEncoderMode mode,
                              const fs::path& source) {
  std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(input.size()));
  if (out.empty()) out.resize(16);  // the bound is 0 only on overflow; empty input needs a byte
  size_t out_size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, mode, input.size(),
                             input.data(), &out_size, out.data())) {
    throw Failure("Brotli compression failed for " + source.string());
  }
  out.resize(out_size);
  return out;
}

// The form a content security policy uses to allow one script:
// "'sha256-" + Base64 of the digest + "'".
std::string script_hash(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                  &g_checksum_free);
  g_checksum_update(checksum.get(), bytes.data(), static_cast<gssize>(bytes.size()));
  std::array<guint8, 32> digest{};
  gsize digest_size = digest.size();
  g_checksum_get_digest(checksum.get(), digest.data(), &digest_size);
  std::unique_ptr<gchar, decltype(&g_free)> base64(g_base64_encode(digest.data(), digest_size),
                                                   &g_free);
  return "'sha256-" + std::string(base64.get()) + "'";
}

std::string key_for(const fs::path& root, const fs::path& file) {
  return "/" + file.lexically_relative(root).generic_string();
}

std::vector<InputFile> page_files(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    throw Failure("the page build folder " + root.string() +
                  " does not exist; run `npm run build` in pages/ first");
  }
  if (!fs::is_regular_file(root / "index.html", ec)) {
    throw Failure("the page build folder " + root.string() +
                  " has no index.html; run `npm run build` in pages/ first");
  }
  std::vector<InputFile> files;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_regular_file()) files.push_back({key_for(root, it->path()), it->path()});
  }
  if (ec) throw Failure("cannot list " + root.string() + ": " + ec.message());
  std::sort(files.begin(), files.end(),
            [](const InputFile& a, const InputFile& b) { return a.key < b.key; });
  return files;
}

std::vector<InputFile> icon_files(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    throw Failure("the icons folder " + root.string() + " does not exist");
  }
  std::vector<InputFile> files;
  for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (it->is_regular_file() && lower_extension(it->path()) == ".png") {
      files.push_back({key_for(root, it->path()), it->path()});
    }
  }
  if (ec) throw Failure("cannot list " + root.string() + ": " + ec.message());
  std::sort(files.begin(), files.end(),
            [](const InputFile& a, const InputFile& b) { return a.key < b.key; });
  return files;
}

std::vector<CompressedFile> compress_all(const std::vector<InputFile>& inputs) {
  std::vector<CompressedFile> out;
  out.reserve(inputs.size());
  for (const auto& input : inputs) {
    const auto bytes = read_file(input.source);
    CompressedFile file;
    file.key = input.key;
    file.size = bytes.size();
    file.compressed = compress(bytes, mode_for(input.source), input.source);
    if (is_script(input.source)) file.script_hash = script_hash(bytes);
    out.push_back(std::move(file));
  }
  return out;
}

// A C++ string literal for any byte string; octal escapes keep it ASCII.
std::string string_literal(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

void write_bytes(std::ostream& out, std::string_view name, const std::vector<uint8_t>& bytes) {
  out << "static constexpr unsigned char " << name << "[] = {";
  size_t column = 200;  // forces a line break before the first number
  for (size_t i = 0; i < bytes.size(); ++i) {
    const std::string number = std::to_string(bytes[i]);
    if (column + number.size() + 1 > 99) {
      out << "\n ";
      column = 1;
    }
    out << number << ',';
    column += number.size() + 1;
  }
  out << "\n};\n";
}

void write_table(std::ostream& out, std::string_view prefix, std::string_view function,
                 const std::vector<CompressedFile>& files) {
  for (size_t i = 0; i < files.size(); ++i) {
    write_bytes(out, std::string(prefix) + std::to_string(i), files[i].compressed);
  }
  out << "\n";
  if (files.empty()) {
    out << "}  // namespace\n\nstd::span<const platform::EmbeddedFile> " << function
        << "() { return {}; }\n\nnamespace {\n\n";
    return;
  }
  const std::string table = std::string(prefix) + "Table";
  out << "static constexpr platform::EmbeddedFile " << table << "[] = {\n";
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string bytes = std::string(prefix) + std::to_string(i);
    out << "    {" << string_literal(files[i].key) << ", " << bytes << ", sizeof " << bytes << ", "
        << files[i].size << "},\n";
  }
  out << "};\n\n}  // namespace\n\nstd::span<const platform::EmbeddedFile> " << function
      << "() { return " << table << "; }\n\nnamespace {\n\n";
}

std::string generate(const std::vector<CompressedFile>& pages,
                     const std::vector<CompressedFile>& icons) {
  std::ostringstream out;
  out << "// Generated by tools/embed_assets.cpp from the page build and icons/. Do not edit.\n"
         "#include \"config/embedded_assets.h\"\n\n"
         "namespace corvastel::config {\n\nnamespace {\n\n";
  write_table(out, "kPage", "embedded_pages", pages);
  write_table(out, "kIcon", "embedded_icons", icons);

  std::vector<std::string_view> hashes;
  for (const auto& page : pages) {
    if (page.script_hash) hashes.push_back(*page.script_hash);
  }
  if (hashes.empty()) {
    out << "}  // namespace\n\nstd::span<const std::string_view> embedded_script_hashes() "
           "{ return {}; }\n";
  } else {
    out << "static constexpr std::string_view kScriptHashes[] = {\n";
    for (auto hash : hashes) out << "    " << string_literal(hash) << ",\n";
    out << "};\n\n}  // namespace\n\nstd::span<const std::string_view> "
           "embedded_script_hashes() { return kScriptHashes; }\n";
  }
  out << "\n}  // namespace corvastel::config\n";
  return out.str();
}

void write_atomically(const fs::path& target, const std::string& text) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) throw Failure("cannot create " + target.parent_path().string() + ": " + ec.message());
  fs::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw Failure("cannot write " + temporary.string());
    out << text;
    out.close();
    if (!out) throw Failure("cannot write " + temporary.string());
  }
  fs::rename(temporary, target, ec);
  if (ec) throw Failure("cannot replace " + target.string() + ": " + ec.message());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed_assets <pages build dir> <icons dir> <output .cpp>\n";
    return 2;
  }
  try {
    const auto pages = compress_all(page_files(argv[1]));
    const auto icons = compress_all(icon_files(argv[2]));
    write_atomically(argv[3], generate(pages, icons));
  } catch (const Failure& failure) {
    std::cerr << "embed_assets: " << failure.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "embed_assets: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
