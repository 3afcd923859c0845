/*
 * Loads JSON files from below a root folder, turns them into typed objects and caches them by
 * path. LoadAssetByPath drives this: a cache miss goes through LoadJson, which resolves the path,
 * reads the file under a size limit and parses it with LimitedSax. Then either the tree is kept as
 * a Template or FromJson builds a registered type. The root, the cache and the stack of loads in
 * progress live in one static state. Failures travel as AssetError, and an asset enters the cache
 * only once it is complete.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
struct AssetState {
  std::filesystem::path root = "assets";
  std::map<std::string, std::shared_ptr<Asset>> cache;
  std::vector<std::string> loading;  // assets being read, outermost first (cycle check)
};
// Built on the first call, so it is ready even when used during another file's static
// initialisation.
AssetState& S() {
  static AssetState s;
  return s;
}
}  // namespace

// Cache keys are relative to the root, so they would mean other files once it changes. Assets
// already handed out live on through their shared pointers.
void Assets::SetRoot(std::filesystem::path root) {
  S().root = std::move(root);
  S().cache.clear();
}
const std::filesystem::path& Assets::Root() { return S().root; }

namespace {
std::optional<std::string>& StartErrorSlot() {
  static std::optional<std::string> error;
  return error;
}
}  // namespace

// Later errors are neither logged nor kept until ClearStartError empties the slot.
void Assets::ReportStartError(const std::string& what) {
  if (StartErrorSlot()) return;
  Log::Error(what);
  StartErrorSlot() = what;
}
const std::optional<std::string>& Assets::StartError() { return StartErrorSlot(); }
void Assets::ClearStartError() { StartErrorSlot().reset(); }

std::filesystem::path Assets::Resolve(const std::string& relative) {
  namespace fs = std::filesystem;
  const fs::path p(relative);
  // Normalising first lets "a/../b.json" pass as "b.json", while "a/../../b.json" becomes
  // "../b.json" and is refused; in a relative path, ".." can then remain only at the front.
  const fs::path normal = p.lexically_normal();
  if (relative.empty() || p.is_absolute() || p.has_root_name() || (!normal.empty() && *normal.begin() == ".."))
    throw AssetError(Log::Escape(relative) + ": the path leads outside the assets folder");
  const fs::path full = S().root / normal;
  // A link inside the folder may still lead out of it.
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist, so a missing file can still
  // reach ReadAssetFile and get its own "file not found" error.
  const fs::path root = fs::weakly_canonical(S().root, ec);
  const fs::path real = ec ? fs::path() : fs::weakly_canonical(full, ec);
  // Compares whole path components, not characters: with the root /x/assets, the path /x/assets2/a
  // differs at the last root component and is refused.
  if (!ec && std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end())
    throw AssetError(Log::Escape(relative) + ": the path leads outside the assets folder");
  return full;
}

namespace {

std::string ReadAssetFile(const std::string& relative, const std::filesystem::path& path) {
  BoundedRead r = ReadBoundedFile(path, Assets::kMaxFileBytes);
  if (r.missing) throw AssetError(Log::Escape(relative) + ": file not found (" + Log::Escape(path.string()) + ")");
  if (!r.bytes) throw AssetError(Log::Escape(relative) + ": " + r.error);
  return std::move(*r.bytes);
}

// Builds the document through nlohmann's own DOM builder, with a depth limit
// and finite numbers, and keeps the parser's reason without the text it read.
struct LimitedSax {
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit LimitedSax(Json& out) : dom(out, false) {}
  Dom dom;
  size_t depth = 0;
  std::string error;

  bool null() { return dom.null(); }
  bool boolean(bool v) { return dom.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    if (!std::isfinite(v)) return Stop("a number does not fit a double");
    return dom.number_float(v, s);
  }
  bool string(Json::string_t& v) { return dom.string(v); }
  bool binary(Json::binary_t& v) { return dom.binary(v); }
  bool start_object(std::size_t n) { return Enter() && dom.start_object(n); }
  bool key(Json::string_t& k) { return dom.key(k); }
  bool end_object() { --depth; return dom.end_object(); }
  bool start_array(std::size_t n) { return Enter() && dom.start_array(n); }
  bool end_array() { --depth; return dom.end_array(); }
  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const nlohmann::detail::exception& ex) {
    if (!error.empty()) return false;
    std::string what = ex.what();
    // The library's message for 406 quotes the number it read, so a phrase with only the position
    // replaces it.
    if (ex.id == 406) return Stop(fmt::format("a number does not fit a double (near byte {})", position));
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax
    // error ... - invalid literal; last read: '<text>'": the text goes.
    const size_t from = what.find("] ");
    const size_t to = what.find("; last read");
    // In the example above "] " sits at 31, so the text kept starts at 33; without a "last read"
    // part it runs to the end.
    what = what.substr(from == std::string::npos ? 0 : from + 2, to == std::string::npos ? std::string::npos : to - (from + 2));
    error = "JSON syntax error: " + Log::Escape(what);
    return false;
  }

  bool Enter() {
    // 128 open containers pass; opening the 129th stops the parse before the DOM builder sees it.
    if (++depth > Assets::kMaxDepth) return Stop(fmt::format("arrays and objects nest deeper than {}", Assets::kMaxDepth));
    return true;
  }
  // Returning false makes the parser give up at once. The first reason is the one kept.
  bool Stop(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
};

}  // namespace

Json Assets::ParseJson(std::string_view text, const std::string& nameForErrors) {
  Json out;
  LimitedSax sax(out);
  bool ok = false;
  try {
    // The last argument is strict mode: text left over after the first value is an error.
    ok = Json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, true);
  } catch (const Json::exception& e) {
    sax.Stop(std::string("JSON error ") + std::to_string(e.id));
  }
  if (!ok || !sax.error.empty()) throw AssetError(nameForErrors + ": " + (sax.error.empty() ? "JSON syntax error" : sax.error));
  return out;
}

std::optional<std::vector<std::string>> Assets::ListFolder(const std::string& folder, const std::string& extension) {
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path dir = Resolve(folder);
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  std::vector<std::string> files;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    // The strict size test drops a file named just ".json".
    if (e.is_regular_file(ec) && name.size() > extension.size() && name.ends_with(extension)) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  for (std::string& f : files) f = folder + "/" + f;
  return files;
}

void Assets::FolderError(const std::string& who, const std::string& what) { Log::Error(who + ": " + what); }

Json Assets::LoadJson(const std::string& relative) {
  const auto path = Resolve(relative);
  return ParseJson(ReadAssetFile(relative, path), Log::Escape(relative));
}

std::shared_ptr<Template> Assets::LoadTemplate(const std::string& relative) {
  return std::dynamic_pointer_cast<Template>(LoadAssetByPath(relative, typeid(Template)));
}

// The checks come before anything is created. ctx.Fail must not return, as the code after it uses
// typeIt and type without another test.
std::shared_ptr<Asset> Assets::FromJson(const Json& j, const std::string& name, const std::type_index& expected) {
  LoadContext ctx;
  ctx.file = name;
  if (!j.is_object()) ctx.Fail("", "an asset file must hold a JSON object");
  auto typeIt = j.find("type");
  if (typeIt == j.end() || !typeIt->is_string()) ctx.Fail("", "an asset file needs a \"type\" string");
  const std::string typeName = typeIt->get<std::string>();
  const AssetType* type = TypeRegistry::Get().FindAsset(typeName);
  if (!type) ctx.Fail("", "unknown asset type \"" + typeName + "\"");
  // typeid(Asset) stands for any type; otherwise the match is exact, so a derived type is refused
  // where its base was asked for.
  if (expected != typeid(Asset) && type->type != expected) {
    const AssetType* want = TypeRegistry::Get().FindAsset(expected);
    ctx.Fail("", "is a " + typeName + ", expected " + (want ? want->name : std::string("another type")));
  }
  auto asset = type->create();
  FieldReader reader(j, ctx, typeName, {"type"});
  type->read(*asset, reader);
  reader.Finish();
  ctx.ResolveRefs();
  // Comes last, so the fields are read and references resolved. LoadAssetByPath sets the path and
  // name only after FromJson returns, so OnLoaded cannot use them.
  asset->OnLoaded();
  return asset;
}

std::shared_ptr<Asset> LoadAssetByPath(const std::string& path, const std::type_index& type) {
  AssetState& s = S();
  if (auto it = s.cache.find(path); it != s.cache.end()) {
    // A cached asset must pass the same exact type test as a fresh one, or the caller's cast would
    // quietly give null.
    if (type != typeid(Asset) && std::type_index(typeid(*it->second)) != type &&
        !(type == typeid(Template) && dynamic_cast<Template*>(it->second.get())))
      throw AssetError(Log::Escape(path) + ": already loaded as another type");
    return it->second;
  }
  // An asset whose fields lead back to itself would load for ever.
  if (std::find(s.loading.begin(), s.loading.end(), path) != s.loading.end()) {
    // If a.json loads b.json, which loads a.json again, the message reads "a.json: reference
    // cycle: a.json -> b.json -> a.json".
    std::string chain;
    for (const auto& p : s.loading) chain += Log::Escape(p) + " -> ";
    throw AssetError(Log::Escape(path) + ": reference cycle: " + chain + Log::Escape(path));
  }
  // Pop removes the entry when a load throws as well; a leftover would make the next load of this
  // path look like a cycle.
  s.loading.push_back(path);
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{s.loading};
  Json j = Assets::LoadJson(path);
  std::shared_ptr<Asset> asset;
  if (type == typeid(Template)) {
    auto t = std::make_shared<Template>();
    if (!j.is_object()) throw AssetError(Log::Escape(path) + ": a template must hold one JSON object");
    t->m_root = std::move(j);
    asset = t;
  } else {
    asset = Assets::FromJson(j, path, type);
  }
  asset->m_path = path;
  asset->m_name = std::filesystem::path(path).stem().string();
  // Reached only on success, so a failed load is tried anew the next time.
  s.cache[path] = asset;
  return asset;
}

std::type_index detail::AnyAssetType() { return typeid(Asset); }

std::string AssetPathOf(const Asset* asset) { return asset ? asset->AssetPath() : std::string(); }

void Assets::ClearCache() { S().cache.clear(); }

}  // namespace eng
