/*
 * Turns resource names into files under a list of asset roots and parses JSON into shared,
 * read-only documents. A name is checked as text, searched for in root order, and the file found
 * must really lie inside a root before it is read. JSON and templates share one cache, told apart
 * by a key prefix. Roots, cache and failure set are process-wide and used here without a lock.
 */
#include "engine/platform/Resources.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace lw {

namespace fs = std::filesystem;

static std::vector<std::string>& RootList() {
    // The order is the priority: FindFile stops at the first root with a match, and IndexScenes
    // keeps the first file for a name.
    static std::vector<std::string> roots = {LW_BUILD_ASSETS, LW_SOURCE_ASSETS};
    return roots;
}

void Resources::SetRoots(std::vector<std::string> roots) {
    RootList() = std::move(roots);
    // Cached documents may have come from the old roots.
    ClearCache();
}

const std::vector<std::string>& Resources::Roots() { return RootList(); }

// shared_ptr<const void> holds values of different types and still destroys each one correctly.
// The type itself is lost, so a key must stand for one type only, which the "json:" and
// "template:" prefixes help to ensure.
std::map<std::string, std::shared_ptr<const void>>& Resources::Cache() {
    static std::map<std::string, std::shared_ptr<const void>> cache;
    return cache;
}

std::set<std::string>& Resources::Failures() {
    static std::set<std::string> failures;
    return failures;
}

