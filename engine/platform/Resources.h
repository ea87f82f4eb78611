#pragma once
// Resources: the game's data files by path without extension ("config/world", "locale/translations"),
// templates by their resource path ("Prefabs/Level/Wisp"), scene files by name or path, and a cache with
// reference counts: an asset that nothing but the cache holds is freed by UnloadUnusedAssets.
// Files are looked up in the search roots in order (baked build assets first, then the source assets).
// Paths with ".." segments or absolute paths are refused with a logged error.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Resources final {
public:
    /// The roots searched in order; defaults to the build's baked assets, then the source assets.
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();

    /// False (and a logged error) for absolute paths, "..", backslashes or empty paths.
    static bool IsSafePath(std::string_view path);
    /// The full path of the first existing file for a relative path (with any of the extensions), or "".
    static std::string FindFile(std::string_view relative, std::initializer_list<const char*> extensions = {""});
    /// The text of "config/world" (tries .json, .txt, then exact); nullopt with a logged error when missing.
    static std::optional<std::string> LoadText(std::string_view path);
    /// Parsed JSON of a text resource, cached; null with a logged error when missing or malformed.
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
    /// A template by resource path: "Prefabs/Level/Wisp" is templates/Level/Wisp.json.
    static std::shared_ptr<const nlohmann::json> LoadTemplate(std::string_view path);
    /// The root OBJECT entry of a template file (the file itself, or its only entry in "objects").
    static const nlohmann::json& TemplateRoot(const nlohmann::json& templateFile);
    /// The scene file for "04_Home" or "Scenes/Gameflow/04_Home"; "" when there is none.
    static std::string FindScene(std::string_view nameOrPath);
    /// Names of every scene file found under the roots.
    static std::vector<std::string> SceneNames();

    /// A cached asset of any type, created by load on first use; null results are not cached.
    template <class T>
    static std::shared_ptr<T> Cached(const std::string& key, const std::function<std::shared_ptr<T>()>& load) {
        auto& c = Cache();
        if (auto it = c.find(key); it != c.end())
            return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(it->second));
        auto made = load();
        if (made) c[key] = made;
        return made;
    }
    /// Frees every cached asset that only the cache still holds; returns how many were freed.
    static size_t UnloadUnusedAssets();
    static size_t CachedCount() { return Cache().size(); }
    static bool IsCached(const std::string& key) { return Cache().count(key) != 0; }
    static void ClearCache() { Cache().clear(); }

private:
    static std::map<std::string, std::shared_ptr<const void>>& Cache();
};

} // namespace lw
