#pragma once
// Resources: the game's data files by path without extension ("config/world", "locale/translations"),
// templates by their resource path ("Prefabs/Level/Wisp"), scene files by name or path, and a cache with
// reference counts: an asset that nothing but the cache holds is freed by UnloadUnusedAssets.
// Files are looked up in the search roots in order (baked build assets first, then the source assets).
// Every path that comes from data goes through one check (FindFile): relative, no "..", no absolute path, and the
// file's real location, with symbolic links resolved, inside the root it was found in; anything else is refused
// with a logged error. A load that failed is remembered until the next UnloadUnusedAssets (a scene change), so a
// missing or broken file costs one attempt and one error per scene, not one per user.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Resources final {
public:
    /// The roots searched in order; defaults to the build's baked assets, then the source assets.
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();

    /// False (and a logged error unless logRefusal is false) for absolute paths, "..", empty segments ("a//b", as
    /// an absolute path joined to a folder gives), backslashes, NUL bytes or empty paths.
    static bool IsSafePath(std::string_view path, bool logRefusal = true);
    /// The full path of the first existing file for a relative path (with any of the extensions), or "". A file
    /// whose real path (links resolved) leaves its root is refused with a logged error.
    static std::string FindFile(std::string_view relative, std::initializer_list<const char*> extensions = {""});
    /// The folder part of a resource path ("art/ui/buttons" gives "art/ui/"; "x" gives "").
    static std::string FolderOf(std::string_view relative);

    /// Images larger than this on either side are refused before any pixel memory is taken.
    static constexpr long MAX_IMAGE_SIDE = 8192;
    /// False (and a logged error naming what) when an image's header claims a size beyond MAX_IMAGE_SIDE or none.
    static bool CheckImageSize(std::string_view what, long width, long height);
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

    /// A cached asset of any type, created by load on first use. A null result is remembered as a failure: the
    /// same key gives null without a new attempt until UnloadUnusedAssets or ClearCache.
    template <class T>
    static std::shared_ptr<T> Cached(const std::string& key, const std::function<std::shared_ptr<T>()>& load) {
        auto& c = Cache();
        if (auto it = c.find(key); it != c.end())
            return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(it->second));
        if (Failures().count(key)) return nullptr;
        auto made = load();
        if (made) c[key] = made;
        else Failures().insert(key);
        return made;
    }
    /// True when a load of key failed since the last UnloadUnusedAssets.
    static bool HasFailed(const std::string& key) { return Failures().count(key) > 0; }
    /// Frees every cached asset that only the cache still holds and forgets remembered failures; returns how
    /// many assets were freed.
    static size_t UnloadUnusedAssets();
    static size_t CachedCount() { return Cache().size(); }
    static bool IsCached(const std::string& key) { return Cache().count(key) != 0; }
    static void ClearCache() {
        Cache().clear();
        Failures().clear();
    }

private:
    static std::map<std::string, std::shared_ptr<const void>>& Cache();
    static std::set<std::string>& Failures();
};

} // namespace lw
