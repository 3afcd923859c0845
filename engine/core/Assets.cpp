#include "engine/core/Assets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

namespace {
struct AssetState {
  std::filesystem::path root = "assets";
  std::map<std::string, std::shared_ptr<Asset>> cache;
};
AssetState& S() {
  static AssetState s;
  return s;
}
}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
  S().root = std::move(root);
  S().cache.clear();
}
const std::filesystem::path& Assets::Root() { return S().root; }

std::filesystem::path Assets::Resolve(const std::string& relative) {
  std::filesystem::path p(relative);
  if (p.is_absolute()) return p;
  return S().root / p;
}

std::optional<std::vector<std::string>> Assets::ListFolder(const std::string& folder, const std::string& extension) {
  std::error_code ec;
  const std::filesystem::path dir = Resolve(folder);
  if (folder.empty() || !std::filesystem::is_directory(dir, ec)) return std::nullopt;
  std::vector<std::string> files;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file(ec) && name.size() > extension.size() && name.ends_with(extension)) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  for (std::string& f : files) f = folder + "/" + f;
  return files;
}

void Assets::FolderError(const std::string& who, const std::string& what) { Log::Error(who + ": " + what); }

Json Assets::LoadJson(const std::string& relative) {
  const auto path = Resolve(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(relative + ": file not found (" + path.string() + ")");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return Json::parse(ss.str());
  } catch (const Json::parse_error& e) {
    throw AssetError(relative + ": JSON syntax error: " + e.what());
  }
}

std::shared_ptr<Template> Assets::LoadTemplate(const std::string& relative) {
  return std::dynamic_pointer_cast<Template>(LoadAssetByPath(relative, typeid(Template)));
}

std::shared_ptr<Asset> Assets::FromJson(const Json& j, const std::string& name, const std::type_index& expected) {
  LoadContext ctx;
  ctx.file = name;
  if (!j.is_object()) ctx.Fail("", "an asset file must hold a JSON object");
  auto typeIt = j.find("type");
  if (typeIt == j.end() || !typeIt->is_string()) ctx.Fail("", "an asset file needs a \"type\" string");
  const std::string typeName = typeIt->get<std::string>();
  const AssetType* type = TypeRegistry::Get().FindAsset(typeName);
  if (!type) ctx.Fail("", "unknown asset type \"" + typeName + "\"");
  if (expected != typeid(Asset) && type->type != expected) {
    const AssetType* want = TypeRegistry::Get().FindAsset(expected);
    ctx.Fail("", "is a " + typeName + ", expected " + (want ? want->name : std::string("another type")));
  }
  auto asset = type->create();
  FieldReader reader(j, ctx, typeName, {"type"});
  type->read(*asset, reader);
  reader.Finish();
  ctx.ResolveRefs();
  asset->OnLoaded();
  return asset;
}

std::shared_ptr<Asset> LoadAssetByPath(const std::string& path, const std::type_index& type) {
  AssetState& s = S();
  if (auto it = s.cache.find(path); it != s.cache.end()) {
    if (type != typeid(Asset) && std::type_index(typeid(*it->second)) != type &&
        !(type == typeid(Template) && dynamic_cast<Template*>(it->second.get())))
      throw AssetError(path + ": already loaded as another type");
    return it->second;
  }
  Json j = Assets::LoadJson(path);
  std::shared_ptr<Asset> asset;
  if (type == typeid(Template)) {
    auto t = std::make_shared<Template>();
    if (!j.is_object()) throw AssetError(path + ": a template must hold one JSON object");
    t->m_root = std::move(j);
    asset = t;
  } else {
    asset = Assets::FromJson(j, path, type);
  }
  asset->m_path = path;
  asset->m_name = std::filesystem::path(path).stem().string();
  s.cache[path] = asset;
  return asset;
}

std::string AssetPathOf(const Asset* asset) { return asset ? asset->AssetPath() : std::string(); }

void Assets::ClearCache() { S().cache.clear(); }

}  // namespace eng
