// Fuzz targets for what the maker's services read from outside: the downloaded archive and the stored banner
// rotation.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/ZipArchive.h"
#include "game/ui/BannerModel.h"
#include "tests/fuzz/FuzzTarget.h"

namespace lw {

// Any bytes as a downloaded archive: refused, or unpacked with every file inside the destination folder.
LW_FUZZ_TARGET(promo_archive) {
    namespace fs = std::filesystem;
    const fs::path zip = fuzz::WriteFile("promo/Data.zip", data, size);
    const fs::path out = fs::path(fuzz::TempRoot()) / "promo" / "out";
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    ZipArchive::Options options;
    options.limits = {64, 4u << 20};
    std::string error;
    ZipArchive::Extract(zip, out, options, error);
    const std::string root = fs::weakly_canonical(out).string() + "/";
    for (const auto& f : fs::recursive_directory_iterator(out, ec)) {
        if (f.is_symlink()) std::abort();
        if (fs::weakly_canonical(f.path()).string().rfind(root, 0) != 0) std::abort();
    }
    return 0;
}

// Any stored text gives the rotation's state or leaves it; what it writes reads back the same.
LW_FUZZ_TARGET(banner_model) {
    BannerModel model;
    model.FromJson(std::string(fuzz::Text(data, size)));
    if (model.bannerAt < 0 || model.homeScreenVisits < 0 || model.bannerIndex < 0) std::abort();
    BannerModel again;
    if (!again.FromJson(model.ToJson()) || again.ToJson() != model.ToJson()) std::abort();
    return 0;
}

} // namespace lw
