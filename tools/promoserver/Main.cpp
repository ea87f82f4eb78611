// lw_promo_server: serves the sample cross-promotion page on 127.0.0.1 until it is stopped, for a run of
//   lanternwing --promo-server <the address it prints>
// Every request gets the archive with its ETag, or "not modified" when the request already holds that ETag.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/ContentServer.h"
#include "tests/support/PromoArchive.h"

int main() {
    using lw::test::ContentServer;
    const std::string archive = lw::test::SampleArchive();
    char etag[32];
    std::snprintf(etag, sizeof etag, "\"%016zx\"", std::hash<std::string>{}(archive));
    ContentServer server([&](const ContentServer::Request& r) {
        std::printf("%s If-None-Match: %s\n", r.path.c_str(), r.ifNoneMatch.empty() ? "-" : r.ifNoneMatch.c_str());
        std::fflush(stdout);
        if (r.ifNoneMatch == etag) return ContentServer::Response{304};
        return ContentServer::Response{200, archive, etag};
    });
    std::printf("serving the sample page (ETag %s) at %s\n", etag, server.Address().c_str());
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}
