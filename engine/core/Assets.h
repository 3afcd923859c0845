#pragma once
// Assets: editor-made data loaded from JSON files under the assets folder.
//
//   auto cfg = eng::Assets::Load<cGameplayConfiguration>("config/Gameplay.json");
//
// An asset file is a JSON object with "type" (a registered asset type) and the
// type's fields. A template file holds one object tree (see SceneLoader.h) and is
// instantiated into the world. Loads are cached by path; a failed load throws
// AssetError naming the file and, where it applies, the object path and field.
//
// Asset files are input, and a modder's mistake must not crash the game: only
// regular files inside the assets folder are opened (no absolute paths, no way
// up with "..", no link that leads out), files are at most kMaxFileBytes, JSON
// nests at most kMaxDepth deep, numbers must fit a double, an asset that
// (through its fields) loads itself is a reference cycle, and no error quotes
// what the file holds beyond the names of its objects and fields.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {

class Asset : public Object {
 public:
  const std::string& AssetPath() const { return m_path; }
  const std::string& AssetName() const { return m_name; }  // file name without extension
  std::string ToString() const override { return m_name; }
  // After the fields were read.
  virtual void OnLoaded() {}

 private:
  friend struct Assets;
  friend std::shared_ptr<Asset> LoadAssetByPath(const std::string& path, const std::type_index& type);
  std::string m_path;
  std::string m_name;
};

// A parsed object tree, ready to instantiate.
class Template final : public Asset {
 public:
  const Json& Root() const { return m_root; }

 private:
  friend struct Assets;
  friend std::shared_ptr<Asset> LoadAssetByPath(const std::string& path, const std::type_index& type);
  Json m_root;
};

struct Assets {
  // Resolves a path relative to the assets folder (eng::Application::AssetsPath is
  // the platform's; the core keeps its own copy, set by the app at start).
  static std::filesystem::path Resolve(const std::string& relative);
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The files directly in an assets folder whose names end in `extension`, as
  // "<folder>/<file>" paths sorted by name (so what is built from them does not
  // depend on directory order); nullopt when the folder does not exist.
  static std::optional<std::vector<std::string>> ListFolder(const std::string& folder, const std::string& extension);

  // Every asset of such a folder that is a T (a derived type included), in name
  // order. A file that does not load or holds another type, and a missing folder,
  // are logged as errors that start with `who`; the rest still load.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadFolder(const std::string& folder, const std::string& who) {
    std::vector<std::shared_ptr<T>> out;
    const auto files = ListFolder(folder, ".json");
    if (!files) FolderError(who, "asset folder \"" + folder + "\" does not exist");
    for (const std::string& path : files ? *files : std::vector<std::string>{}) {
      std::shared_ptr<Asset> loaded;
      try {
        loaded = LoadAssetByPath(path, typeid(Asset));
      } catch (const AssetError& e) {
        FolderError(who, "skipped " + path + ": " + e.what());
        continue;
      }
      if (auto t = std::dynamic_pointer_cast<T>(loaded)) out.push_back(std::move(t));
      else FolderError(who, "skipped " + path + ": it holds another type of asset");
    }
    return out;
  }


  static constexpr size_t kMaxFileBytes = 64u << 20;
  static constexpr size_t kMaxDepth = 128;  // arrays and objects inside each other

  // Parses a JSON file; throws AssetError ("<file>: <what is wrong, where>").
  static Json LoadJson(const std::string& relative);
  // Parses JSON text under the same limits; `nameForErrors` starts the message.
  static Json ParseJson(std::string_view text, const std::string& nameForErrors);

  template <class T>
  static std::shared_ptr<T> Load(const std::string& relative) {
    return std::dynamic_pointer_cast<T>(LoadAssetByPath(relative, typeid(T)));
  }
  static std::shared_ptr<Template> LoadTemplate(const std::string& relative);
  // Builds an asset of a registered type from JSON already in memory.
  static std::shared_ptr<Asset> FromJson(const Json& j, const std::string& nameForErrors, const std::type_index& expected);
  static void ClearCache();

  // An asset error met after the start, where no caller can stop it (a level's
  // template built while the game runs): logged once, and the app ends with exit
  // code 3 after the frame. The first one is kept.
  static void ReportStartError(const std::string& what);
  static const std::optional<std::string>& StartError();
  static void ClearStartError();

 private:
  static void FolderError(const std::string& who, const std::string& what);
  friend std::shared_ptr<Asset> LoadAssetByPath(const std::string& path, const std::type_index& type);
};

}  // namespace eng