bool Resources::IsSafePath(std::string_view path, bool logRefusal) {
    bool ok = !path.empty() && path.front() != '/' && path.find('\\') == std::string_view::npos &&
              path.find('\0') == std::string_view::npos && path.find("//") == std::string_view::npos &&
              !(path.size() > 1 && path[1] == ':');
    if (ok) {
        size_t start = 0;
        // Only a whole ".." segment is refused: "a/../b" fails, "a..b" passes. After a trailing
        // slash start equals path.size(), which substr accepts and turns into an empty last
        // segment.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            std::string_view seg = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
            if (seg == "..") {
                ok = false;
                break;
            }
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    if (!ok && logRefusal) Log::Error("[Resources] Refusing unsafe resource path \"{0}\"", std::string(path));
    return ok;
}

// Compares whole path components, so /data/assets2 is not within /data/assets although the text
// starts the same. Both paths must be canonical, or links and ".." would mislead the comparison.
static bool Within(const fs::path& real, const fs::path& realRoot) {
    auto f = real.begin();
    for (auto r = realRoot.begin(); r != realRoot.end(); ++r, ++f)
        if (f == real.end() || *r != *f) return false;
    return true;
}

// True when file's real path (every link resolved) lies inside the real path of one of the asset roots; logs
// the refusal otherwise.
static bool ResolvesInside(const fs::path& file) {
    std::error_code ec;
    const fs::path realFile = fs::canonical(file, ec);
    if (ec) return false;
    for (const auto& root : RootList()) {
        const fs::path realRoot = fs::canonical(root, ec);
        // A root that does not exist cannot be resolved and is passed over.
        if (!ec && Within(realFile, realRoot)) return true;
    }
    Log::Error("[Resources] Refusing {0}: it resolves to {1}, outside the assets", file.string(), realFile.string());
    return false;
}

std::string Resources::FindFile(std::string_view relative, std::initializer_list<const char*> extensions) {
    if (!IsSafePath(relative)) return {};
    for (const auto& root : RootList())
        for (const char* ext : extensions) {
            // The extension is appended, not replaced: "a.b" with ".json" becomes "a.b.json".
            fs::path p = fs::path(root) / (std::string(relative) + ext);
            std::error_code ec;
            // The first existing file settles the search; if it is refused, later extensions and
            // roots are not tried.
            if (fs::is_regular_file(p, ec)) return ResolvesInside(p) ? p.string() : std::string{};
        }
    return {};
}

std::string Resources::FolderOf(std::string_view relative) {
    const size_t slash = relative.rfind('/');
    // The slash is kept, so a file name can be appended directly: "ui/menu/title" gives
    // "ui/menu/", and "title" gives an empty string.
    return slash == std::string_view::npos ? std::string{} : std::string(relative.substr(0, slash + 1));
}

bool Resources::CheckImageSize(std::string_view what, long width, long height) {
    if (width > 0 && height > 0 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE) return true;
    Log::Error("[Resources] Refusing image {0}: its header claims {1}x{2} pixels (at most {3} per side)",
               std::string(what), width, height, MAX_IMAGE_SIDE);
    return false;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // The empty extension comes last and serves names that carry their own, such as "notes.txt".
    std::string file = FindFile(path, {".json", ".txt", ""});
    if (file.empty()) {
        Log::Error("[Resources] Resource not found: {0}", std::string(path));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    return Cached<const nlohmann::json>("json:" + std::string(path), [&]() -> std::shared_ptr<const nlohmann::json> {
        auto text = LoadText(path);
        // LoadText has already logged the reason.
        if (!text) return nullptr;
        // The false argument turns exceptions off; malformed text gives a discarded value instead.
        auto parsed = nlohmann::json::parse(*text, nullptr, false);
        if (parsed.is_discarded()) {
            Log::Error("[Resources] Malformed JSON in {0}", std::string(path));
            return nullptr;
        }
        return std::make_shared<const nlohmann::json>(std::move(parsed));
    });
}

// "Prefabs/ui/Button" and "ui/Button" both become "templates/ui/Button"; the prefix is dropped
// only at the start.
static std::string TemplateFilePath(std::string_view path) {
    std::string p(path);
    const std::string prefix = "Prefabs/";
    if (p.rfind(prefix, 0) == 0) p = p.substr(prefix.size());
    return "templates/" + p;
}

std::shared_ptr<const nlohmann::json> Resources::LoadTemplate(std::string_view path) {
    return Cached<const nlohmann::json>(
        "template:" + std::string(path), [&]() -> std::shared_ptr<const nlohmann::json> {
            // Checked before the folder is added, because an empty name would become "templates/",
            // which FindFile's own check accepts.
            if (!IsSafePath(path)) return nullptr;
            std::string file = FindFile(TemplateFilePath(path), {".json"});
            if (file.empty()) {
                Log::Error("[Resources] Template not found: {0}", std::string(path));
                return nullptr;
            }
            std::ifstream in(file, std::ios::binary);
            auto parsed = nlohmann::json::parse(in, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) {
                Log::Error("[Resources] Malformed template {0}", std::string(path));
                return nullptr;
            }
            return std::make_shared<const nlohmann::json>(std::move(parsed));
        });
}

// Unwraps a document whose "objects" array has exactly one element; with none or several, t itself
// is returned. The result refers into t, so t must outlive it.
const nlohmann::json& Resources::TemplateRoot(const nlohmann::json& t) {
    if (t.is_object()) {
        auto it = t.find("objects");
        if (it != t.end() && it->is_array() && it->size() == 1) return (*it)[0];
    }
    return t;
}

static void IndexScenes(std::map<std::string, std::string>& byName) {
    for (const auto& root : RootList()) {
        fs::path dir = fs::path(root) / "scenes";
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            std::string name = it->path().stem().string();
            // Scenes are keyed by bare file name, so "scenes/a/Intro.json" is "Intro". emplace
            // keeps an existing entry, so an earlier root hides the same name in a later one.
            byName.emplace(name, it->path().string());
        }
    }
}

std::string Resources::FindScene(std::string_view nameOrPath) {
    if (nameOrPath.empty() || !IsSafePath(nameOrPath)) return {};
    std::string name(nameOrPath);
    // Folders in the request are ignored: "levels/Intro" looks up "Intro".
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    std::map<std::string, std::string> byName;
    IndexScenes(byName);
    auto it = byName.find(name);
    if (it == byName.end()) return {};
    return ResolvesInside(it->second) ? it->second : std::string{};
}

// The map makes the names sorted and unique across all roots.
std::vector<std::string> Resources::SceneNames() {
    std::map<std::string, std::string> byName;
    IndexScenes(byName);
    std::vector<std::string> names;
    for (auto& [n, p] : byName) names.push_back(n);
    return names;
}

size_t Resources::UnloadUnusedAssets() {
    Failures().clear();
    size_t freed = 0;
    auto& c = Cache();
    for (auto it = c.begin(); it != c.end();) {
        // A count of 1 means that the cache is the only owner; documents still held elsewhere
        // stay.
        if (it->second.use_count() == 1) {
            it = c.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

} // namespace lw
