// Build-time tool: reads the Time Series content sources and writes the three built-in documents.
//   kestov-content-gen <content folder> <output folder>
// writes distribution.json, model_record.json and catalogue.json into the output folder. A fault in
// the sources ends the tool with exit code 1 and one line naming the file, the place and the fault.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assemble.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "kestov-content-gen: %s\n", message.c_str());
  std::exit(1);
}

zu::JsonValue read_json(const fs::path& root, const std::string& name) {
  std::ifstream in(root / name, std::ios::binary);
  if (!in) fail(name + ": cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zu::JsonParseResult parsed = zu::json_parse(text);
  if (!parsed.ok()) fail(name + ": not valid JSON: " + parsed.error().message());
  return std::move(parsed).value();
}

void write(const fs::path& dir, const std::string& name, const std::string& text) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) fail((dir / name).string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestov-content-gen CONTENT_DIR OUTPUT_DIR\n");
    return 2;
  }
  const fs::path root = argv[1], out_dir = argv[2];
  content_gen::Sources sources;
  sources.model = read_json(root, "model.json");
  sources.others = read_json(root, "catalogue_others.json");
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(root / "caps", ec)) {
    if (e.path().extension() != ".json") continue;
    sources.caps.emplace(e.path().stem().string(), read_json(root, "caps/" + e.path().filename().string()));
  }
  if (ec) fail("caps: " + ec.message());

  zu::OrMessage<content_gen::Documents> docs = content_gen::assemble(sources);
  if (!docs.ok()) fail(docs.message());
  fs::create_directories(out_dir, ec);
  write(out_dir, "distribution.json", docs->distribution);
  write(out_dir, "model_record.json", docs->model_record);
  write(out_dir, "catalogue.json", docs->catalogue);
  return 0;
}
