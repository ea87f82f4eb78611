// lw_levelchart: the difficulty chart of a world from the autopilot's summary lines.
//   lanternwing --autoplay w01_03 --difficulty hard ... | lw_levelchart OUT.png
// Reads "[Autoplay] ID hard: ... lowest-light=X ... near-misses=N" lines from standard input (other lines are
// skipped), and draws one column per level in the order read: a bar for the lowest light margin at Hard (the
// lower, the tighter the level) and a dot for each near-miss. Prints the table it drew.

#include <cstdio>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

namespace {

struct Row {
    std::string level;
    float light = 0;
    int nearMisses = 0;
};

// A 3x5 pixel font for the labels (digits, the point, underscore and the letters the ids use).
const char* Glyph(char c) {
    switch (c) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001001010010";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case '.': return "000000000000010";
    case '_': return "000000000000111";
    case 'w': return "000000101111111";
    default: return "000000000000000";
    }
}

void Text(lw::Bitmap& img, int x, int y, const std::string& s, int scale, lw::Color c) {
    for (char ch : s) {
        const char* g = Glyph(ch);
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx)
                if (g[gy * 3 + gx] == '1')
                    for (int a = 0; a < scale; ++a)
                        for (int b = 0; b < scale; ++b) {
                            int px = x + gx * scale + a, py = y + gy * scale + b;
                            if (px >= 0 && py >= 0 && px < img.Width() && py < img.Height()) img.SetPixel(px, py, c);
                        }
        x += 4 * scale;
    }
}

void Rect(lw::Bitmap& img, int x0, int y0, int x1, int y1, lw::Color c) {
    for (int y = std::max(0, y0); y < std::min(img.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.Width(), x1); ++x) img.SetPixel(x, y, c);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lw_levelchart OUT.png < autopilot-summaries\n");
        return 2;
    }
    const std::regex line(R"(\[Autoplay\] (\S+) hard: .*lowest-light=([0-9.]+).*near-misses=([0-9]+))");
    std::vector<Row> rows;
    for (std::string s; std::getline(std::cin, s);) {
        std::smatch m;
        if (std::regex_search(s, m, line)) rows.push_back({m[1], std::stof(m[2]), std::stoi(m[3])});
    }
    if (rows.empty()) {
        std::fprintf(stderr, "lw_levelchart: no Hard summary lines on standard input\n");
        return 1;
    }
    const int col = 90, left = 70, top = 30, plot = 300, bottom = 80;
    const int w = left + col * static_cast<int>(rows.size()) + 30, h = top + plot + bottom;
    lw::Bitmap img(w, h, lw::Color::FromHex("#0b1a20"));
    const lw::Color grid = lw::Color::FromHex("#1d3b45"), bar = lw::Color::FromHex("#e8c86a"),
                    miss = lw::Color::FromHex("#b27cf0"), label = lw::Color::FromHex("#f2ead8");
    // Light margin axis: 0 at the bottom, 1 at the top, a line every 0.2.
    for (int k = 0; k <= 5; ++k) {
        int y = top + plot - plot * k / 5;
        Rect(img, left, y, w - 20, y + 1, grid);
        char t[8];
        std::snprintf(t, sizeof t, "%.1f", k / 5.0);
        Text(img, 16, y - 7, t, 3, label);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        int x = left + col * static_cast<int>(i) + 20;
        int y = top + plot - static_cast<int>(plot * std::clamp(rows[i].light, 0.0f, 1.0f));
        Rect(img, x, y, x + 40, top + plot, bar);
        // Near-misses as a stack of dots above the axis' foot.
        for (int n = 0; n < rows[i].nearMisses; ++n) {
            int dy = top + plot + 14 + (n / 5) * 9, dx = x + (n % 5) * 9;
            Rect(img, dx, dy, dx + 6, dy + 6, miss);
        }
        Text(img, x - 6, h - 24, rows[i].level, 3, label);
        std::printf("%s lowest-light=%.2f near-misses=%d\n", rows[i].level.c_str(), rows[i].light, rows[i].nearMisses);
    }
    return img.SavePng(argv[1]) ? 0 : 1;
}
